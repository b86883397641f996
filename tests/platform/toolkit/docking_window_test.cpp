// The docking-pane manager on a real frame: when panes tell the frame they
// are about to be shown, how attached windows fill them, closing, floating
// and docking, splitters, layouts applied to a live manager, captions and
// the next-pane command.
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/frame.h"
#include "platform/framework/view.h"
#include "platform/toolkit/docking_drag_tracker.h"
#include "platform/toolkit/docking_floating_frame.h"
#include "platform/toolkit/docking_pane_container.h"
#include "platform/toolkit/docking_pane_manager.h"

namespace {

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

CRect ScreenRect(HWND h)
{
    CRect r;
    GetWindowRect(h, &r);
    return r;
}

// A frame that answers the manager's notification as the main window does:
// it creates a content window for each pane the first time it is shown and
// attaches it. Each notification is logged with what was true at the time.
class PaneFrame : public CFrameWnd {
public:
    struct Note {
        WPARAM action;
        UINT pane;
        BOOL frameVisible;
        BOOL hadWindow;
    };

    PaneFrame() = default;

    BOOL CreateHidden()
    {
        if (!Create(nullptr, "panes", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)))
            return FALSE;
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this,
                    AFX_IDW_PANE_FIRST);
        return manager.InstallDockingPanes(this);
    }
    CRect ViewRect() const
    {
        CRect r = ScreenRect(view.GetSafeHwnd());
        ScreenToClient(&r);
        return r;
    }
    UINT CountFor(UINT pane) const
    {
        UINT n = 0;
        for (const Note& note : notes)
            n += note.pane == pane;
        return n;
    }

    CDockingPaneManager manager;
    CWnd view;
    std::vector<Note> notes;
    std::map<UINT, std::unique_ptr<CWnd>> contents;

protected:
    afx_msg LRESULT OnDockingPaneNotify(WPARAM action, LPARAM lp)
    {
        auto* pane = reinterpret_cast<CDockingPane*>(lp);
        notes.push_back({action, pane->GetID(), IsWindowVisible(), pane->GetChildHwnd() != nullptr});
        if (action != DPN_SHOWWINDOW)
            return 0;
        if (pane->GetChildHwnd())
            return 1;
        auto content = std::make_unique<CWnd>();
        content->Create(nullptr, "content", WS_CHILD | WS_TABSTOP, CRect(0, 0, 10, 10), this,
                        5000 + pane->GetID());
        pane->Attach(content.get());
        contents[pane->GetID()] = std::move(content);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaneFrame, CFrameWnd)
    ON_MESSAGE(WM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
END_MESSAGE_MAP()

// The frame lives on the heap for its window and deletes itself with it.
class DockingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new PaneFrame;
        ASSERT_TRUE(frame->CreateHidden());
    }
    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        Pump();
    }
    // Panes 253 left, 254 right and 255 bottom, as the main window makes them.
    void CreateThree()
    {
        ASSERT_TRUE(frame->manager.CreatePane(253, CRect(0, 0, 200, 500), DockingPaneLeft));
        ASSERT_TRUE(frame->manager.CreatePane(254, CRect(0, 0, 200, 250), DockingPaneRight));
        ASSERT_TRUE(frame->manager.CreatePane(255, CRect(0, 0, 400, 80), DockingPaneBottom));
    }
    HWND Content(UINT pane) { return frame->manager.FindPane(pane)->GetChildHwnd(); }
    CDockingPaneContainer* ContainerOf(UINT pane)
    {
        return frame->manager.GetContainer(frame->manager.GetArrangement().GroupOf(pane));
    }
    // Where the pane's content must be: the container's pane area.
    CRect PaneArea(UINT pane)
    {
        CDockingPaneContainer* container = ContainerOf(pane);
        CRect area = container->GetPaneClientRect();
        container->ClientToScreen(&area);
        return area;
    }

    PaneFrame* frame = nullptr;
};

