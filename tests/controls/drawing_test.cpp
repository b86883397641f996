// The off-screen DC and the drawing helpers, drawn into a DIB section and
// checked pixel by pixel.
#include <windows.h>

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"
#include "controls/MemoryDC.h"
#include "dib_fixture.h"
#include "gtest_wine.h"
#include "platform/framework/wnd.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

// Counts pixels exactly equal to colour in the width × height area from the origin. Callers pass
// the fixture's own size.
int CountColour(const DibFixture& dib, int width, int height, COLORREF colour)
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += dib.At(x, y) == colour;
    return n;
}

TEST(MemoryDC, DrawsOffScreenInTargetCoordinatesAndCopiesOnDestruction)
{
    DibFixture dib(40, 30);
    {
        CRect area(10, 5, 30, 25);
        // Drawing happens off screen for the area, in the target's coordinates. The copy to the
        // target happens only when mem leaves this scope.
        CMemoryDC mem(&dib.dc, &area);
        mem.FillSolidRect(&area, kRed);
        // Coordinates are the target's: (12,7) lands at (12,7), not shifted by the area's corner
        // (10,5).
        mem.FillSolidRect(12, 7, 2, 2, ColourPanel);
        EXPECT_EQ(dib.At(15, 15), kWhite);  // nothing reaches the target yet
    }
    EXPECT_EQ(dib.At(10, 5), kRed);
    EXPECT_EQ(dib.At(29, 24), kRed);
    EXPECT_EQ(dib.At(12, 7), ColourPanel);
    EXPECT_EQ(dib.At(9, 5), kWhite);   // outside the rectangle untouched
    EXPECT_EQ(dib.At(30, 24), kWhite);
}

TEST(MemoryDC, CoversTheTargetsClipBoxWithoutARectangle)
{
    DibFixture dib(20, 20);
    // With no rectangle given, the memory DC takes the target's clip box, here (5,5)-(15,15). A
    // fill of all 20×20 pixels therefore changes only that box once copied back.
    dib.dc.IntersectClipRect(5, 5, 15, 15);
    {
        CMemoryDC mem(&dib.dc);
        EXPECT_EQ(mem.GetRect(), CRect(5, 5, 15, 15));
        mem.FillSolidRect(0, 0, 20, 20, kRed);
    }
    EXPECT_EQ(dib.At(5, 5), kRed);
    EXPECT_EQ(dib.At(4, 4), kWhite);
}

TEST(MemoryDC, OnAPrinterDrawsStraightThroughAndCopiesNothing)
{
    DibFixture dib(20, 20);
    // Marking the DC as printing makes CMemoryDC hand out the target's own handle, so there is no
    // separate bitmap to copy.
    dib.dc.m_bPrinting = TRUE;
    {
        CRect area(0, 0, 20, 20);
        CMemoryDC mem(&dib.dc, &area);
        EXPECT_EQ(mem.GetSafeHdc(), dib.dc.GetSafeHdc());
        mem.FillSolidRect(2, 2, 3, 3, kRed);
        EXPECT_EQ(dib.At(3, 3), kRed);  // already there
    }
    // The borrowed handle is still alive and usable.
    EXPECT_EQ(GetObjectType(dib.dc.GetSafeHdc()), DWORD(OBJ_MEMDC));
    dib.dc.m_bPrinting = FALSE;
}

TEST(Drawing, BlendColorsWeighsTheFirstColourByT)
{
    EXPECT_EQ(BlendColors(RGB(10, 20, 30), RGB(200, 100, 0), 1.0f), RGB(10, 20, 30));
    EXPECT_EQ(BlendColors(RGB(10, 20, 30), RGB(200, 100, 0), 0.0f), RGB(200, 100, 0));
    // Channels are truncated, not rounded: 255 × 0.5 = 127.5 gives 127, and 101 × 0.5 = 50.5 gives
    // 50.
    EXPECT_EQ(BlendColors(RGB(0, 0, 0), RGB(255, 255, 101), 0.5f), RGB(127, 127, 50));
    // Values beyond the channel are limited, not wrapped.
    EXPECT_EQ(BlendColors(RGB(255, 255, 255), RGB(255, 255, 255), 1.5f), RGB(255, 255, 255));
}

