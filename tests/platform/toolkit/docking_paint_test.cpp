// The tab paint manager: what its colour words, appearances and flag words
// do to the pixels of a tab strip.
#include <windows.h>

#include "gtest_wine.h"
#include "platform/toolkit/docking_tab_paint_manager.h"
#include "dib_fixture.h"

namespace {

using Tabs = CDockingTabPaintManager;

const COLORREF kStrip = RGB(10, 20, 30);
const COLORREF kFace = RGB(40, 50, 60);
const COLORREF kOutline = RGB(1, 2, 3);
const COLORREF kSeparator = RGB(200, 0, 0);
const COLORREF kHot = RGB(0, 200, 0);
const COLORREF kFront = RGB(0, 0, 200);
const COLORREF kEdge = RGB(90, 90, 0);
const COLORREF kAccent = RGB(250, 250, 0);

// Distinct colours in every word the drawing reads.
void Colour(Tabs& tabs)
{
    tabs.SetColor(Tabs::StripFirst, kStrip);
    tabs.SetColor(Tabs::StripLast, kStrip);
    tabs.SetColor(Tabs::FaceFirst, kFace);
    tabs.SetColor(Tabs::FaceLast, kFace);
    tabs.SetColor(Tabs::Outline, kOutline);
    tabs.SetColor(Tabs::Separator, kSeparator);
    tabs.SetColor(Tabs::FaceHot, kHot);
    tabs.SetColor(Tabs::FaceFront, kFront);
    tabs.SetColor(Tabs::PaneEdge, kEdge);
    tabs.SetColor(Tabs::Accent, kAccent);
}

struct Drawn {
    std::vector<CRect> tabs;
};

// Three tabs on a 300 x 24 strip, the first in front and the second under
// the mouse.
Drawn Draw(Tabs& tabs, DibFixture& dib)
{
    const std::vector<CString> titles = {"Фото", "Настройка", "Обзор"};
    CRect strip(0, 0, 300, 24);
    tabs.DrawTabs(&dib.dc, strip, titles, 0, 1);
    Drawn drawn;
    tabs.LayoutTabs(&dib.dc, strip, titles, drawn.tabs);
    return drawn;
}

TEST(DockingTabPaintManager, TheBandAppearanceUsesItsColourWords)
{
    Tabs tabs;
    tabs.SetColorSet(2);
    tabs.SetAppearance(Tabs::AppearanceBand);
    Colour(tabs);
    tabs.SetFlag(Tabs::FlagHotTracking, 1);
    DibFixture dib(300, 24);
    Drawn d = Draw(tabs, dib);
    ASSERT_EQ(d.tabs.size(), 3u);
    const CRect front = d.tabs[0], hot = d.tabs[1], back = d.tabs[2];
    // The front tab joins the panes: its face covers the strip's edge line.
    EXPECT_EQ(dib.At(front.left + 2, 0), kFront);
    EXPECT_EQ(dib.At(front.left + 2, front.bottom - 3), kAccent);
    EXPECT_EQ(dib.At(front.left, 5), kOutline);
    EXPECT_EQ(dib.At(hot.left + 2, 3), kHot);
    EXPECT_EQ(dib.At(back.left + 2, 3), kFace);
    EXPECT_EQ(dib.At(back.right - 1, 5), kOutline);
    EXPECT_EQ(dib.At(back.right + 5, 0), kEdge);
    EXPECT_EQ(dib.At(back.right + 5, 10), kStrip);
    // Every tab sits on the strip, left to right.
    EXPECT_LT(front.right, back.left);
    EXPECT_EQ(d.tabs[0].right, d.tabs[1].left);
}

TEST(DockingTabPaintManager, FlagWordsAndTheFlatAppearance)
{
    Tabs tabs;
    tabs.SetAppearance(Tabs::AppearanceFlat);
    Colour(tabs);
    DibFixture dib(300, 24);
    Drawn d = Draw(tabs, dib);
    // Without hot tracking the tab under the mouse looks like the others;
    // flat tabs have no outline, and a line parts the two back tabs.
    EXPECT_EQ(dib.At(d.tabs[1].left + 2, 3), kFace);
    EXPECT_EQ(dib.At(d.tabs[2].left + 2, 5), kFace);
    EXPECT_EQ(dib.At(d.tabs[1].right - 1, 6), kSeparator);
    EXPECT_EQ(dib.At(d.tabs[0].left + 2, d.tabs[0].bottom - 3), kFront);  // no accent

    // Even widths share the strip; a fixed height and the strip above.
    tabs.SetFlag(Tabs::FlagEvenWidths, 1);
    tabs.SetFlag(Tabs::FlagHeight, 30);
    tabs.SetFlag(Tabs::FlagPlace, 1);
    DibFixture again(300, 24);
    d = Draw(tabs, again);
    EXPECT_EQ(d.tabs[0].Width(), d.tabs[2].Width());
    CRect strip, panes;
    tabs.SplitClient(CRect(0, 0, 200, 400), strip, panes);
    EXPECT_EQ(strip, CRect(0, 0, 200, 30));
    EXPECT_EQ(panes, CRect(0, 30, 200, 400));
    // Numbers out of range change nothing.
    tabs.SetAppearance(9);
    tabs.SetColorSet(7);
    EXPECT_EQ(tabs.GetAppearance(), int(Tabs::AppearanceFlat));
    EXPECT_EQ(tabs.GetColor(Tabs::Accent), kAccent);
}

}  // namespace