TEST_F(DockingTest, PanesShownWhileTheFrameIsHiddenAreAnnouncedWhenItIsFirstShown)
{
    CreateThree();
    for (UINT id : {253u, 254u, 255u})
        frame->manager.ShowPane(id);
    EXPECT_TRUE(frame->notes.empty());
    EXPECT_EQ(frame->manager.FindPane(253)->GetTitle(), "Фото");

    frame->ShowWindow(SW_SHOW);
    ASSERT_EQ(frame->notes.size(), 3u);
    UINT order[] = {253, 254, 255};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame->notes[i].action, DPN_SHOWWINDOW);
        EXPECT_EQ(frame->notes[i].pane, order[i]);
        // Told before anything of it is on the screen.
        EXPECT_FALSE(frame->notes[i].frameVisible);
        EXPECT_FALSE(frame->notes[i].hadWindow);
    }
    for (UINT id : order) {
        ASSERT_TRUE(Content(id));
        EXPECT_TRUE(IsWindowVisible(Content(id))) << id;
        EXPECT_EQ(ScreenRect(Content(id)), PaneArea(id)) << id;
    }
    // Showing a pane again that is in view tells nobody.
    frame->manager.ShowPane(254);
    EXPECT_EQ(frame->notes.size(), 3u);
}

// A view that notes its first update among the frame's notifications.
class NotingView : public CView {
public:
    explicit NotingView(PaneFrame* frame) : m_frame(frame) {}
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { m_frame->notes.push_back({0, 0, FALSE, FALSE}); }

private:
    PaneFrame* m_frame;
};

TEST_F(DockingTest, TheFramesFirstUpdateComesBeforeThePanesAreAnnounced)
{
    // The framework's way of showing a new frame: the views' first update,
    // then the frame shown. The panes hear of it after the view, so their
    // windows are made with the document known.
    frame->view.DestroyWindow();
    auto* view = new NotingView(frame);
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame,
                             AFX_IDW_PANE_FIRST));
    CDocument document;
    document.AddView(view);
    CreateThree();
    for (UINT id : {253u, 254u, 255u})
        frame->manager.ShowPane(id);
    frame->InitialUpdateFrame(&document, TRUE);
    ASSERT_EQ(frame->notes.size(), 4u);
    EXPECT_EQ(frame->notes[0].pane, 0u);  // the view
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(frame->notes[i].pane, 252u + i);
}

TEST_F(DockingTest, APaneShownInAVisibleFrameIsAnnouncedBeforeItsWindowShows)
{
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(frame->manager.CreatePane(254, CRect(0, 0, 200, 250), DockingPaneRight));
    frame->manager.ShowPane(254);
    ASSERT_EQ(frame->CountFor(254), 1u);
    EXPECT_FALSE(frame->notes[0].hadWindow);
    EXPECT_TRUE(frame->notes[0].frameVisible);
    EXPECT_TRUE(IsWindowVisible(Content(254)));
}

TEST_F(DockingTest, AttachedWindowsFillTheirPanesAndTheViewGetsTheRest)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(frame->ViewRect(), CRect(200, 0, client.right - 200, client.bottom - 80));

    // Captions off: the pane area grows by the caption band.
    CRect withCaption = PaneArea(253);
    frame->manager.GetPaintManager()->ShowCaption(FALSE);
    frame->manager.RedrawPanes();
    CRect without = PaneArea(253);
    EXPECT_EQ(without.top, ScreenRect(ContainerOf(253)->GetSafeHwnd()).top);
    EXPECT_EQ(withCaption.top - without.top,
              frame->manager.GetPaintManager()->GetCaptionMetric() + 3);

    // A later size of the frame: the windows follow.
    frame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOMOVE);
    for (UINT id : {253u, 254u, 255u})
        EXPECT_EQ(ScreenRect(Content(id)), PaneArea(id)) << id;
    // The splitter at the inner edge is not part of the pane area.
    CRect left = ScreenRect(ContainerOf(253)->GetSafeHwnd());
    EXPECT_EQ(PaneArea(253).right, left.right - docking::SplitterSize);
}

