// The skinned scroll bar's geometry and picture apart from its window, with
// the system metrics given as numbers (Wine's differ from other systems').
#include <windows.h>

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"
#include "controls/ScrollBarLayout.h"
#include "dib_fixture.h"
#include "gtest_wine.h"

namespace {

SCROLLINFO Info(int min, int max, UINT page, int pos)
{
    SCROLLINFO info = {sizeof info, SIF_ALL};
    info.nMin = min;
    info.nMax = max;
    info.nPage = page;
    info.nPos = pos;
    return info;
}

ScrollBarLayout Layout(const RECT& rect, BOOL vertical, const SCROLLINFO& info, int metric)
{
    ScrollBarLayout layout{};
    layout.Compute(rect, vertical, info, metric);
    return layout;
}

TEST(ScrollBarLayout, ArrowsThumbAndTravelFromTheMetrics)
{
    struct Case {
        const char* what;
        RECT rect;
        BOOL vertical;
        SCROLLINFO info;
        int metric;
        int firstArrowEnd, secondArrowStart, thumbLength, travel, thumbStart;
    };
    const Case cases[] = {
        // A 13-pixel-thick bar keeps 17-pixel arrows from a 17-pixel metric.
        {"top", {0, 0, 13, 200}, TRUE, Info(0, 99, 10, 0), 17, 17, 183, 17, 149, 17},
        {"bottom", {0, 0, 13, 200}, TRUE, Info(0, 99, 10, 90), 17, 17, 183, 17, 149, 166},
        // MulDiv rounds: 45 x 149 / 90 = 74.5 gives 75.
        {"middle", {0, 0, 13, 200}, TRUE, Info(-50, 49, 10, -5), 17, 17, 183, 17, 149, 92},
        // The page's share of the track, never below the metric.
        {"big page", {0, 0, 300, 13}, FALSE, Info(0, 99, 50, 0), 16, 16, 284, 134, 134, 16},
        // No page: twice the metric.
        {"no page", {0, 0, 13, 200}, TRUE, Info(0, 99, 0, 0), 17, 17, 183, 34, 132, 17},
        // The range fits in one page: the thumb sits one pixel before the track.
        {"fits", {0, 0, 13, 200}, TRUE, Info(0, 9, 10, 0), 17, 17, 183, 166, 0, 16},
        // Shorter than two arrows: each arrow gets half the bar.
        {"short", {5, 0, 25, 13}, FALSE, Info(0, 99, 10, 0), 17, 15, 15, 17, -17, 15},
    };
    for (const Case& c : cases) {
        const ScrollBarLayout l = Layout(c.rect, c.vertical, c.info, c.metric);
        EXPECT_EQ(l.firstArrowEnd, c.firstArrowEnd) << c.what;
        EXPECT_EQ(l.secondArrowStart, c.secondArrowStart) << c.what;
        EXPECT_EQ(l.thumbLength, c.thumbLength) << c.what;
        EXPECT_EQ(l.travel, c.travel) << c.what;
        EXPECT_EQ(l.thumbStart, c.thumbStart) << c.what;
        EXPECT_EQ(l.thumbEnd, c.thumbStart + c.thumbLength) << c.what;
        EXPECT_EQ(l.trackStart, c.firstArrowEnd) << c.what;
    }
    EXPECT_FALSE(Layout({5, 0, 25, 13}, FALSE, Info(0, 99, 10, 0), 17).ThumbCanMove());
    EXPECT_TRUE(Layout({0, 0, 13, 200}, TRUE, Info(0, 99, 10, 0), 17).ThumbCanMove());
}

TEST(ScrollBarLayout, HitTestFindsEachPart)
{
    // Thumb from 92 to 109 on a vertical bar.
    const ScrollBarLayout l = Layout({0, 0, 13, 200}, TRUE, Info(-50, 49, 10, -5), 17);
    struct Case {
        POINT point;
        int part;
    } const cases[] = {
        {{6, 0}, ScrollPartFirstArrow},   {{6, 16}, ScrollPartFirstArrow},
        {{6, 17}, ScrollPartPageBefore},  {{6, 91}, ScrollPartPageBefore},
        {{6, 92}, ScrollPartThumb},       {{12, 108}, ScrollPartThumb},
        {{6, 109}, ScrollPartPageAfter},  {{6, 182}, ScrollPartPageAfter},
        {{6, 183}, ScrollPartSecondArrow}, {{6, 199}, ScrollPartSecondArrow},
        {{13, 100}, ScrollPartNone},      {{6, 200}, ScrollPartNone},
        {{-1, -1}, ScrollPartNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.HitTest(c.point), c.part) << c.point.x << "," << c.point.y;
}

TEST(ScrollBarLayout, PixelToPositionCoversTheWholeRange)
{
    // Track 17..166 (travel 149) for positions 0..90, rounded by MulDiv.
    const ScrollBarLayout l = Layout({0, 0, 13, 200}, TRUE, Info(0, 99, 10, 0), 17);
    const int cases[][2] = {{0, 0}, {16, 0}, {17, 0}, {18, 1}, {91, 45}, {165, 89},
                            {166, 90}, {400, 90}};
    for (const auto& c : cases)
        EXPECT_EQ(l.PosFromPixel(c[0]), c[1]) << c[0];
    // Without a page the last position is the maximum.
    const ScrollBarLayout noPage = Layout({0, 0, 13, 200}, TRUE, Info(10, 20, 0, 10), 17);
    EXPECT_EQ(noPage.PosFromPixel(1000), 20);
    EXPECT_EQ(noPage.PosFromPixel(-5), 10);
}

TEST(ScrollBarLayout, SnapRectReachesTwoThumbsAlongAndEightWidthsAcross)
{
    const ScrollBarLayout v = Layout({0, 0, 13, 200}, TRUE, Info(0, 99, 10, 0), 17);
    EXPECT_EQ(v.SnapRect(13), CRect(-104, -26, 117, 226));
    const ScrollBarLayout h = Layout({0, 187, 300, 200}, FALSE, Info(0, 99, 10, 0), 17);
    EXPECT_EQ(h.SnapRect(10), CRect(-20, 83, 320, 304));
}

// The picture of a 13 x 200 vertical bar on a DIB.
class ScrollBarPaintTest : public ::testing::Test {
protected:
    void Paint(const SCROLLINFO& info, BOOL enabled, int pressed, BOOL dragging)
    {
        layout = Layout({0, 0, 13, 200}, TRUE, info, 17);
        PaintScrollBar(&dib.dc, layout, enabled, pressed, dragging);
    }
    // Glyph pixels: darker than every fill inside an arrow.
    int Dark(int top, int bottom)
    {
        int n = 0;
        for (int y = top + 2; y < bottom - 2; ++y)
            for (int x = 2; x < 11; ++x)
                n += GetRValue(dib.At(x, y)) < 110;
        return n;
    }
    int Count(int top, int bottom, COLORREF colour)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 13; ++x)
                n += dib.At(x, y) == colour;
        return n;
    }

