/*
 * Draws and drives the window for one group of a manager's layout. ShowGroup creates or recreates
 * that window: a child of the frame when docked, or a child of a CDockingFloatingFrame when
 * floating. The geometry helpers carve the client area into splitter, caption band, tab strip and
 * pane client rectangle, and each recomputes its result from the current layout on every call
 * rather than caching it. The mouse handlers keep press and hot state in members. A press records
 * the part, index and screen point; OnMouseMove turns it into a splitter resize, a drag or button
 * tracking; OnLButtonUp or OnCaptureChanged ends it. Layout changes go through the manager, which
 * in turn calls ShowGroup and ArrangePanes.
 */
#include "platform/toolkit/docking_pane_container.h"

#include <algorithm>
#include <cstdlib>

#include "platform/toolkit/buffered_dc.h"
#include "platform/toolkit/docking_drag_tracker.h"
#include "platform/toolkit/docking_floating_frame.h"
#include "platform/toolkit/docking_pane_manager.h"

namespace {

// A press turns into a drag once the mouse has moved this far.
const int kDragDistance = 4;

}  // namespace

BEGIN_MESSAGE_MAP(CDockingPaneContainer, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
END_MESSAGE_MAP()

CDockingPaneContainer::CDockingPaneContainer(CDockingPaneManager* manager) : m_manager(manager) {}

// Goes through the override below, so the pane windows move to the frame before the container's
// window, and every child with it, is destroyed.
CDockingPaneContainer::~CDockingPaneContainer()
{
    DestroyWindow();
}

BOOL CDockingPaneContainer::DestroyWindow()
{
    // The frame is where pane windows wait, hidden. Without a site they stay children of this
    // window and are destroyed with it.
    CFrameWnd* frame = m_manager->GetSite();
    if (m_hWnd && frame) {
        // Every child is a pane's window (the group may have changed
        // already, so the children are asked, not the layout).
        std::vector<HWND> children;
        // The handles are collected first, because reparenting a child while walking the sibling
        // chain would change the chain under the walk.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        for (HWND child : children) {
            ::ShowWindow(child, SW_HIDE);
            ::SetParent(child, frame->GetSafeHwnd());
        }
    }
    // FALSE when there was no window. A floating frame that still has a window is destroyed below
    // either way.
    BOOL done = m_hWnd ? CWnd::DestroyWindow() : FALSE;
    // The floating window's object stays for the next float: this may run
    // inside one of its own handlers (a drop, a double-click, its close
    // button).
    if (m_floatingFrame && m_floatingFrame->GetSafeHwnd())
        m_floatingFrame->DestroyWindow();
    return done;
}