TEST_F(DockingTest, FindingAndClosingPanes)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneManager& m = frame->manager;
    EXPECT_EQ(m.FindPane(254)->GetID(), 254u);
    EXPECT_EQ(m.FindPane(259), nullptr);
    EXPECT_TRUE(m.IsPaneClosed(259));
    EXPECT_FALSE(m.IsPaneClosed(255));

    m.ClosePane(255);
    EXPECT_TRUE(m.IsPaneClosed(255));
    EXPECT_FALSE(IsWindowVisible(Content(255)));
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(frame->ViewRect().bottom, client.bottom);

    // Shown again it is announced again (the window is there already).
    m.ShowPane(255);
    EXPECT_FALSE(m.IsPaneClosed(255));
    ASSERT_EQ(frame->CountFor(255), 2u);
    EXPECT_TRUE(frame->notes.back().hadWindow);
    EXPECT_TRUE(IsWindowVisible(Content(255)));
    EXPECT_EQ(ScreenRect(Content(255)), PaneArea(255));
}

TEST_F(DockingTest, ACaptionCloseButtonClosesOnlyPanesThatMayClose)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneManager& m = frame->manager;
    m.FindPane(253)->SetOptions(DockingPaneNoCloseable | DockingPaneNoHideable);
    Pump();
    for (UINT id : {253u, 254u}) {
        CDockingPaneContainer* container = ContainerOf(id);
        container->UpdateWindow();
        CRect button = m.FindPane(id)->GetCaptionButtons()[0].m_rect;
        ASSERT_FALSE(button.IsRectEmpty());
        LPARAM at = MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y);
        container->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        container->SendMessage(WM_LBUTTONUP, 0, at);
    }
    EXPECT_FALSE(m.IsPaneClosed(253));
    EXPECT_TRUE(m.IsPaneClosed(254));
}

TEST_F(DockingTest, PanesFloatInAWindowOfTheirOwnAndDockBack)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneManager& m = frame->manager;
    m.FloatPane(254, CRect(300, 200, 560, 520));
    EXPECT_TRUE(m.IsPaneFloating(254));
    CDockingFloatingFrame* floating = ContainerOf(254)->GetFloatingFrame();
    ASSERT_TRUE(floating);
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_EQ(ScreenRect(floating->GetSafeHwnd()), CRect(300, 200, 560, 520));
    EXPECT_EQ(::GetParent(Content(254)), ContainerOf(254)->GetSafeHwnd());
    EXPECT_TRUE(IsWindowVisible(Content(254)));
    EXPECT_EQ(ScreenRect(Content(254)), PaneArea(254));
    CString title;
    floating->GetWindowText(title);
    EXPECT_EQ(title, "Настройка");
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(frame->ViewRect().right, client.right);

    // A double-click on its caption docks it back on the right.
    floating->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_FALSE(m.IsPaneFloating(254));
    int g = m.GetArrangement().GroupOf(254);
    EXPECT_EQ(m.GetArrangement().groups[g].side, docking::SideRight);
    EXPECT_EQ(m.GetArrangement().groups[g].size, 200);
    EXPECT_EQ(ScreenRect(Content(254)), PaneArea(254));
    EXPECT_EQ(frame->CountFor(254), 1u);  // never out of sight

    // And floats again, in a window made anew.
    m.FloatPane(254, CRect(100, 100, 300, 400));
    floating = ContainerOf(254)->GetFloatingFrame();
    ASSERT_TRUE(floating);
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_EQ(ScreenRect(Content(254)), PaneArea(254));
    // Its close button closes the pane (it may close).
    floating->SendMessage(WM_CLOSE);
    EXPECT_TRUE(m.IsPaneClosed(254));
    EXPECT_EQ(ContainerOf(255)->GetFloatingFrame(), nullptr);
}

