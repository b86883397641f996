// CDockingPaneManager: the docking panes of one frame window. The frame
// keeps it as a member and attaches it once (InstallDockingPanes); the
// manager then takes its room in the frame's layout after the command bars
// and status bar, and the view gets what remains.
//
// A pane is created by id, initial size and side; its title is the string
// resource of its id. Panes docked on the same side in order claim nested
// strips (see docking_layout.h); panes of one group show as tabs. The user
// drags a group off by its caption (or one pane by its tab) to float it,
// drops it at an edge of the frame to dock it, on another group's caption or
// tabs to join it, resizes docked strips with the splitter at their inner
// edge, and double-clicks a caption to float a docked group or dock a
// floating one back where its panes were.
//
// The frame hears of its panes through WM_DOCKINGPANE_NOTIFY (wParam the
// action, lParam the CDockingPane*). Action DPN_SHOWWINDOW comes right
// before a pane's content first becomes visible (and again each time it
// becomes visible after being hidden): the frame creates the pane's window
// then and attaches it (CDockingPane::Attach), after which the window fills
// the pane's client area. While the frame itself is still hidden nothing is
// visible: the notifications of the panes shown so far come when the frame
// is first shown, which the framework does after the view's first update.
//
// Typical use in a frame's OnCreate:
//
//     m_paneManager.InstallDockingPanes(this);
//     CDockingPane* pane = m_paneManager.CreatePane(253, CRect(0, 0, 200, 500), DockingPaneLeft);
//     pane->SetOptions(DockingPaneNoCloseable | DockingPaneNoHideable);
//     m_paneManager.ShowPane(253);
//     CDockingPaneLayout layout;
//     m_paneManager.GetLayout(layout);
//     layout.Save("Default");
//     if (layout.Load("NormalLayout"))
//         m_paneManager.SetLayout(layout);
//     m_paneManager.SetTheme(new CDockingPaneTheme);
//     m_paneManager.SetThemedFloatingFrames(TRUE);
//     m_paneManager.GetPaintManager()->ShowCaption(FALSE);
//     m_paneManager.RedrawPanes();
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/framework/frame.h"
#include "platform/framework/frame_layout.h"
#include "platform/toolkit/docking_layout.h"
#include "platform/toolkit/docking_pane.h"
#include "platform/toolkit/docking_pane_layout.h"
#include "platform/toolkit/docking_paint_manager.h"

class CDockingPaneContainer;

// Sent to the frame: wParam an action, lParam the CDockingPane*.
const UINT WM_DOCKINGPANE_NOTIFY = 35302;
// Action: the pane is about to be shown; answer 1 once it has a window.
const WPARAM DPN_SHOWWINDOW = 1;

// Sides of CreatePane and DockPane.
const int DockingPaneLeft = docking::SideLeft;
const int DockingPaneRight = docking::SideRight;
const int DockingPaneTop = docking::SideTop;
const int DockingPaneBottom = docking::SideBottom;

class CDockingPaneManager : public CFrameLayoutPart {
public:
    CDockingPaneManager();
    ~CDockingPaneManager() override;
    CDockingPaneManager(const CDockingPaneManager&) = delete;
    CDockingPaneManager& operator=(const CDockingPaneManager&) = delete;

    // Attaches the manager to frame (once, after the frame's window exists).
    BOOL InstallDockingPanes(CFrameWnd* frame);
    CFrameWnd* GetSite() const { return m_frame; }

    // Creates pane id docked on side (DockingPaneLeft, Right, Top, Bottom):
    // size.Width() is its strip's width at the left or right, size.Height()
    // its height at the top or bottom. An id the manager has already gives
    // the existing pane; null when the manager is full or the side unknown.
    CDockingPane* CreatePane(UINT id, const CRect& size, int side);
    CDockingPane* FindPane(UINT id) const;
    // Brings the pane to the front of its group, docking a closed pane
    // where it was.
    void ShowPane(UINT id);
    void ClosePane(UINT id);
    // A pane the manager lacks counts as closed.
    BOOL IsPaneClosed(UINT id) const;
    BOOL IsPaneFloating(UINT id) const;
    // Moves a pane into a floating window at rect (screen coordinates).
    void FloatPane(UINT id, const CRect& rect);
    // Docks a pane on side, outermost; size 0 keeps its last docked size.
    void DockPane(UINT id, int side, int size = 0);

