/*
 * Keeps the panes, the layout model in m_layout and one container window per group, and brings the
 * windows into line with the model. Each change goes to the layout first; when the layout reports
 * a change, Sync creates or updates the containers, parks closed panes' windows hidden in the
 * frame, notifies the frame of newly visible front panes and recalculates the frame's layout.
 * LayoutInFrame then moves the docked containers into the boxes the layout gives. The manager
 * subclasses the frame window so it can sync when the frame is shown and let go of it when the
 * frame is destroyed. Group indices line up by position between m_layout.groups and m_containers.
 */
#include "platform/toolkit/docking_pane_manager.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/toolkit/docking_floating_frame.h"
#include "platform/toolkit/docking_pane_container.h"

namespace {

// Id of the manager's subclass of the frame's window.
const UINT_PTR kFrameSubclassId = 0x44504D;  // "DPM"

docking::Box ToBox(const CRect& r)
{
    return docking::Box{r.left, r.top, r.right, r.bottom};
}

}  // namespace

// A default painter is set from the start and SetTheme never leaves it null, so callers use
// GetPaintManager without checking.
CDockingPaneManager::CDockingPaneManager() : m_paintManager(new CDockingPanePaintManager) {}

CDockingPaneManager::~CDockingPaneManager()
{
    // Containers are destroyed first, so their pane windows move back to the frame while the frame
    // is still known.
    for (auto& container : m_containers)
        container->DestroyWindow();
    ReleaseFrame();
}

void CDockingPaneManager::ReleaseFrame()
{
    if (!m_frame)
        return;
    // The subclass is removed only while the frame window still has a handle.
    if (m_frame->GetSafeHwnd())
        RemoveWindowSubclass(m_frame->GetSafeHwnd(), FrameSubclassProc, kFrameSubclassId);
    m_frame->RemoveLayoutPart(this);
    m_frame = nullptr;
}

BOOL CDockingPaneManager::InstallDockingPanes(CFrameWnd* frame)
{
    // A manager serves one frame. A second install, a null frame or a frame without a window
    // fails.
    if (m_frame || !frame || !frame->GetSafeHwnd())
        return FALSE;
    if (!SetWindowSubclass(frame->GetSafeHwnd(), FrameSubclassProc, kFrameSubclassId,
                           reinterpret_cast<DWORD_PTR>(this)))
        return FALSE;
    m_frame = frame;
    frame->AddLayoutPart(this);
    return TRUE;
}

LRESULT CALLBACK CDockingPaneManager::FrameSubclassProc(HWND h, UINT message, WPARAM wp,
                                                        LPARAM lp, UINT_PTR, DWORD_PTR data)
{
    // The manager pointer is the reference data given to SetWindowSubclass at install.
    auto* self = reinterpret_cast<CDockingPaneManager*>(data);
    switch (message) {
    case WM_SHOWWINDOW:
        if (wp) {
            // The frame is about to become visible: the panes shown so far
            // are told now, before their windows show with the frame.
            LRESULT result = DefSubclassProc(h, message, wp, lp);
            self->m_frameShowing = true;
            self->Sync();
            self->m_frameShowing = false;
            return result;
        }
        break;
    case WM_WINDOWPOSCHANGED:
        // A show done through SetWindowPos with SWP_SHOWWINDOW syncs after the frame has handled
        // it.
        if (reinterpret_cast<WINDOWPOS*>(lp)->flags & SWP_SHOWWINDOW) {
            LRESULT result = DefSubclassProc(h, message, wp, lp);
            self->Sync();
            return result;
        }
        break;
    case WM_NCDESTROY:
        // The frame window is going away, so the subclass and the frame pointer are dropped and
        // later syncs do nothing.
        self->ReleaseFrame();
        break;
    }
    return DefSubclassProc(h, message, wp, lp);
}

CDockingPane* CDockingPaneManager::NewPane(UINT id)
{
    CString title;
    // The title comes from the string resource of the pane's id.
    title.LoadString(id);
    m_panes.push_back(std::make_unique<CDockingPane>(this, id, title));
    return m_panes.back().get();
}