TEST_F(DockingTest, ThemedFloatingFramesGiveTheirBorderAndCaptionToThePaintManager)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneManager& m = frame->manager;
    m.SetThemedFloatingFrames(TRUE);
    m.FloatPane(255, CRect(300, 200, 700, 400));
    CDockingFloatingFrame* floating = ContainerOf(255)->GetFloatingFrame();
    ASSERT_TRUE(floating && floating->IsThemed());
    CRect client;
    floating->GetClientRect(&client);
    floating->ClientToScreen(&client);
    const int border = CDockingPanePaintManager::FloatingBorder;
    EXPECT_EQ(client, CRect(300 + border, 200 + border + m.GetPaintManager()->GetFloatingCaptionHeight(),
                            700 - border, 400 - border));
    // The borders resize, the caption drags.
    auto hit = [&](int x, int y) { return floating->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
    EXPECT_EQ(hit(301, 300), HTLEFT);
    EXPECT_EQ(hit(699, 399), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(400, 200 + border + 2), HTCAPTION);
    EXPECT_EQ(hit(500, 300), HTCLIENT);
    // Switching the theme off gives the system's frame.
    m.SetThemedFloatingFrames(FALSE);
    EXPECT_FALSE(ContainerOf(255)->GetFloatingFrame()->IsThemed());
    EXPECT_TRUE(ContainerOf(255)->GetFloatingFrame()->GetStyle() & WS_CAPTION);
}

TEST_F(DockingTest, TheSplitterResizesADockedStrip)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneContainer* left = ContainerOf(253);
    CRect r;
    left->GetClientRect(&r);
    int x = r.right - 2, y = r.Height() / 2;
    left->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    left->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 30, y));
    left->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 30, y));
    EXPECT_EQ(frame->manager.GetArrangement().groups[0].size, 230);
    EXPECT_EQ(frame->ViewRect().left, 230);
    EXPECT_EQ(ScreenRect(Content(253)), PaneArea(253));

    // A drag that loses the mouse to another window goes back.
    x = 230 - 2;
    left->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    left->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 50, y));
    EXPECT_EQ(frame->ViewRect().left, 280);
    ReleaseCapture();
    EXPECT_EQ(frame->manager.GetArrangement().groups[0].size, 230);
    EXPECT_EQ(frame->ViewRect().left, 230);
}

TEST_F(DockingTest, ADropDocksAtAnEdgeJoinsAGroupOnItsCaptionAndFloatsElsewhere)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneManager& m = frame->manager;
    CRect area = m.GetDockAreaOnScreen();
    CRect start(area.left, area.top, area.left + 200, area.bottom);
    CDockingDragTracker tracker(&m, {253}, 0, CPoint(area.left + 50, area.top + 5), start);

    CDockingDragTracker::Target t = tracker.TargetAt(CPoint(area.right - 3, area.top + 300));
    EXPECT_EQ(t.kind, CDockingDragTracker::TargetDock);
    EXPECT_EQ(t.side, DockingPaneRight);
    t = tracker.TargetAt(CPoint(area.left + 400, area.bottom - 2));
    EXPECT_EQ(t.kind, CDockingDragTracker::TargetDock);
    EXPECT_EQ(t.side, DockingPaneBottom);

    CRect caption = ScreenRect(ContainerOf(255)->GetSafeHwnd());
    CPoint onCaption(caption.CenterPoint().x, caption.top + docking::SplitterSize + 3);
    t = tracker.TargetAt(onCaption);
    EXPECT_EQ(t.kind, CDockingDragTracker::TargetJoin);
    EXPECT_EQ(t.group, 2);

    t = tracker.TargetAt(CPoint(area.CenterPoint().x, area.CenterPoint().y));
    EXPECT_EQ(t.kind, CDockingDragTracker::TargetFloat);
    EXPECT_EQ(t.outline.left - start.left, area.CenterPoint().x - (area.left + 50));

    // Joining makes tabs: the pane comes to the front of the bottom group.
    tracker.Drop(tracker.TargetAt(onCaption));
    EXPECT_EQ(m.GetArrangement().PanesOf(m.GetArrangement().GroupOf(255)),
              (std::vector<std::uint32_t>{255, 253}));
    EXPECT_TRUE(IsWindowVisible(Content(253)));
    EXPECT_FALSE(IsWindowVisible(Content(255)));
    EXPECT_EQ(ScreenRect(Content(253)), PaneArea(253));
}