BOOL CDockingPaneContainer::ShowGroup(int group)
{
    const docking::DockingLayout& layout = m_manager->GetArrangement();
    CFrameWnd* frame = m_manager->GetSite();
    // An index outside the layout, or a manager without a site, leaves the window as it is and
    // reports FALSE.
    if (group < 0 || group >= int(layout.groups.size()) || !frame)
        return FALSE;
    const docking::Group& data = layout.groups[group];
    const BOOL floating = data.side == docking::SideFloating;
    // A window of the wrong kind is rebuilt. This happens when switching between docked and
    // floating, or when a floating frame's themed flag no longer matches the manager's setting;
    // the creation below then starts over.
    if (m_hWnd && (floating != m_floating ||
                   (floating && m_floatingFrame &&
                    m_floatingFrame->IsThemed() != m_manager->IsThemedFloatingFrames())))
        DestroyWindow();
    m_group = group;
    m_floating = floating;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // CS_DBLCLKS is needed for OnLButtonDblClk to receive double-clicks on the caption.
    LPCSTR windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
    // The stored floating box sizes a new floating frame and, further down, moves an existing one.
    // For docked groups it is not used here; the manager's LayoutInFrame places docked windows.
    CRect box(data.floating.left, data.floating.top, data.floating.right, data.floating.bottom);
    if (!m_hWnd) {
        if (floating) {
            // The frame object is made once and reused; CreateFrame gives it a new window after an
            // earlier DestroyWindow.
            if (!m_floatingFrame)
                m_floatingFrame = std::make_unique<CDockingFloatingFrame>(m_manager, this);
            if (!m_floatingFrame->CreateFrame(box, m_manager->IsThemedFloatingFrames()))
                return FALSE;
            CRect client;
            m_floatingFrame->GetClientRect(&client);
            // The container fills the floating frame's client area. A docked container starts
            // empty and is sized later by the manager.
            if (!CreateEx(0, windowClass, "", style, client, m_floatingFrame.get(), 1))
                return FALSE;
        } else if (!CreateEx(0, windowClass, "", style, CRect(0, 0, 0, 0), frame, 0)) {
            return FALSE;
        }
    }
    if (floating) {
        CDockingPane* front = GetFrontPane();
        // The floating caption shows the front pane's title, or nothing when no front pane is
        // found.
        m_floatingFrame->SetWindowText(front ? LPCSTR(front->GetTitle()) : "");
        m_floatingFrame->UpdateButtons();
        CRect now;
        m_floatingFrame->GetWindowRect(&now);
        // Moving only when the box differs avoids a needless move and repaint on every sync.
        if (!now.EqualRect(&box))
            m_floatingFrame->MoveWindow(&box);
        // Shown once the frame is on the screen, and above it: shown before
        // the frame, the display would put the frame over them.
        if (frame->IsWindowVisible())
            ::SetWindowPos(m_floatingFrame->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    return TRUE;
}

std::vector<CDockingPane*> CDockingPaneContainer::GetPanes() const
{
    std::vector<CDockingPane*> panes;
    // PanesOf lists ids. An id with no pane object in the manager is skipped, so the result can be
    // shorter than the group.
    for (std::uint32_t id : m_manager->GetArrangement().PanesOf(m_group))
        if (CDockingPane* pane = m_manager->FindPane(id))
            panes.push_back(pane);
    return panes;
}

CDockingPane* CDockingPaneContainer::GetFrontPane() const
{
    const docking::DockingLayout& layout = m_manager->GetArrangement();
    // Guards against a group index that is still unset (-1) or lies beyond the layout after groups
    // were removed.
    if (m_group < 0 || m_group >= int(layout.groups.size()))
        return nullptr;
    return m_manager->FindPane(layout.groups[m_group].selected);
}

CRect CDockingPaneContainer::GetSplitterRect() const
{
    CRect client;
    GetClientRect(&client);
    // A floating container has no splitter; the empty rectangle makes InsideSplitter, Paint and
    // HitTest ignore it.
    if (m_floating)
        return CRect(0, 0, 0, 0);
    const int s = docking::SplitterSize;
    // The splitter lies on the strip's inner edge. A left strip has it at its right edge and a top
    // strip at its bottom; any other side puts it on top. Example: a left group 200 wide gives x
    // from 200 - SplitterSize to 200.
    switch (m_manager->GetArrangement().groups[m_group].side) {
    case docking::SideLeft:
        return CRect(client.right - s, client.top, client.right, client.bottom);
    case docking::SideRight:
        return CRect(client.left, client.top, client.left + s, client.bottom);
    case docking::SideTop:
        return CRect(client.left, client.bottom - s, client.right, client.bottom);
    default:
        return CRect(client.left, client.top, client.right, client.top + s);
    }
}

// The client area without the splitter.
static CRect InsideSplitter(const CRect& client, const CRect& splitter)
{
    CRect inside = client;
    if (splitter.IsRectEmpty())
        return inside;
    // Which edge the splitter is on is read back from its position. Example: client 0..200 wide
    // with splitter 196..200 starts right of the left edge, so inside.right becomes 196.
    if (splitter.left > client.left)
        inside.right = splitter.left;
    else if (splitter.right < client.right)
        inside.left = splitter.right;
    else if (splitter.top > client.top)
        inside.bottom = splitter.top;
    else
        inside.top = splitter.bottom;
    return inside;
}

CRect CDockingPaneContainer::GetCaptionRect() const
{
    CRect client;
    GetClientRect(&client);
    CRect inside = InsideSplitter(client, GetSplitterRect());
    // Floating groups get their caption from the floating frame, so here the band is zero high.
    // The height is also capped at what is left, so a very short strip gets a short caption
    // instead of one that overflows.
    int height = m_floating ? 0 : m_manager->GetPaintManager()->GetCaptionBandHeight();
    return CRect(inside.left, inside.top, inside.right, inside.top + std::min(height, inside.Height()));
}

CRect CDockingPaneContainer::GetTabStripRect() const
{
    // A single pane needs no tabs: with fewer than two panes the strip is empty and the pane
    // rectangle takes its place.
    if (GetPanes().size() < 2)
        return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    CRect inside = InsideSplitter(client, GetSplitterRect());
    // The strip is cut from what lies below the caption. SplitClient decides where the strip sits,
    // and its other output is not used here.
    inside.top = GetCaptionRect().bottom;
    CRect strip, panes;
    CDockingPanePaintManager* paint = m_manager->GetPaintManager();
    (m_floating ? paint->GetFloatingTabPaintManager() : paint->GetTabPaintManager())
        ->SplitClient(inside, strip, panes);
    return strip;
}

CRect CDockingPaneContainer::GetPaneClientRect() const
{
    CRect client;
    GetClientRect(&client);
    CRect inside = InsideSplitter(client, GetSplitterRect());
    inside.top = GetCaptionRect().bottom;
    CRect strip = GetTabStripRect();
    if (!strip.IsRectEmpty()) {
        // The strip's position tells which side it is on. If it starts below the top, it is at the
        // bottom and the pane area ends where it begins; otherwise the pane area starts under it.
        if (strip.top > inside.top)
            inside.bottom = strip.top;
        else
            inside.top = strip.bottom;
    }
    // Clamped so that a container too short for caption and strip gives a zero-height rectangle
    // rather than an inverted one.
    if (inside.bottom < inside.top)
        inside.bottom = inside.top;
    return inside;
}

void CDockingPaneContainer::ArrangePanes()
{
    // Nothing can be placed before ShowGroup has made the window.
    if (!m_hWnd)
        return;
    CDockingPane* front = GetFrontPane();
    CRect rect = GetPaneClientRect();
    for (CDockingPane* pane : GetPanes()) {
        HWND child = pane->GetChildHwnd();
        if (!child)
            continue;
        // A pane window may still belong to the frame (parked there while closed, or attached
        // before the group had a window), so it is moved in first.
        if (::GetParent(child) != m_hWnd)
            ::SetParent(child, m_hWnd);
        // Only the front pane's window is shown; HWND_TOP puts it above its hidden siblings.
        if (pane == front)
            ::SetWindowPos(child, HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            ::ShowWindow(child, SW_HIDE);
    }
    // Caption and tabs may change with the front pane, so the window is repainted without erasing.
    Invalidate(FALSE);
}

BOOL CDockingPaneContainer::IsDropTarget(CPoint screen) const
{
    if (!m_hWnd)
        return FALSE;
    CPoint point = screen;
    ScreenToClient(&point);
    CRect caption = GetCaptionRect();
    CRect strip = GetTabStripRect();
    // A floating group has no caption band of its own, so a band at the top of the floating frame
    // counts instead. It is the floating caption's height plus a fixed margin, tested in screen
    // coordinates.
    if (m_floating && m_floatingFrame) {
        // A floating group's caption is its window's.
        CRect window;
        m_floatingFrame->GetWindowRect(&window);
        CRect band(window.left, window.top, window.right, window.top + 8 +
                   m_manager->GetPaintManager()->GetFloatingCaptionHeight());
        if (band.PtInRect(screen))
            return TRUE;
    }
    return caption.PtInRect(point) || strip.PtInRect(point);
}

CDockingCaptionButton* CDockingPaneContainer::GetButton(int index) const
{
    // Buttons belong to the front pane, so index refers to its list. The result is null when there
    // is no front pane or the index is out of range, which includes the -1 of no hit.
    CDockingPane* front = GetFrontPane();
    if (!front || index < 0 || index >= int(front->GetCaptionButtons().size()))
        return nullptr;
    return &front->GetCaptionButtons()[index];
}

CDockingPaneContainer::Part CDockingPaneContainer::HitTest(CPoint point, int* index) const
{
    *index = -1;
    // The order of tests matters. The splitter wins over the caption it borders, and a caption
    // button wins over the caption. Anything that is not splitter, caption or strip is the pane
    // area. index stays -1 unless a button or tab was hit.
    if (GetSplitterRect().PtInRect(point))
        return PartSplitter;
    CRect caption = GetCaptionRect();
    if (caption.PtInRect(point)) {
        CDockingPane* front = GetFrontPane();
        if (front)
            for (int i = 0; i < int(front->GetCaptionButtons().size()); ++i)
                if (front->GetCaptionButtons()[i].m_rect.PtInRect(point)) {
                    *index = i;
                    return PartButton;
                }
        return PartCaption;
    }
    CRect strip = GetTabStripRect();
    if (strip.PtInRect(point)) {
        // Tabs are laid out again with the same titles and painter that Paint uses, so the hit
        // rectangles match what was drawn. A point in the strip that is on no tab gives PartNone.
        std::vector<CString> titles;
        for (CDockingPane* pane : GetPanes())
            titles.push_back(pane->GetTitle());
        std::vector<CRect> tabs;
        // CClientDC wants a non-const window; the DC is only used here for measuring the tabs.
        CClientDC dc(const_cast<CDockingPaneContainer*>(this));
        CDockingPanePaintManager* paint = m_manager->GetPaintManager();
        (m_floating ? paint->GetFloatingTabPaintManager() : paint->GetTabPaintManager())
            ->LayoutTabs(&dc, strip, titles, tabs);
        for (int i = 0; i < int(tabs.size()); ++i)
            if (tabs[i].PtInRect(point)) {
                *index = i;
                return PartTab;
            }
        return PartNone;
    }
    return PartPanes;
}

void CDockingPaneContainer::Paint(CDC* dc)
{
    CDockingPanePaintManager* paint = m_manager->GetPaintManager();
    CRect client;
    GetClientRect(&client);
    // Paint fills the whole client area first; OnEraseBkgnd leaves erasing to it.
    dc->FillSolidRect(&client, paint->GetColor(COLOR_BTNFACE));
    CRect splitter = GetSplitterRect();
    if (!splitter.IsRectEmpty())
        paint->DrawSplitter(dc, splitter);
    CDockingPane* front = GetFrontPane();
    CRect caption = GetCaptionRect();
    if (front && !caption.IsRectEmpty()) {
        // What a theme does to the DC (clipping, selections) ends with it.
        int saved = dc->SaveDC();
        // The caption painter gets the whole area inside the splitter, not just the caption
        // rectangle, with SaveDC/RestoreDC around it.
        paint->DrawPaneCaption(dc, front, InsideSplitter(client, splitter));
        dc->RestoreDC(saved);
    }
    CRect strip = GetTabStripRect();
    if (!strip.IsRectEmpty()) {
        std::vector<CDockingPane*> panes = GetPanes();
        std::vector<CString> titles;
        // frontIndex stays -1 if the front pane is not among the listed panes. A hot index reaches
        // the tab painter only while a tab, not a button, is hot.
        int frontIndex = -1;
        for (int i = 0; i < int(panes.size()); ++i) {
            titles.push_back(panes[i]->GetTitle());
            if (panes[i] == front)
                frontIndex = i;
        }
        (m_floating ? paint->GetFloatingTabPaintManager() : paint->GetTabPaintManager())
            ->DrawTabs(dc, strip, titles, frontIndex, m_hot == PartTab ? m_hotIndex : -1);
    }
}

void CDockingPaneContainer::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // Paint takes any CDC, so here it draws into a CBufferedDC covering the client area rather
    // than straight into the paint DC.
    CBufferedDC dc(&paintDC, client);
    Paint(&dc);
}

BOOL CDockingPaneContainer::OnEraseBkgnd(CDC*)
{
    // Returns TRUE without erasing: Paint covers the whole client area, so an erase would only
    // flicker.
    return TRUE;
}

void CDockingPaneContainer::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // After a resize, the front pane's window is moved to the new pane client rectangle.
    ArrangePanes();
}

void CDockingPaneContainer::SetHot(Part part, int index)
{
    // Moving over the same part again does nothing, which avoids a repaint on every mouse move.
    if (part == m_hot && index == m_hotIndex)
        return;
    // The old hot button loses its hot state before the new one gains it. GetButton gives null if
    // the index no longer fits the current front pane.
    if (m_hot == PartButton)
        if (CDockingCaptionButton* button = GetButton(m_hotIndex))
            button->SetStateBit(CDockingCaptionButton::StateHot, FALSE);
    m_hot = part;
    m_hotIndex = index;
    if (part == PartButton)
        if (CDockingCaptionButton* button = GetButton(index))
            button->SetStateBit(CDockingCaptionButton::StateHot, TRUE);
    // Leave tracking is requested once for each stay in the window. OnMouseLeave clears m_tracking
    // so that the next hot part requests it again; without it, a lit button or tab would stay lit
    // after the mouse left.
    if (!m_tracking && part != PartNone) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        m_tracking = TrackMouseEvent(&track) != FALSE;
    }
    Invalidate(FALSE);
}