TEST(Drawing, VerticalGradientRowsRunFromTheFirstColourToOneStepShortOfTheLast)
{
    DibFixture dib(10, 12);
    // Row offset k from the top gets weight 1 − k/10 on the first colour. Row 6 is 0.5 and the
    // last row, 10, is 0.1, so the second colour itself is never painted.
    CRect r(2, 1, 8, 11);  // 10 rows
    FillRectGradient(&dib.dc, &r, RGB(0, 0, 0), RGB(100, 200, 250), FALSE);
    EXPECT_EQ(dib.At(2, 1), RGB(0, 0, 0));
    EXPECT_EQ(dib.At(7, 1), RGB(0, 0, 0));
    EXPECT_EQ(dib.At(4, 6), BlendColors(RGB(0, 0, 0), RGB(100, 200, 250), 0.5f));
    EXPECT_EQ(dib.At(4, 10), BlendColors(RGB(0, 0, 0), RGB(100, 200, 250), 0.1f));
    EXPECT_EQ(dib.At(4, 11), kWhite);
    EXPECT_EQ(dib.At(8, 5), kWhite);
}

TEST(Drawing, HorizontalGradientDrawsOnlyTheVisiblePart)
{
    DibFixture dib(20, 4);
    // The clip stops drawing at x 5 while the 10-wide rectangle continues. Column 4 is offset 4 of
    // 10, giving weight 0.6.
    dib.dc.IntersectClipRect(0, 0, 5, 4);
    CRect r(0, 0, 10, 4);
    FillRectGradient(&dib.dc, &r, RGB(200, 0, 0), RGB(0, 0, 200), TRUE);
    EXPECT_EQ(dib.At(0, 2), RGB(200, 0, 0));
    EXPECT_EQ(dib.At(4, 2), BlendColors(RGB(200, 0, 0), RGB(0, 0, 200), 0.6f));
    EXPECT_EQ(dib.At(5, 2), kWhite);
}

TEST(Drawing, GradientEdgeCases)
{
    DibFixture dib(10, 10);
    // Equal colours: one solid fill. Null and empty rectangles: nothing.
    CRect r(1, 1, 4, 4);
    FillRectGradient(&dib.dc, &r, kRed, kRed, FALSE);
    EXPECT_EQ(dib.At(3, 3), kRed);
    FillRectGradient(&dib.dc, nullptr, 0, kRed, FALSE);
    CRect empty(6, 6, 6, 9);
    FillRectGradient(&dib.dc, &empty, 0, kRed, TRUE);
    // A zero-width rectangle given straight to PaintGradient divides by 1
    // and draws nothing outside itself.
    PaintGradient(&dib.dc, &empty, 0, kRed, TRUE);
    PaintGradient(&dib.dc, &empty, 0, kRed, FALSE);
    // Only the 3×3 solid fill remains: 100 pixels less its 9.
    EXPECT_EQ(CountColour(dib, 10, 10, kWhite), 100 - 9);
}

TEST(Drawing, ExcludedCornersSurviveALaterFill)
{
    DibFixture dib(12, 12);
    // One pixel is taken out of each corner of (2,2)-(10,8), so the later 8×6 fill of 48 pixels
    // sets only 44.
    ExcludeCorners(&dib.dc, 2, 2, 10, 8);
    dib.dc.FillSolidRect(2, 2, 8, 6, kRed);
    EXPECT_EQ(dib.At(2, 2), kWhite);
    EXPECT_EQ(dib.At(9, 2), kWhite);
    EXPECT_EQ(dib.At(2, 7), kWhite);
    EXPECT_EQ(dib.At(9, 7), kWhite);
    EXPECT_EQ(dib.At(3, 2), kRed);
    EXPECT_EQ(dib.At(2, 3), kRed);
    EXPECT_EQ(CountColour(dib, 12, 12, kRed), 48 - 4);
}

