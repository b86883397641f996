// The toolkit as the main window uses it, in both themes: menu bar, toolbar
// (undo, redo, copy and paste disabled: nobody handles them), status bar,
// panes docked left (two as tabs), right and bottom, and one floating. Taken
// from the virtual display and saved beside the test program:
// toolkit_captions.bmp with pane captions, toolkit_showcase.bmp without them
// (as the main window has it) and with the "Файл" menu open. The themes'
// colours are checked on the display itself.
#include <windows.h>

#include <memory>
#include <vector>

#include "controls/ColourScheme.h"
#include "controls/CommandBarTheme.h"
#include "controls/DockingPaneTheme.h"
#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/docking_floating_frame.h"
#include "platform/toolkit/docking_pane_container.h"
#include "platform/toolkit/docking_pane_manager.h"
#include "platform/toolkit/menu_bar.h"
#include "sample_frame.h"
#include "screen_shot.h"

namespace {

// Pane content: the panel colour with the pane's name on it.
class PanelContent : public CWnd {
public:
    explicit PanelContent(const char* text) : m_text(text) {}

protected:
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

// The sample frame of the command-bar tests with docking panes added after
// its bars, creating each pane's content when the pane is announced.
class PanesFrame : public CSampleFrame {
public:
    CDockingPaneManager manager;
    std::vector<std::unique_ptr<PanelContent>> contents;

protected:
    afx_msg LRESULT OnDockingPaneNotify(WPARAM action, LPARAM lp)
    {
        auto* pane = reinterpret_cast<CDockingPane*>(lp);
        if (action != DPN_SHOWWINDOW)
            return 0;
        if (!pane->GetChildHwnd()) {
            contents.push_back(std::make_unique<PanelContent>(pane->GetTitle()));
            contents.back()->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), this,
                                    6000 + pane->GetID());
            pane->Attach(contents.back().get());
        }
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PanesFrame, CSampleFrame)
    ON_MESSAGE(WM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
END_MESSAGE_MAP()

TEST(ToolkitShowcase, BarsAndPanesInTheProgramsThemes)
{
    CWinApp app("Veltrane");
    CCommandBarPaintManager::SetCustomTheme(new CCommandBarTheme);
    auto* frame = new PanesFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Veltrane", WS_OVERLAPPEDWINDOW, CRect(20, 20, 1120, 760)));
    app.m_pMainWnd = frame;
    CDockingPaneManager& m = frame->manager;
    ASSERT_TRUE(m.InstallDockingPanes(frame));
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
    m.JoinPanes({256}, m.GetArrangement().GroupOf(253));
    m.ShowPane(253);
    m.SetTheme(new CDockingPaneTheme);
    m.SetThemedFloatingFrames(TRUE);
    m.FloatPane(259, CRect(760, 220, 1010, 520));
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    PumpMessages();

    CRect area;
    frame->GetWindowRect(&area);
    {
        // A docked pane's caption band, under the rounded gradient, and the
        // floating window's dark rings, then the caption gradient.
        CRect left, floating;
        m.GetContainer(m.GetArrangement().GroupOf(253))->GetWindowRect(&left);
        m.GetContainer(m.GetArrangement().GroupOf(259))->GetFloatingFrame()->GetWindowRect(&floating);
        const ScreenShot shot = ScreenShotWhen(area, [&](const ScreenShot& s) {
            return s.At(left.left + 100, left.top) == RGB(126, 135, 147) &&
                   s.At(floating.left + 40, floating.top + 8) == ColourPanel;
        });
        shot.Save("toolkit_captions.bmp");
        EXPECT_EQ(shot.At(left.left + 100, left.top), RGB(126, 135, 147));
        EXPECT_EQ(shot.At(left.left + 100, left.top + 1), RGB(122, 127, 138));
        EXPECT_EQ(shot.At(floating.left, floating.top + 100), RGB(19, 20, 23));
        EXPECT_EQ(shot.At(floating.left + 1, floating.top + 100), ColourSurround);
        EXPECT_EQ(shot.At(floating.left + 7, floating.top + 100), ColourPanel);
        EXPECT_EQ(shot.At(floating.left + 40, floating.top + 8), ColourPanel);
    }

    // As the main window has them: no captions on docked panes; the "Файл"
    // menu open.
    m.GetPaintManager()->ShowCaption(FALSE);
    m.RedrawPanes();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    CRect right;
    m.GetContainer(m.GetArrangement().GroupOf(254))->GetWindowRect(&right);
    bool shot = false;
    COLORREF paneTop = 0;
    Later([&] {
        frame->UpdateWindow();
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            UpdateWindow(w);
        const ScreenShot picture = ScreenShotWhen(
            area, [&](const ScreenShot& s) { return s.At(right.left + 100, right.top + 1) == ColourPanel; });
        picture.Save("toolkit_showcase.bmp");
        paneTop = picture.At(right.left + 100, right.top + 1);
        shot = true;
        PostMessageW(frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    frame->GetCommandBars()->GetMenuBar()->TrackTitle(0, false);
    EXPECT_TRUE(shot);
    EXPECT_EQ(paneTop, ColourPanel);  // the pane's content starts at the top

    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    CCommandBarPaintManager::Release();
    PumpMessages();
}

}  // namespace