void CDockingPaneContainer::OnLButtonDown(UINT, CPoint point)
{
    int index = -1;
    Part part = HitTest(point, &index);
    m_pressed = part;
    m_pressedIndex = index;
    // The press point is kept in screen coordinates, so drag distances and splitter deltas stay
    // right even while a splitter drag resizes and moves this window.
    m_pressPoint = point;
    ClientToScreen(&m_pressPoint);
    switch (part) {
    case PartButton:
        if (CDockingCaptionButton* button = GetButton(index)) {
            // A press on a disabled button, such as close under DockingPaneNoCloseable, is dropped
            // without taking capture.
            if (!button->IsEnabled()) {
                m_pressed = PartNone;
                return;
            }
            button->SetStateBit(CDockingCaptionButton::StatePressed, TRUE);
        }
        break;
    case PartTab: {
        std::vector<CDockingPane*> panes = GetPanes();
        // A tab press brings its pane to the front at once, before any drag can start.
        if (index < int(panes.size()))
            m_manager->ShowPane(panes[index]->GetID());
        break;
    }
    case PartSplitter:
        // The strip size at the moment of the press is the base that the splitter drag adds
        // movement to, and what OnCaptureChanged restores.
        m_pressSize = m_manager->GetArrangement().groups[m_group].size;
        break;
    case PartCaption:
        break;
    // Presses on the pane area, or on the strip between tabs, take no capture and start nothing.
    default:
        m_pressed = PartNone;
        return;
    }
    // Capture keeps moves and the release coming here even when the mouse leaves the window.
    SetCapture();
    Invalidate(FALSE);
}