TEST(Drawing, FilledCirclesSetThePixelsInsideTheirDiameter)
{
    struct Case {
        int diameter;
        int pixels;
    };
    // A 4×4 or 5×5 square less its four corners gives 12 or 21 pixels. An 8×8 square less 12
    // corner pixels gives 52.
    for (Case c : {Case{1, 1}, Case{2, 4}, Case{4, 12}, Case{5, 21}, Case{8, 52}}) {
        DibFixture dib(20, 20);
        DrawFilledCircle(&dib.dc, c.diameter, 10, 10, kRed);
        EXPECT_EQ(CountColour(dib, 20, 20, kRed), c.pixels) << "diameter " << c.diameter;
        EXPECT_EQ(dib.At(10, 10), kRed);
    }
    DibFixture dib(20, 20);
    DrawFilledCircle(&dib.dc, 4, 10, 10, kRed);
    // For diameter 4 the square spans x and y 8 to 11 around centre 10.
    EXPECT_EQ(dib.At(8, 8), kWhite);   // corners of the 4×4 square stay out
    EXPECT_EQ(dib.At(11, 11), kWhite);
    EXPECT_EQ(dib.At(9, 8), kRed);
}

TEST(Drawing, ArrowGlyphsPointRightOrLeft)
{
    DibFixture dib(20, 20);
    // Columns of 5, 3 and 1 pixels make 9: x 5 for rows 5 to 9, x 6 for rows 6 to 8, x 7 for row
    // 7.
    CRect r(0, 0, 12, 14);  // x = 5, y = 5
    DrawArrowGlyph(&dib.dc, &r, 1, kRed);
    EXPECT_EQ(CountColour(dib, 20, 20, kRed), 9);
    for (int y = 5; y <= 9; ++y)
        EXPECT_EQ(dib.At(5, y), kRed);
    EXPECT_EQ(dib.At(6, 5), kWhite);
    EXPECT_EQ(dib.At(6, 6), kRed);
    EXPECT_EQ(dib.At(7, 7), kRed);
    EXPECT_EQ(dib.At(7, 6), kWhite);

    DibFixture left(20, 20);
    // Direction 0 mirrors the arrow: the 5-pixel column sits at x 6, followed by x 5 and x 4.
    DrawArrowGlyph(&left.dc, &r, 0, kRed);
    EXPECT_EQ(CountColour(left, 20, 20, kRed), 9);
    EXPECT_EQ(left.At(6, 5), kRed);
    EXPECT_EQ(left.At(6, 9), kRed);
    EXPECT_EQ(left.At(5, 6), kRed);
    EXPECT_EQ(left.At(4, 7), kRed);
    EXPECT_EQ(left.At(4, 6), kWhite);
}

TEST(Drawing, PenSelectorDrawsInItsColourAndPutsThePreviousPenBack)
{
    DibFixture dib(10, 10);
    HGDIOBJ before = GetCurrentObject(dib.dc.GetSafeHdc(), OBJ_PEN);
    {
        // Selects a red pen on the raw handle. The destructor at the end of the block selects the
        // previous pen back.
        CPenSelector pen(dib.dc.GetSafeHdc(), kRed);
        dib.dc.MoveTo(0, 5);
        dib.dc.LineTo(10, 5);
    }
    // The line to x 10 ends at pixel 9, because the end point is excluded.
    EXPECT_EQ(dib.At(9, 5), kRed);
    EXPECT_EQ(GetCurrentObject(dib.dc.GetSafeHdc(), OBJ_PEN), before);
}

TEST(Drawing, IsWindowValidNeedsALiveWindow)
{
    EXPECT_FALSE(IsWindowValid(nullptr));
    CWnd none;
    EXPECT_FALSE(IsWindowValid(&none));
    CWnd desktop;
    desktop.m_hWnd = GetDesktopWindow();
    EXPECT_TRUE(IsWindowValid(&desktop));
    desktop.m_hWnd = nullptr;
}

}  // namespace