CDockingPane* CDockingPaneManager::CreatePane(UINT id, const CRect& size, int side)
{
    // Creating an id that already exists returns that pane unchanged, whatever size and side are
    // passed.
    if (CDockingPane* existing = FindPane(id))
        return existing;
    if (side < DockingPaneLeft || side > DockingPaneBottom)
        return nullptr;
    // The extent across the side is used: width for left or right, height for top or bottom.
    // Example: a 200x600 rectangle docked left gives 200, then clamped to 0..MaxExtent.
    int thickness = side == DockingPaneLeft || side == DockingPaneRight ? size.Width()
                                                                        : size.Height();
    thickness = std::clamp(thickness, 0, docking::MaxExtent);
    if (!m_layout.AddDocked(id, docking::Side(side), thickness))
        return nullptr;
    CDockingPane* pane = NewPane(id);
    // Sync only acts once a frame is installed; until then the pane and its layout entry exist
    // without windows.
    Sync();
    return pane;
}

CDockingPane* CDockingPaneManager::FindPane(UINT id) const
{
    for (const auto& pane : m_panes)
        if (pane->GetID() == id)
            return pane.get();
    return nullptr;
}

void CDockingPaneManager::ShowPane(UINT id)
{
    if (m_layout.Show(id))
        Sync();
}

void CDockingPaneManager::ClosePane(UINT id)
{
    if (m_layout.Close(id))
        Sync();
}

BOOL CDockingPaneManager::IsPaneClosed(UINT id) const
{
    return m_layout.IsClosed(id);
}

BOOL CDockingPaneManager::IsPaneFloating(UINT id) const
{
    // A negative group means the pane is in no group.
    int g = m_layout.GroupOf(id);
    return g >= 0 && m_layout.groups[g].side == docking::SideFloating;
}

void CDockingPaneManager::FloatPane(UINT id, const CRect& rect)
{
    FloatPanes(std::vector<UINT>{id}, rect);
}

void CDockingPaneManager::DockPane(UINT id, int side, int size)
{
    if (m_layout.Dock(id, docking::Side(side), size))
        Sync();
}

void CDockingPaneManager::GatherAfter(const std::vector<UINT>& ids)
{
    // Each other id joins the front id's group. That index is looked up again for every id,
    // because joins can empty groups and shift indices.
    for (std::size_t i = 1; i < ids.size(); ++i)
        m_layout.JoinGroup(ids[i], m_layout.GroupOf(ids.front()));
    // The first id ends up in front, and one Sync covers all the moves.
    m_layout.Select(ids.front());
    Sync();
}

void CDockingPaneManager::FloatPanes(const std::vector<UINT>& ids, const CRect& rect)
{
    if (!ids.empty() && m_layout.Float(ids.front(), ToBox(rect)))
        GatherAfter(ids);
}

void CDockingPaneManager::DockPanes(const std::vector<UINT>& ids, int side)
{
    if (!ids.empty() && m_layout.Dock(ids.front(), docking::Side(side)))
        GatherAfter(ids);
}

void CDockingPaneManager::JoinPanes(const std::vector<UINT>& ids, int group)
{
    if (group < 0 || group >= int(m_layout.groups.size()) || ids.empty())
        return;
    // The target is known by its front pane: indices move as groups empty.
    std::uint32_t anchor = m_layout.groups[group].selected;
    for (UINT id : ids)
        m_layout.JoinGroup(id, m_layout.GroupOf(anchor));
    m_layout.Select(ids.front());
    Sync();
}

void CDockingPaneManager::DockBack(int group)
{
    if (group < 0 || group >= int(m_layout.groups.size()))
        return;
    std::vector<std::uint32_t> ids = m_layout.PanesOf(group);
    std::uint32_t front = m_layout.groups[group].selected;
    // Panes that were docked on the same side go back together, as tabs.
    std::uint32_t first[4] = {0, 0, 0, 0};
    for (std::uint32_t id : ids) {
        docking::Side side = m_layout.Find(id)->lastSide;
        if (!first[side]) {
            m_layout.Dock(id, side);
            first[side] = id;
        } else {
            m_layout.JoinGroup(id, m_layout.GroupOf(first[side]));
        }
    }
    // The pane that was in front of the old group stays in front of its new group.
    m_layout.Select(front);
    Sync();
}

void CDockingPaneManager::ResizeGroup(int group, int size)
{
    // A resize only moves docked strips, so the frame's layout is recalculated without a full
    // Sync.
    if (m_layout.Resize(group, size) && m_frame)
        m_frame->RecalcLayout();
}

void CDockingPaneManager::MoveFloatingGroup(int group, const CRect& rect)
{
    if (m_layout.MoveFloating(group, ToBox(rect)))
        Sync();
}

