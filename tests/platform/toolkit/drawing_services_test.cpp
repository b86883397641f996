// The toolkit's drawing services: the colour manager's table, a paint
// manager's default colour table, gradients, the buffered DC and the
// selection guards.
#include <windows.h>

#include "gtest_wine.h"
#include "platform/toolkit/buffered_dc.h"
#include "platform/toolkit/color_table.h"
#include "platform/toolkit/draw_guards.h"
#include "platform/toolkit/gradient.h"
#include "dib_fixture.h"

namespace {

// Checks the toolkit's drawing helpers against plain GDI and the system colours. The colour
// manager is expected to answer each system colour at its own index, button face and shadow at 51
// and 52, and black for any index outside its table. A colour table starts as a copy of the
// toolkit colours, and Set changes only that copy. Gradients and the buffered DC are painted into
// a DibFixture and read back pixel by pixel. The pen and font guards must put back the DC's
// earlier selections when their scope ends.
TEST(ColorManager, SystemColoursSitAtTheirOwnNumbersAndFaceAndShadowAt51And52)
{
    const CColorManager& colours = CColorManager::Instance();
    for (int i = 1; i <= 27; ++i)
        EXPECT_EQ(colours.GetColor(i), GetSysColor(i)) << "entry " << i;
    EXPECT_EQ(colours.GetColor(51), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(colours.GetColor(52), GetSysColor(COLOR_BTNSHADOW));
    // Outside the table: black, never a read past it.
    EXPECT_EQ(colours.GetColor(-1), RGB(0, 0, 0));
    EXPECT_EQ(colours.GetColor(57), RGB(0, 0, 0));
}

TEST(ColorTable, StartsFromTheManagerAndChangesOnlyItsOwnCopy)
{
    // A fresh table should equal GetToolkitColor at every index below kToolkitColorCount.
    CColorTable table;
    for (int i = 0; i < kToolkitColorCount; ++i)
        EXPECT_EQ(table.Get(i), GetToolkitColor(i)) << "entry " << i;
    table.Set(15, RGB(1, 2, 3));
    table.Set(57, RGB(9, 9, 9));  // ignored
    EXPECT_EQ(table.Get(15), RGB(1, 2, 3));
    // The shared colour 15 is still the system's, so Set wrote only into this table's own copy.
    EXPECT_EQ(GetToolkitColor(15), GetSysColor(15));
    // LoadDefaults takes entry 15 back to the system colour, undoing the Set above.
    table.LoadDefaults();
    EXPECT_EQ(table.Get(15), GetSysColor(15));
}

TEST(Gradient, RunsFromTheFirstColourToTheSecondAcrossTheRect)
{
    DibFixture dib(40, 20);
    // The top band is read along x at row 5, so TRUE should vary the colour from left to right;
    // the bottom band has equal ends and should come out flat.
    FillGradient(&dib.dc, CRect(0, 0, 40, 10), RGB(0, 0, 0), RGB(200, 100, 40), TRUE);
    FillGradient(&dib.dc, CRect(0, 10, 40, 20), RGB(10, 20, 30), RGB(10, 20, 30), FALSE);
    EXPECT_EQ(dib.At(0, 5), RGB(0, 0, 0));
    COLORREF end = dib.At(39, 5);
    // Column 39 of 40 need not reach the end colour exactly, hence the margins of 6 on red 200 and
    // 4 on green 100.
    EXPECT_NEAR(GetRValue(end), 200, 6);
    EXPECT_NEAR(GetGValue(end), 100, 4);
    COLORREF middle = dib.At(20, 5);
    // Column 20 is about half way across, so red should be near 200 / 2 = 100.
    EXPECT_NEAR(GetRValue(middle), 100, 8);
    EXPECT_EQ(dib.At(0, 15), RGB(10, 20, 30));
    EXPECT_EQ(dib.At(39, 19), RGB(10, 20, 30));
    // An empty rect paints nothing.
    FillGradient(&dib.dc, CRect(5, 5, 5, 15), RGB(255, 0, 0), RGB(0, 0, 255), TRUE);
    // The rect is zero wide (left 5, right 5), so (5, 12) must keep the bottom band's colour.
    EXPECT_EQ(dib.At(5, 12), RGB(10, 20, 30));
}

TEST(BufferedDC, PaintsOffScreenAndCopiesOnRelease)
{
    DibFixture dib(30, 30);
    {
        // The buffer covers only 10..20 on both axes, and the fills below use the target's
        // coordinates.
        CBufferedDC buffer(&dib.dc, CRect(10, 10, 20, 20));
        buffer.FillSolidRect(10, 10, 10, 10, RGB(0, 128, 0));
        buffer.FillSolidRect(12, 12, 2, 2, RGB(255, 0, 0));
        EXPECT_EQ(dib.At(12, 12), RGB(255, 255, 255));  // nothing on the target yet
    }
    // Leaving the scope destroys the buffer, which is when its pixels reach the target.
    EXPECT_EQ(dib.At(12, 12), RGB(255, 0, 0));
    EXPECT_EQ(dib.At(19, 19), RGB(0, 128, 0));
    EXPECT_EQ(dib.At(9, 9), RGB(255, 255, 255));  // outside the rect: untouched
    EXPECT_EQ(dib.At(20, 20), RGB(255, 255, 255));
}

TEST(DrawGuards, SelectForTheirScopeAndPutThePreviousObjectsBack)
{
    DibFixture dib(20, 20);
    HDC hdc = dib.dc.GetSafeHdc();
    HGDIOBJ penBefore = GetCurrentObject(hdc, OBJ_PEN);
    HGDIOBJ fontBefore = GetCurrentObject(hdc, OBJ_FONT);
    HFONT font = HFONT(GetStockObject(ANSI_VAR_FONT));
    {
        // Both guards select in their constructors and are destroyed in reverse order when the
        // scope ends.
        CPenSelection pen(&dib.dc, RGB(0, 0, 255));
        CFontSelection fontSelection(&dib.dc, font);
        EXPECT_EQ(GetCurrentObject(hdc, OBJ_FONT), font);
        MoveToEx(hdc, 0, 3, nullptr);
        LineTo(hdc, 20, 3);
    }
    // The line at y = 3 is blue, which shows the guard's pen was the one in use.
    EXPECT_EQ(dib.At(10, 3), RGB(0, 0, 255));
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_PEN), penBefore);
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_FONT), fontBefore);
}

}  // namespace
