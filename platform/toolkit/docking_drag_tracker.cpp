/*
 * Runs a drag of docking panes. Track captures the mouse and runs its own message loop. On each
 * move it asks TargetAt where a drop at the cursor would go and shows that as an outline window.
 * On button-up it calls Drop, which hands the panes to the manager to dock, join a group or float.
 * TargetAt checks the dock area's edges first, then the other groups' containers, and floats by
 * default.
 */
#include "platform/toolkit/docking_drag_tracker.h"

#include <algorithm>
#include <utility>

#include "platform/framework/app.h"
#include "platform/toolkit/docking_pane_container.h"
#include "platform/toolkit/docking_pane_manager.h"

namespace {

const int kOutlineWidth = 3;

// The outline: a top-level window cut to a frame by its region, moved
// along with the mouse. A window of its own shows above every other window
// whatever the display does with drawing on the desktop.
class DragOutline {
public:
    DragOutline()
    {
        LPCSTR windowClass = AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_HIGHLIGHT));
        // The outline is a topmost tool window that never activates, so the drag keeps the focus
        // where it was.
        m_wnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, windowClass,
                                "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    ~DragOutline()
    {
        if (m_wnd)
            DestroyWindow(m_wnd);
    }
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;

    void Show(const CRect& rect)
    {
        // A repeated rect returns at once, so moves that leave the target unchanged do not rebuild
        // the region.
        if (!m_wnd || rect.EqualRect(&m_rect))
            return;
        m_rect = rect;
        HRGN outer = CreateRectRgn(0, 0, rect.Width(), rect.Height());
        HRGN inner = CreateRectRgn(kOutlineWidth, kOutlineWidth, rect.Width() - kOutlineWidth,
                                   rect.Height() - kOutlineWidth);
        // Cutting the inner rect out of the outer one leaves a frame kOutlineWidth pixels wide
        // inside the rect.
        CombineRgn(outer, outer, inner, RGN_DIFF);
        DeleteObject(inner);
        SetWindowRgn(m_wnd, outer, FALSE);  // the window owns the region now
        SetWindowPos(m_wnd, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(),
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

private:
    HWND m_wnd;
    CRect m_rect;
};

}  // namespace

CDockingDragTracker::CDockingDragTracker(CDockingPaneManager* manager, std::vector<UINT> ids,
                                         int sourceGroup, CPoint start, const CRect& rect)
    : m_manager(manager), m_ids(std::move(ids)), m_sourceGroup(sourceGroup), m_start(start),
      m_rect(rect)
{
}

CDockingDragTracker::Target CDockingDragTracker::TargetAt(CPoint point) const
{
    Target target;
    CRect area = m_manager->GetDockAreaOnScreen();
    // The dock outline takes the dragged window's size, capped at half the dock area and never
    // under 40. A 300-wide window over a 400-wide area gives 200.
    const int width = std::max(std::min(m_rect.Width(), area.Width() / 2), 40);
    const int height = std::max(std::min(m_rect.Height(), area.Height() / 2), 40);
    if (area.PtInRect(point)) {
        struct Edge {
            int distance;
            int side;
            CRect outline;
        } edges[] = {
            {point.x - area.left, DockingPaneLeft,
             CRect(area.left, area.top, area.left + width, area.bottom)},
            {area.right - 1 - point.x, DockingPaneRight,
             CRect(area.right - width, area.top, area.right, area.bottom)},
            {point.y - area.top, DockingPaneTop,
             CRect(area.left, area.top, area.right, area.top + height)},
            {area.bottom - 1 - point.y, DockingPaneBottom,
             CRect(area.left, area.bottom - height, area.right, area.bottom)},
        };
        // Only the nearest edge counts, and only within DockZone pixels. On a tie min_element
        // keeps the first, so left wins over right and top over bottom.
        const Edge* nearest = std::min_element(
            std::begin(edges), std::end(edges),
            [](const Edge& a, const Edge& b) { return a.distance < b.distance; });
        if (nearest->distance < DockZone) {
            target.kind = TargetDock;
            target.side = nearest->side;
            target.outline = nearest->outline;
            return target;
        }
    }
    const int groups = int(m_manager->GetArrangement().groups.size());
    for (int g = 0; g < groups; ++g) {
        // The source group is no target when every one of its panes is dragged.
        if (g == m_sourceGroup && m_ids.size() == m_manager->GetArrangement().PanesOf(g).size())
            continue;
        CDockingPaneContainer* container = m_manager->GetContainer(g);
        if (container && container->IsDropTarget(point)) {
            target.kind = TargetJoin;
            target.group = g;
            container->GetWindowRect(&target.outline);
            return target;
        }
    }
    target.kind = TargetFloat;
    target.outline = m_rect;
    // The dragged rect moves by the mouse's travel since the start, so the window keeps its place
    // under the cursor.
    target.outline.OffsetRect(point.x - m_start.x, point.y - m_start.y);
    return target;
}

BOOL CDockingDragTracker::Track(HWND capture)
{
    ::SetCapture(capture);
    DragOutline outline;
    Target target = TargetAt(m_start);
    outline.Show(target.outline);
    BOOL dropped = FALSE;
    for (;;) {
        MSG msg;
        // On WM_QUIT the quit is posted again, so the outer loop also ends; the drag is cancelled.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // Any other window taking the capture cancels the drag.
        if (::GetCapture() != capture)
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            CPoint point;
            ::GetCursorPos(&point);
            target = TargetAt(point);
            // The target is recomputed at the release point, so the drop lands where the button
            // came up.
            if (msg.message == WM_LBUTTONUP) {
                dropped = TRUE;
                break;
            }
            outline.Show(target.outline);
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_RBUTTONDOWN)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The capture is released before Drop, so the manager rearranges with the mouse free.
    if (::GetCapture() == capture)
        ::ReleaseCapture();
    if (dropped)
        Drop(target);
    return dropped;
}

void CDockingDragTracker::Drop(const Target& target)
{
    switch (target.kind) {
    case TargetDock:
        m_manager->DockPanes(m_ids, target.side);
        break;
    case TargetJoin:
        m_manager->JoinPanes(m_ids, target.group);
        break;
    default: {
        const docking::DockingLayout& layout = m_manager->GetArrangement();
        // A floating group dragged whole is moved as one. Otherwise the panes go to FloatPanes
        // with the outline.
        bool wholeFloatingGroup =
            m_sourceGroup >= 0 && m_sourceGroup < int(layout.groups.size()) &&
            layout.groups[m_sourceGroup].side == docking::SideFloating &&
            m_ids.size() == layout.PanesOf(m_sourceGroup).size();
        if (wholeFloatingGroup)
            m_manager->MoveFloatingGroup(m_sourceGroup, target.outline);
        else
            m_manager->FloatPanes(m_ids, target.outline);
        break;
    }
    }
}