// Drags with the mouse as the user does it: a press, a move past the drag
// distance (which starts the tracker's loop), then what the queue holds for
// that loop: the cursor moved to `to`, a move and a release (or Escape).
void Drag(CWnd* from, CPoint press, CPoint to, bool cancel = false)
{
    LPARAM at = MAKELPARAM(press.x, press.y);
    from->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    SetCursorPos(to.x, to.y);
    PostMessageA(from->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
    if (cancel)
        PostMessageA(from->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    else
        PostMessageA(from->GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
    from->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 10, press.y + 10));
}

TEST_F(DockingTest, DraggingATabOrACaptionWithTheMouse)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneManager& m = frame->manager;
    ASSERT_TRUE(m.CreatePane(256, CRect(0, 0, 200, 500), DockingPaneLeft));
    m.FindPane(256)->SetTitle("Пресеты");
    m.JoinPanes({256}, m.GetArrangement().GroupOf(253));
    CDockingPaneContainer* left = ContainerOf(253);
    CRect client;
    left->GetClientRect(&client);
    // The middle of the second tab, at the bottom of the left strip.
    CRect strip, panes;
    CDockingTabPaintManager* tabs = m.GetPaintManager()->GetTabPaintManager();
    tabs->SplitClient(CRect(0, 0, client.right - docking::SplitterSize, client.bottom), strip, panes);
    std::vector<CRect> rects;
    CClientDC dc(left);
    tabs->LayoutTabs(&dc, strip, {"Фото", "Пресеты"}, rects);
    CPoint tab = rects.at(1).CenterPoint();
    CRect area = m.GetDockAreaOnScreen();

    // Escape: nothing moves.
    Drag(left, tab, CPoint(area.right - 3, area.top + 200), true);
    EXPECT_EQ(m.GetArrangement().GroupOf(256), m.GetArrangement().GroupOf(253));

    // Dropped at the right edge: docked there, outermost.
    left->SendMessage(WM_LBUTTONUP, 0, 0);
    Drag(left, tab, CPoint(area.right - 3, area.top + 200));
    int g = m.GetArrangement().GroupOf(256);
    ASSERT_GE(g, 0);
    EXPECT_NE(g, m.GetArrangement().GroupOf(253));
    EXPECT_EQ(m.GetArrangement().groups[g].side, docking::SideRight);
    EXPECT_EQ(g, 0);
    EXPECT_TRUE(IsWindowVisible(Content(256)));
    EXPECT_EQ(ScreenRect(Content(256)), PaneArea(256));

    // The bottom strip by its caption into the middle: it floats there.
    CDockingPaneContainer* bottom = ContainerOf(255);
    CPoint caption(50, docking::SplitterSize + 4);
    CPoint middle = area.CenterPoint();
    Drag(bottom, caption, middle);
    EXPECT_TRUE(m.IsPaneFloating(255));
    CRect floating = ScreenRect(ContainerOf(255)->GetFloatingFrame()->GetSafeHwnd());
    EXPECT_TRUE(floating.PtInRect(middle));
    EXPECT_EQ(ScreenRect(Content(255)), PaneArea(255));
}