void CDockingPaneContainer::OnMouseMove(UINT, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_pressed == PartSplitter) {
        // The sign follows the direction the strip grows. Example: a left strip pressed at size
        // 200 and dragged 30 pixels right becomes 230; a right strip dragged the same way becomes
        // 170.
        int dx = screen.x - m_pressPoint.x, dy = screen.y - m_pressPoint.y;
        int size = m_pressSize;
        switch (m_manager->GetArrangement().groups[m_group].side) {
        case docking::SideLeft: size += dx; break;
        case docking::SideRight: size -= dx; break;
        case docking::SideTop: size += dy; break;
        default: size -= dy; break;
        }
        // Never smaller than the splitter itself, so the splitter stays reachable.
        m_manager->ResizeGroup(m_group, std::max(size, docking::SplitterSize));
        return;
    }
    // A caption or tab press turns into a drag only once the mouse has moved more than
    // kDragDistance on either axis; smaller movement still counts as a click.
    if ((m_pressed == PartCaption || m_pressed == PartTab) &&
        (std::abs(screen.x - m_pressPoint.x) > kDragDistance ||
         std::abs(screen.y - m_pressPoint.y) > kDragDistance)) {
        std::vector<UINT> ids;
        // A tab drags only its own pane; the caption drags every pane of the group.
        if (m_pressed == PartTab) {
            std::vector<CDockingPane*> panes = GetPanes();
            if (m_pressedIndex >= 0 && m_pressedIndex < int(panes.size()))
                ids.push_back(panes[m_pressedIndex]->GetID());
        } else {
            for (CDockingPane* pane : GetPanes())
                ids.push_back(pane->GetID());
        }
        // The press is cleared before Track, because this window may be destroyed during tracking
        // and its members must not be touched afterwards.
        m_pressed = PartNone;
        CRect window;
        GetWindowRect(&window);
        CDockingDragTracker tracker(m_manager, ids, m_group, m_pressPoint, window);
        // The tracker takes the capture over; this window may be gone after.
        tracker.Track(m_hWnd);
        return;
    }
    // While a button is held, its pressed look follows whether the mouse is over it. No hot
    // tracking happens meanwhile.
    if (m_pressed == PartButton) {
        if (CDockingCaptionButton* button = GetButton(m_pressedIndex)) {
            button->SetStateBit(CDockingCaptionButton::StatePressed,
                                button->m_rect.PtInRect(point));
            Invalidate(FALSE);
        }
        return;
    }
    int index = -1;
    Part part = HitTest(point, &index);
    // Only buttons and tabs become hot; the caption, splitter and pane area clear the hot state.
    SetHot(part == PartButton || part == PartTab ? part : PartNone, index);
}

