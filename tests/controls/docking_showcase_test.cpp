// A frame with docked, tabbed and floating panes in the docking-pane theme,
// taken from the virtual display and saved beside the test program
// (docking_captions.bmp with pane captions, docking_showcase.bmp without, as
// the main window shows them); the theme's colours are checked on the
// display itself.
#include <windows.h>

#include <memory>
#include <vector>

#include "controls/ColourScheme.h"
#include "controls/DockingPaneTheme.h"
#include "gtest_wine.h"
#include "platform/framework/frame.h"
#include "platform/toolkit/docking_floating_frame.h"
#include "platform/toolkit/docking_pane_container.h"
#include "platform/toolkit/docking_pane_manager.h"
#include "screen_shot.h"
#include "tests/controls/window_fixture.h"

namespace {

// Pane content: the panel colour with the pane's name on it.
class PanelContent : public CWnd {
public:
    explicit PanelContent(const char* text) : m_text(text) {}

protected:
    // Fills the whole client area with the panel colour, then writes the stored text in white,
    // word-wrapped, 8 pixels in from every edge. The transparent background mode keeps the fill
    // showing between the letters.
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, ColourPanel);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        r.DeflateRect(8, 8);
        dc.DrawText(m_text, &r, DT_LEFT | DT_TOP | DT_WORDBREAK);
    }
    DECLARE_MESSAGE_MAP()

private:
    CString m_text;
};

BEGIN_MESSAGE_MAP(PanelContent, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class ShowcaseFrame : public CFrameWnd {
public:
    CDockingPaneManager manager;
    CWnd view;
    // Owns every content window the notification handler creates. The panes receive only raw
    // pointers through Attach, so ownership of those windows stays here for the frame's lifetime.
    std::vector<std::unique_ptr<PanelContent>> contents;

protected:
    // Returns 1 for each DPN_SHOWWINDOW and 0 for every other action. lp is read only for show
    // notifications, because the || short-circuits. A shown pane without a child window gets a
    // hidden PanelContent carrying its title, with child ID 6000 plus the pane ID (pane 253 gets
    // 6253). A pane that already has a child is left as it is, so repeated show notifications
    // create no duplicates.
    afx_msg LRESULT OnDockingPaneNotify(WPARAM action, LPARAM lp)
    {
        auto* pane = reinterpret_cast<CDockingPane*>(lp);
        if (action != DPN_SHOWWINDOW || pane->GetChildHwnd())
            return action == DPN_SHOWWINDOW;
        contents.push_back(std::make_unique<PanelContent>(pane->GetTitle()));
        contents.back()->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), this,
                                6000 + pane->GetID());
        pane->Attach(contents.back().get());
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShowcaseFrame, CFrameWnd)
    ON_MESSAGE(WM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
END_MESSAGE_MAP()

TEST(DockingShowcase, DockedTabbedAndFloatingPanesInTheTheme)
{
    auto* frame = new ShowcaseFrame;
    // The frame covers the screen rectangle (40,40)-(1040,740). The screenshots below take the
    // same rectangle, so each shot holds exactly the frame.
    ASSERT_TRUE(frame->Create(nullptr, "Панели", WS_POPUP | WS_CLIPCHILDREN,
                              CRect(40, 40, 1040, 740)));
    frame->view.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(ColourSurround)),
                         nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST);
    CDockingPaneManager& m = frame->manager;
    ASSERT_TRUE(m.InstallDockingPanes(frame));
    // Pane IDs with their titles, docking sides and sizes. 253 and 256 both start on the left, 254
    // and 259 on the right, and 255 at the bottom.
    const struct {
        UINT id;
        const char* title;
        int side;
        CRect size;
    } panes[] = {
        {253, "Фото", DockingPaneLeft, CRect(0, 0, 200, 500)},
        {254, "Настройка", DockingPaneRight, CRect(0, 0, 200, 250)},
        {255, "Обзор", DockingPaneBottom, CRect(0, 0, 400, 110)},
        {256, "Пресеты", DockingPaneLeft, CRect(0, 0, 200, 500)},
        {259, "Быстрая помощь", DockingPaneRight, CRect(0, 0, 200, 250)},
    };
    for (const auto& p : panes) {
        CDockingPane* pane = m.CreatePane(p.id, p.size, p.side);
        ASSERT_TRUE(pane);
        pane->SetTitle(p.title);
        pane->SetOptions(p.id == 259 ? 0 : DockingPaneNoCloseable | DockingPaneNoHideable);
    }
    m.SetTheme(new CDockingPaneTheme);
    m.SetThemedFloatingFrames(TRUE);
    // Moves pane 256 into the group that holds 253, so the two share one container on the left.
    m.JoinPanes({256}, m.GetArrangement().GroupOf(253));
    m.ShowPane(253);
    m.FloatPane(259, CRect(700, 170, 960, 470));
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    // Lets pending messages, including the pane notifications and paints, run before the display
    // is captured.
    PumpWindow(nullptr, 300);

    CRect area(40, 40, 1040, 740);
    {
        const ScreenShot shot(area);
        shot.Save("docking_captions.bmp");
        // A docked pane's caption band, under the rounded gradient.
        CRect left;
        m.GetContainer(m.GetArrangement().GroupOf(253))->GetWindowRect(&left);
        // The left group's top row and the row under it should hold the same two colours that
        // DrawPaneCaption is checked for in the theme test.
        EXPECT_EQ(shot.At(left.left + 100, left.top), RGB(126, 135, 147));
        EXPECT_EQ(shot.At(left.left + 100, left.top + 1), RGB(122, 127, 138));
        // The floating window: dark rings, then the caption gradient.
        CRect floating;
        m.GetContainer(m.GetArrangement().GroupOf(259))->GetFloatingFrame()->GetWindowRect(&floating);
        // Moving in from the floating frame's left edge: near black at the edge, surround colour
        // one pixel in, panel colour seven in.
        EXPECT_EQ(shot.At(floating.left, floating.top + 100), RGB(19, 20, 23));
        EXPECT_EQ(shot.At(floating.left + 1, floating.top + 100), ColourSurround);
        EXPECT_EQ(shot.At(floating.left + 7, floating.top + 100), ColourPanel);
        EXPECT_EQ(shot.At(floating.left + 40, floating.top + 8), ColourPanel);
    }

    // As the main window has them: no captions on docked panes.
    m.GetPaintManager()->ShowCaption(FALSE);
    m.RedrawPanes();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpWindow(nullptr, 300);
    const ScreenShot shot(area);
    shot.Save("docking_showcase.bmp");
    CRect right;
    m.GetContainer(m.GetArrangement().GroupOf(254))->GetWindowRect(&right);
    // With captions off, the right group's second row is plain panel colour where a caption band
    // would otherwise be.
    EXPECT_EQ(shot.At(right.left + 100, right.top + 1), ColourPanel);
    frame->DestroyWindow();
    Pump();
}

}  // namespace