TEST_F(DockingTest, ApplyingALayoutCreatesThePanesItNamesAndAnnouncesThem)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneManager& m = frame->manager;
    CDockingPaneLayout before;
    m.GetLayout(before);

    CDockingPaneLayout layout;
    docking::DockingLayout& data = layout.GetData();
    data.AddDocked(259, docking::SideRight, 180);
    data.AddDocked(253, docking::SideLeft, 210);
    data.AddFloating(254, docking::Box{400, 300, 600, 600}, docking::SideRight, 200);
    ASSERT_TRUE(m.SetLayout(layout));

    CDockingPane* help = m.FindPane(259);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->GetTitle(), "Быстрая помощь");
    EXPECT_EQ(frame->CountFor(259), 1u);
    EXPECT_TRUE(IsWindowVisible(Content(259)));
    EXPECT_TRUE(m.IsPaneFloating(254));
    // 255 is not in the layout: it is closed, and remembers its place.
    EXPECT_TRUE(m.IsPaneClosed(255));
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(frame->ViewRect(), CRect(210, 0, client.right - 180, client.bottom));

    // Taking the layout back gives what was applied, plus the closed pane.
    CDockingPaneLayout now;
    m.GetLayout(now);
    EXPECT_EQ(now.GetData().groups.size(), 3u);
    EXPECT_TRUE(now.GetData().IsClosed(255));

    // And the first arrangement applies again.
    ASSERT_TRUE(m.SetLayout(before));
    EXPECT_EQ(m.GetArrangement().groups.size(), 3u);
    EXPECT_TRUE(m.IsPaneClosed(259));
    EXPECT_FALSE(IsWindowVisible(Content(259)));
    EXPECT_EQ(frame->ViewRect(), CRect(200, 0, client.right - 200, client.bottom - 80));

    // An invalid layout changes nothing.
    CDockingPaneLayout bad;
    bad.GetData().panes.push_back(docking::PaneEntry{253, 4});
    EXPECT_FALSE(m.SetLayout(bad));
    EXPECT_FALSE(m.IsPaneClosed(253));
}

TEST_F(DockingTest, ALayoutSavedByNameBringsTheArrangementBack)
{
    CWinApp app("Раскладки окна");
    app.SetRegistryKey("VeltraneToolkitTest");
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    CDockingPaneManager& m = frame->manager;
    m.ResizeGroup(0, 260);
    m.FloatPane(255, CRect(300, 300, 700, 420));
    CDockingPaneLayout saved;
    m.GetLayout(saved);
    ASSERT_TRUE(saved.Save("Working"));
    const CRect view = frame->ViewRect();

    m.DockPane(255, DockingPaneTop);
    m.ClosePane(253);
    CDockingPaneLayout loaded;
    ASSERT_TRUE(loaded.Load("Working"));
    ASSERT_TRUE(m.SetLayout(loaded));
    EXPECT_TRUE(m.GetArrangement() == saved.GetData());
    EXPECT_EQ(frame->ViewRect(), view);
    EXPECT_EQ(ScreenRect(ContainerOf(255)->GetFloatingFrame()->GetSafeHwnd()), CRect(300, 300, 700, 420));
    for (UINT id : {253u, 254u, 255u}) {
        EXPECT_TRUE(IsWindowVisible(Content(id))) << id;
        EXPECT_EQ(ScreenRect(Content(id)), PaneArea(id)) << id;
    }
    EXPECT_FALSE(loaded.Load("Missing"));
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneToolkitTest");
}

TEST_F(DockingTest, TheNextPaneCommandVisitsTheViewThenThePanesRound)
{
    CreateThree();
    frame->ShowWindow(SW_SHOW);
    frame->view.SetFocus();
    const HWND order[] = {Content(253), Content(254), Content(255), frame->view.GetSafeHwnd()};
    for (HWND expected : order) {
        frame->SendMessage(WM_COMMAND, ID_NEXT_PANE, 0);
        EXPECT_EQ(GetFocus(), expected);
    }
    frame->SendMessage(WM_COMMAND, ID_PREV_PANE, 0);
    EXPECT_EQ(GetFocus(), Content(255));
}

}  // namespace