void CDockingPaneContainer::OnLButtonUp(UINT, CPoint point)
{
    // The press is read and cleared before ReleaseCapture. Releasing sends WM_CAPTURECHANGED, and
    // OnCaptureChanged would otherwise take this as an aborted press and undo a splitter resize.
    Part pressed = m_pressed;
    int index = m_pressedIndex;
    m_pressed = PartNone;
    if (GetCapture() == this)
        ReleaseCapture();
    // Splitter, caption and tab presses end here; their work was already done on press or move.
    if (pressed != PartButton)
        return;
    CDockingCaptionButton* button = GetButton(index);
    if (!button)
        return;
    button->SetStateBit(CDockingCaptionButton::StatePressed, FALSE);
    Invalidate(FALSE);
    // The click counts only if the mouse is released over a button that is still enabled, and only
    // the close button acts: it closes the front pane.
    if (button->m_rect.PtInRect(point) && button->IsEnabled() &&
        button->GetID() == ID_DOCKINGPANE_CLOSE)
        if (CDockingPane* front = GetFrontPane())
            m_manager->ClosePane(front->GetID());
}

void CDockingPaneContainer::OnLButtonDblClk(UINT, CPoint point)
{
    int index = -1;
    // A floating group ignores the double-click here, since its caption belongs to the floating
    // frame. A docked caption floats every pane of the group.
    if (HitTest(point, &index) != PartCaption || m_floating)
        return;
    std::vector<UINT> ids;
    for (CDockingPane* pane : GetPanes())
        ids.push_back(pane->GetID());
    CRect window;
    GetWindowRect(&window);
    // The floating window starts where the docked strip was, grown by the floating border on each
    // side.
    window.InflateRect(CDockingPanePaintManager::FloatingBorder,
                       CDockingPanePaintManager::FloatingBorder);
    m_manager->FloatPanes(ids, window);
}