void CDockingPaneManager::CloseGroup(int group)
{
    bool changed = false;
    for (std::uint32_t id : m_layout.PanesOf(group)) {
        CDockingPane* pane = FindPane(id);
        // Panes with DockingPaneNoCloseable stay open, so a group may close only in part. Close is
        // evaluated before changed, so no pane is skipped once a change is seen.
        if (pane && !(pane->GetOptions() & DockingPaneNoCloseable))
            changed = m_layout.Close(id) || changed;
    }
    if (changed)
        Sync();
}

void CDockingPaneManager::GetLayout(CDockingPaneLayout& layout) const
{
    layout.GetData() = m_layout;
}

BOOL CDockingPaneManager::SetLayout(const CDockingPaneLayout& layout)
{
    const docking::DockingLayout& data = layout.GetData();
    // An empty or invalid layout is refused and the current arrangement is kept.
    if (layout.IsEmpty() || !data.IsValid())
        return FALSE;
    docking::DockingLayout next = data;
    // Panes of the manager that the layout leaves out stay known, closed,
    // remembering where they were.
    for (const auto& pane : m_panes)
        if (!next.Contains(pane->GetID())) {
            const docking::PaneEntry* entry = m_layout.Find(pane->GetID());
            docking::PaneEntry closed;
            closed.id = pane->GetID();
            if (entry) {
                closed.lastSide = entry->lastSide;
                closed.lastSize = entry->lastSize;
            }
            // A left-out pane is added only while the new layout is below MaxPanes; beyond that it
            // is not carried over.
            if (next.panes.size() < std::size_t(docking::MaxPanes))
                next.panes.push_back(closed);
        }
    // Ids in the layout that have no pane object yet get a new one, titled from its resource.
    for (const docking::PaneEntry& entry : next.panes)
        if (!FindPane(entry.id))
            NewPane(entry.id);
    m_layout = next;
    Sync();
    return TRUE;
}

void CDockingPaneManager::SetTheme(CDockingPanePaintManager* theme)
{
    // The manager owns the theme; null puts back a default painter.
    m_paintManager.reset(theme ? theme : new CDockingPanePaintManager);
    RedrawPanes();
}

void CDockingPaneManager::SetThemedFloatingFrames(BOOL themed)
{
    if (m_themedFloatingFrames == themed)
        return;
    m_themedFloatingFrames = themed;
    Sync();
}

void CDockingPaneManager::RedrawPanes()
{
    // Sync runs first, so the containers exist and match the layout before they are rearranged.
    Sync();
    for (auto& container : m_containers) {
        if (!container->GetSafeHwnd())
            continue;
        container->ArrangePanes();
        // SWP_FRAMECHANGED makes each floating frame recompute and repaint its non-client area
        // under the new theme.
        if (CDockingFloatingFrame* frame = container->GetFloatingFrame())
            frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                    SWP_FRAMECHANGED);
    }
}

void CDockingPaneManager::AttachPaneWindow(CDockingPane* pane, HWND wnd)
{
    // A replaced window is hidden but left where it is.
    if (pane->m_child && pane->m_child != wnd && ::IsWindow(pane->m_child))
        ::ShowWindow(pane->m_child, SW_HIDE);
    pane->m_child = wnd;
    if (!wnd)
        return;
    int group = m_layout.GroupOf(pane->GetID());
    CDockingPaneContainer* container = GetContainer(group);
    // Without a container window (the pane is closed, or there is no frame yet) the window waits,
    // hidden, until Sync places it.
    if (container && container->GetSafeHwnd()) {
        ::SetParent(wnd, container->GetSafeHwnd());
        // While the manager is bringing its windows up to date it places the
        // window itself; otherwise it goes in place now.
        if (!m_syncing)
            container->ArrangePanes();
    } else {
        ::ShowWindow(wnd, SW_HIDE);
    }
}

CDockingPaneContainer* CDockingPaneManager::GetContainer(int group) const
{
    // The containers may lag behind the layout between a change and the next Sync, so both sizes
    // are checked.
    if (group < 0 || group >= int(m_layout.groups.size()) || group >= int(m_containers.size()))
        return nullptr;
    return m_containers[group].get();
}

BOOL CDockingPaneManager::IsFrameShown() const
{
    return m_frame && (m_frameShowing || m_frame->IsWindowVisible());
}