    DibFixture dib{13, 200};
    ScrollBarLayout layout{};
};

TEST_F(ScrollBarPaintTest, ThumbArrowsAndFrameInTheSkinColours)
{
    Paint(Info(0, 99, 10, 0), TRUE, ScrollPartNone, FALSE);  // thumb 17..34
    EXPECT_EQ(dib.At(0, 0), ColourControlFrame);
    EXPECT_EQ(dib.At(12, 199), ColourControlFrame);
    EXPECT_EQ(dib.At(1, 1), RGB(156, 158, 173));  // the arrow's inner frame
    // The arrow's gradient runs across the bar.
    EXPECT_EQ(dib.At(2, 3), BlendColors(RGB(173, 182, 189), RGB(140, 150, 156), 1 - 2 / 13.0f));
    // The Marlett glyphs in their enabled colour: at font height 9 a small
    // triangle of a few pixels (a fallback font would draw the digits).
    for (int top : {0, 183}) {
        EXPECT_GE(Dark(top, top + 17), 2) << top;
        EXPECT_LE(Dark(top, top + 17), 8) << top;
    }
    EXPECT_GT(Count(0, 17, RGB(64, 64, 64)), 0);
    EXPECT_GT(Count(183, 200, RGB(64, 64, 64)), 0);
    // Thumb: frame, light top-left inner edge, accent fill, corners, grip.
    EXPECT_EQ(dib.At(6, 17), ColourControlFrame);
    EXPECT_EQ(dib.At(1, 18), RGB(115, 125, 140));
    EXPECT_EQ(dib.At(11, 32), RGB(115, 125, 140));
    EXPECT_EQ(dib.At(3, 18), ColourDroppedButton);
    EXPECT_EQ(dib.At(6, 32), ColourAccent);
    EXPECT_EQ(dib.At(3, 21), ColourAccent);
    const int cy = (17 + 34) / 2;
    for (int dy = -5; dy <= 5; dy += 2) {
        EXPECT_EQ(dib.At(4, cy + dy), ColourSurround) << dy;
        EXPECT_EQ(dib.At(8, cy + dy), ColourSurround) << dy;
        EXPECT_EQ(dib.At(6, cy + dy), ColourAccent) << dy;
    }
    EXPECT_EQ(Count(0, 200, ColourSurround), 12);
    // The trough's gradient runs across the bar: the same colour down a column.
    EXPECT_EQ(dib.At(5, 60), dib.At(5, 150));
    EXPECT_NE(dib.At(2, 60), dib.At(10, 60));
}