void CDockingPaneContainer::OnMouseLeave()
{
    // Windows ends leave tracking once it reports; clearing the flag lets SetHot request it again.
    m_tracking = false;
    SetHot(PartNone, -1);
}

BOOL CDockingPaneContainer::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Only docked containers have a splitter. The sizing cursor also stays during a splitter drag
    // when the mouse is off the splitter, because capture sends the message here.
    if (hitTest == HTCLIENT && !m_floating) {
        CPoint point;
        GetCursorPos(&point);
        ScreenToClient(&point);
        if (GetSplitterRect().PtInRect(point) || m_pressed == PartSplitter) {
            int side = m_manager->GetArrangement().groups[m_group].side;
            // Left and right strips resize horizontally (west-east cursor); top and bottom strips
            // resize vertically.
            bool across = side == docking::SideLeft || side == docking::SideRight;
            ::SetCursor(LoadCursorA(nullptr, across ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

LRESULT CDockingPaneContainer::OnCaptureChanged(WPARAM, LPARAM)
{
    // Capture taken away mid-press: nothing happens, and a splitter drag
    // goes back to where it started. (A release clears m_pressed first.)
    if (m_pressed == PartSplitter)
        m_manager->ResizeGroup(m_group, m_pressSize);
    // A button held when capture was lost goes back to its unpressed look without clicking.
    if (m_pressed == PartButton)
        if (CDockingCaptionButton* button = GetButton(m_pressedIndex))
            button->SetStateBit(CDockingCaptionButton::StatePressed, FALSE);
    m_pressed = PartNone;
    Invalidate(FALSE);
    return 0;
}