CRect CDockingPaneManager::GetDockAreaOnScreen() const
{
    CRect area = m_dockArea;
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->ClientToScreen(&area);
    return area;
}

void CDockingPaneManager::GetPaneWindows(std::vector<HWND>& windows) const
{
    for (std::size_t g = 0; g < m_layout.groups.size(); ++g) {
        CDockingPane* pane = FindPane(m_layout.groups[g].selected);
        if (pane && pane->m_child && ::IsWindowVisible(pane->m_child))
            windows.push_back(pane->m_child);
    }
}

void CDockingPaneManager::NotifyVisiblePanes()
{
    // front marks the panes that are their group's selected pane.
    std::vector<bool> front(m_panes.size(), false);
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        int g = m_layout.GroupOf(m_panes[i]->GetID());
        front[i] = g >= 0 && m_layout.groups[g].selected == m_panes[i]->GetID();
        // A pane out of sight is told again when it next comes into view.
        if (!front[i])
            m_panes[i]->m_notified = false;
    }
    // While the frame is hidden nothing is sent. The flags stay false, so these panes are told
    // once the frame's show triggers a Sync.
    if (!IsFrameShown())
        return;
    for (std::size_t i = 0; i < m_panes.size() && i < front.size(); ++i) {
        CDockingPane* pane = m_panes[i].get();
        if (front[i] && !pane->m_notified) {
            pane->m_notified = true;
            m_frame->SendMessage(WM_DOCKINGPANE_NOTIFY, DPN_SHOWWINDOW,
                                 reinterpret_cast<LPARAM>(pane));
        }
    }
}

void CDockingPaneManager::Sync()
{
    // m_syncing blocks reentry, since showing groups, reparenting and the notify message can lead
    // back here.
    if (!m_frame || !m_frame->GetSafeHwnd() || m_syncing)
        return;
    m_syncing = true;
    // Containers are never deleted before the manager: a container may be
    // running one of its own handlers (a drag, a button) when it empties.
    while (m_containers.size() < m_layout.groups.size())
        m_containers.push_back(std::make_unique<CDockingPaneContainer>(this));
    // Containers beyond the layout's groups lose only their windows; the objects stay for later
    // groups.
    for (std::size_t g = m_layout.groups.size(); g < m_containers.size(); ++g)
        m_containers[g]->DestroyWindow();
    for (std::size_t g = 0; g < m_layout.groups.size(); ++g)
        m_containers[g]->ShowGroup(int(g));
    // Windows of closed panes wait, hidden, in the frame.
    for (const auto& pane : m_panes) {
        HWND child = pane->m_child;
        if (child && m_layout.IsClosed(pane->GetID()) && ::IsWindow(child)) {
            ::ShowWindow(child, SW_HIDE);
            if (::GetParent(child) != m_frame->GetSafeHwnd())
                ::SetParent(child, m_frame->GetSafeHwnd());
        }
    }
    NotifyVisiblePanes();
    for (std::size_t g = 0; g < m_layout.groups.size(); ++g)
        m_containers[g]->ArrangePanes();
    m_syncing = false;
    // Docked strips may have appeared, gone or changed size, so the frame's layout is
    // recalculated.
    m_frame->RecalcLayout();
}

void CDockingPaneManager::LayoutInFrame(CRect& remaining)
{
    m_dockArea = remaining;
    std::vector<docking::Box> boxes;
    docking::Box rest;
    // Arrange gives one box per group index, plus the rest of the area that is passed back for the
    // frame's other parts.
    m_layout.Arrange(ToBox(remaining), boxes, rest);
    for (std::size_t g = 0; g < m_layout.groups.size() && g < m_containers.size(); ++g) {
        CDockingPaneContainer* container = m_containers[g].get();
        // Floating groups are placed by their own frames, and containers without a window have
        // nothing to move.
        if (m_layout.groups[g].side == docking::SideFloating || !container->GetSafeHwnd())
            continue;
        const docking::Box& b = boxes[g];
        CRect now;
        container->GetWindowRect(&now);
        // The window rectangle is converted to frame client coordinates so it can be compared with
        // the box; moving only on a difference avoids needless repaints.
        m_frame->ScreenToClient(&now);
        CRect want(b.left, b.top, b.right, b.bottom);
        if (!now.EqualRect(&want))
            container->MoveWindow(&want);
    }
    remaining = CRect(rest.left, rest.top, rest.right, rest.bottom);
}