TEST_F(ScrollBarPaintTest, PressedPageAreasAndTheDraggedThumb)
{
    Paint(Info(0, 99, 10, 45), TRUE, ScrollPartPageBefore, FALSE);
    EXPECT_EQ(dib.At(6, 40), ColourDroppedButton);
    EXPECT_NE(dib.At(6, 150), ColourDroppedButton);
    Paint(Info(0, 99, 10, 45), TRUE, ScrollPartPageAfter, FALSE);
    EXPECT_NE(dib.At(6, 40), ColourDroppedButton);
    EXPECT_EQ(dib.At(6, 150), ColourDroppedButton);
    // Dragged: the thumb is filled with the pressed colour, pages are not.
    Paint(Info(0, 99, 10, 45), TRUE, ScrollPartThumb, TRUE);
    const int middle = (layout.thumbStart + layout.thumbEnd) / 2;
    EXPECT_EQ(dib.At(6, middle + 2), ColourDroppedButton);
    EXPECT_NE(dib.At(6, 40), ColourDroppedButton);
}

TEST_F(ScrollBarPaintTest, DisabledOrFittingBarsShowNoThumb)
{
    for (BOOL enabled : {FALSE, TRUE}) {
        // Disabled window, or a range within one page.
        Paint(enabled ? Info(0, 9, 10, 0) : Info(0, 99, 10, 0), enabled, ScrollPartNone, FALSE);
        EXPECT_EQ(Count(0, 200, ColourAccent), 0) << enabled;
        EXPECT_EQ(Count(0, 200, RGB(64, 64, 64)), 0) << enabled;
        EXPECT_GE(Dark(0, 17), 2) << enabled;  // the glyph in its dim colour
        EXPECT_LE(Dark(0, 17), 8) << enabled;
        EXPECT_GT(Count(0, 17, RGB(70, 75, 100)), 0) << enabled;
        EXPECT_NE(dib.At(1, 1), RGB(156, 158, 173)) << enabled;   // no inner arrow frame
        EXPECT_EQ(dib.At(0, 16), ColourControlFrame) << enabled;
    }
}

}  // namespace