    // The current arrangement.
    void GetLayout(CDockingPaneLayout& layout) const;
    // Replaces the arrangement with layout. Panes it names that the manager
    // lacks are created (titled by their string resource); panes the
    // manager has that it does not name are closed. FALSE, changing
    // nothing, for an empty or invalid layout.
    BOOL SetLayout(const CDockingPaneLayout& layout);
    const docking::DockingLayout& GetArrangement() const { return m_layout; }

    // Installs a paint manager (usually a theme); the manager owns it from
    // then on. Null goes back to the toolkit's own.
    void SetTheme(CDockingPanePaintManager* theme);
    CDockingPanePaintManager* GetPaintManager() const { return m_paintManager.get(); }
    // Floating windows with a frame and caption drawn by the paint manager
    // (on), or the system's tool-window frame (off, the default).
    void SetThemedFloatingFrames(BOOL themed);
    BOOL IsThemedFloatingFrames() const { return m_themedFloatingFrames; }
    // Lays the panes out again and repaints them (after options or paint
    // manager settings change).
    void RedrawPanes();

    // CFrameLayoutPart: the windows of the panes in front, in the order
    // the next-pane command (F6) visits them.
    void GetPaneWindows(std::vector<HWND>& windows) const override;

    // CFrameLayoutPart: docked groups take their strips from remaining.
    void LayoutInFrame(CRect& remaining) override;

    // For the pane windows.
    void AttachPaneWindow(CDockingPane* pane, HWND wnd);
    CDockingPaneContainer* GetContainer(int group) const;
    // The frame's area for docked strips, in screen coordinates.
    CRect GetDockAreaOnScreen() const;
    // Whether the frame is visible or about to be.
    BOOL IsFrameShown() const;
    // Moves the given panes (all of one group) as the user dropped them.
    void FloatPanes(const std::vector<UINT>& ids, const CRect& rect);
    void DockPanes(const std::vector<UINT>& ids, int side);
    void JoinPanes(const std::vector<UINT>& ids, int group);
    // Docks each pane of a floating group back on its last side.
    void DockBack(int group);
    void ResizeGroup(int group, int size);
    void MoveFloatingGroup(int group, const CRect& rect);
    // The caption's close button: closes the group's panes that may close.
    void CloseGroup(int group);

private:
    static LRESULT CALLBACK FrameSubclassProc(HWND h, UINT message, WPARAM wp, LPARAM lp,
                                              UINT_PTR id, DWORD_PTR data);
    // Makes the windows match the layout: one container per group, the
    // panes' windows in their containers, notifications for panes about to
    // become visible, then the frame's layout again.
    void Sync();
    // Sends DPN_SHOWWINDOW for every front pane that has not had it since it
    // last became visible, when the frame is visible.
    void NotifyVisiblePanes();
    CDockingPane* NewPane(UINT id);
    // The first pane has just moved into a group of its own: the others
    // join it there, the first stays in front.
    void GatherAfter(const std::vector<UINT>& ids);
    void ReleaseFrame();

    CFrameWnd* m_frame = nullptr;
    std::vector<std::unique_ptr<CDockingPane>> m_panes;
    docking::DockingLayout m_layout;
    std::vector<std::unique_ptr<CDockingPaneContainer>> m_containers;
    std::unique_ptr<CDockingPanePaintManager> m_paintManager;
    BOOL m_themedFloatingFrames = FALSE;
    CRect m_dockArea;
    bool m_syncing = false;
    bool m_frameShowing = false;
};
