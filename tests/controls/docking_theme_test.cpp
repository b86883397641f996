// The docking-pane theme: its colours, caption metric and tab settings, and
// each drawing hook painted on a DIB with its pixels checked.
#include <windows.h>

#include <algorithm>
#include <map>

#include "controls/Drawing.h"
#include "controls/DockingPaneTheme.h"
#include "dib_fixture.h"
#include "gtest_wine.h"
#include "platform/toolkit/color_manager.h"
#include "platform/toolkit/docking_floating_frame.h"
#include "platform/toolkit/docking_pane.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGlyph = RGB(204, 206, 210);
const COLORREF kLight = RGB(132, 137, 150);
const COLORREF kDark = RGB(80, 85, 100);
const COLORREF kNearBlack = RGB(19, 20, 23);

TEST(DockingPaneTheme, ColoursItSetsAndThoseItLeavesToTheToolkit)
{
    // Colour indices the theme overrides, with their expected values. Every index in the loop
    // below that is not in this map must still equal the toolkit's own colour.
    const std::map<int, COLORREF> set = {
        {30, RGB(158, 190, 245)}, {31, RGB(85, 152, 233)},  {32, RGB(0, 0, 128)},
        {37, RGB(0, 0, 128)},     {50, RGB(0, 0, 128)},     {33, RGB(124, 191, 255)},
        {36, RGB(124, 191, 255)}, {38, RGB(39, 65, 118)},   {39, kNearBlack},
        {43, kNearBlack},         {40, kGlyph},             {41, kDark},
        {44, kWhite},             {47, RGB(0, 0, 0)},       {51, RGB(74, 78, 91)},
        {55, RGB(0, 53, 145)},
    };
    CDockingPaneTheme theme;
    for (int i = 0; i < kToolkitColorCount; ++i) {
        auto it = set.find(i);
        EXPECT_EQ(theme.GetColor(i), it != set.end() ? it->second : GetToolkitColor(i)) << i;
    }
    EXPECT_EQ(theme.GetCaptionLight(), kLight);
    EXPECT_EQ(theme.GetCaptionDark(), kDark);
}

TEST(DockingPaneTheme, CaptionMetricIsTheSpaceHeightPlusTwoAndAtLeastTwenty)
{
    CDockingPaneTheme theme;
    HDC screen = GetDC(nullptr);
    // The caption font is selected into the screen DC only to measure one space. The old font is
    // put back before the DC is released.
    HGDIOBJ old = SelectObject(screen, theme.GetCaptionFont()->GetSafeHandle());
    SIZE space = {};
    GetTextExtentPoint32A(screen, " ", 1, &space);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // The metric is the space height plus 2, with a floor of 20. A space 16 high gives 18, raised
    // to 20; one 20 high would give 22.
    EXPECT_EQ(theme.GetCaptionMetric(), std::max(int(space.cy) + 2, 20));
    // The system caption font here is small: the floor decides.
    EXPECT_LT(space.cy, 18);
    EXPECT_EQ(theme.GetCaptionMetric(), 20);
}

TEST(DockingPaneTheme, BothTabPaintManagersGetTheDarkBandLook)
{
    CDockingPaneTheme theme;
    // A plain tab manager on colour set 2 supplies the expected value of every colour word the
    // theme does not override.
    CDockingTabPaintManager reference;
    reference.SetColorSet(2);
    const std::map<int, COLORREF> words = {
        {2, RGB(97, 104, 121)},  {3, RGB(97, 104, 121)}, {4, RGB(97, 104, 121)},
        {5, RGB(97, 104, 121)},  {6, kNearBlack},        {9, RGB(124, 191, 255)},
        {20, RGB(124, 191, 255)}, {10, kLight},
    };
    for (CDockingTabPaintManager* tabs :
         {theme.GetTabPaintManager(), theme.GetFloatingTabPaintManager()}) {
        EXPECT_EQ(tabs->GetColorSet(), 2);
        EXPECT_EQ(tabs->GetAppearance(), 4);
        for (int w = 0; w < CDockingTabPaintManager::ColorWords; ++w) {
            auto it = words.find(w);
            EXPECT_EQ(tabs->GetColor(w), it != words.end() ? it->second : reference.GetColor(w)) << w;
        }
        EXPECT_EQ(tabs->GetFlag(7), 1);
    }
}

// The gradient row at offset y of a band of the given height, as the
// drawing helpers make it.
COLORREF GradientRow(COLORREF from, COLORREF to, int y, int height)
{
    // Row y gets weight 1 − y/height on the first colour. So y 0 is exactly from, and the last
    // row, y = height − 1, stops one step short of to.
    return BlendColors(from, to, 1.0f - float(y) / float(height));
}

TEST(DockingPaneTheme, PaneCaptionBandButtonAndTitle)
{
    CDockingPaneTheme theme;
    // With the 20-pixel metric checked above, the pane caption band is 23 rows high.
    const int band = theme.GetCaptionMetric() + 3;  // 23
    CDockingPane pane(nullptr, 253, "Фото");
    DibFixture dib(200, 40);
    theme.DrawPaneCaption(&dib.dc, &pane, CRect(0, 0, 200, 40));

    // The band's first row and its cut corners share one flat colour; the gradient starts at row
    // 1.
    EXPECT_EQ(dib.At(100, 0), RGB(126, 135, 147));       // the band's first row
    EXPECT_EQ(dib.At(0, 1), RGB(126, 135, 147));         // a cut corner
    EXPECT_EQ(dib.At(199, band - 1), RGB(126, 135, 147));
    EXPECT_EQ(dib.At(1, 1), RGB(122, 127, 138));
    // The gradient spans rows 1 to band − 1, so it is band − 1 rows high. With band 23, row 22 is
    // offset 21 of 22.
    EXPECT_EQ(dib.At(1, band - 1),
              GradientRow(RGB(122, 127, 138), RGB(74, 84, 98), band - 2, band - 1));
    EXPECT_EQ(dib.At(100, band), kWhite);  // nothing below the band

    // The close button: 16 pixels ending 4 inside the right edge.
    const CRect button = pane.GetCaptionButtons()[0].m_rect;
    // The button's right edge, 196, is 200 − 4; it is 16 wide and takes the band's full height.
    EXPECT_EQ(button, CRect(180, 0, 196, band));
    // For (180,0)-(196,23) the centre is (188,11). The points below lie on the two strokes of the
    // close cross.
    const CPoint c = button.CenterPoint();
    for (CPoint p : {CPoint(c.x - 4, c.y - 3), CPoint(c.x - 3, c.y - 3), CPoint(c.x, c.y + 1),
                     CPoint(c.x - 4, c.y + 3), CPoint(c.x + 3, c.y - 3)})
        EXPECT_EQ(dib.At(p.x, p.y), kGlyph) << p.x << "," << p.y;
    // Line ends are not drawn.
    EXPECT_NE(dib.At(c.x + 4, c.y + 4), kGlyph);

    // The title in white between x 14 and the button row less 2.
    int white = 0, outside = 0;
    // White pixels are counted separately inside x 14 to 177 (the button's left edge, 180, less 2)
    // and everywhere else in the band. Title text must appear only in the first range.
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < 200; ++x)
            if (dib.At(x, y) == kWhite)
                (x >= 14 && x < 178 ? white : outside)++;
    EXPECT_GT(white, 10);
    EXPECT_EQ(outside, 0);

    // No title, no white.
    CDockingPane untitled(nullptr, 259, "");
    DibFixture bare(200, 40);
    theme.DrawPaneCaption(&bare.dc, &untitled, CRect(0, 0, 200, 40));
    int count = 0;
    for (int x = 14; x < 178; ++x)
        for (int y = 0; y < band; ++y)
            count += bare.At(x, y) == kWhite;
    EXPECT_EQ(count, 0);
}

TEST(DockingPaneTheme, FloatingFrameRingsAndCaption)
{
    CDockingPaneTheme theme;
    CDockingFloatingFrame frame(nullptr, nullptr);
    DibFixture dib(300, 200);
    theme.DrawFloatingFrame(&dib.dc, &frame, CRect(0, 0, 300, 200));
    // The eight ring colours from the outside in, expected to be the same at the middle of each of
    // the four edges.
    const COLORREF rings[] = {kNearBlack, kDark, kDark, kDark, kNearBlack, kDark, kLight, kLight};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(dib.At(i, 100), rings[i]) << i;          // left
        EXPECT_EQ(dib.At(299 - i, 100), rings[i]) << i;    // right
        EXPECT_EQ(dib.At(150, 199 - i), rings[i]) << i;    // bottom
        EXPECT_EQ(dib.At(150, i), rings[i]) << i;          // top
    }
    // The floating caption band is one row shorter than the pane band and starts at y 8, just
    // inside the eight rings.
    const int band = theme.GetCaptionMetric() + 2;
    EXPECT_EQ(dib.At(20, 8), kLight);
    // Here the gradient spans the whole band, so its last row is offset band − 1 of band.
    EXPECT_EQ(dib.At(20, 8 + band - 1), GradientRow(kLight, kDark, band - 1, band));
    EXPECT_EQ(dib.At(20, 8 + band), kWhite);  // the client area is left alone
    // The close button 5 inside the band's right edge; an untitled window
    // shows no text.
    const CRect button = frame.GetCaptionButtons()[0].m_rect;
    // 292 is the 300-pixel width less the eight rings. The button ends 5 inside that and is 16
    // wide.
    EXPECT_EQ(button.right, 292 - 5);
    EXPECT_EQ(button.Width(), 16);
    const CPoint c = button.CenterPoint();
    EXPECT_EQ(dib.At(c.x - 4, c.y - 3), kGlyph);
    int white = 0;
    for (int x = 23; x < button.left - 2; ++x)
        for (int y = 8; y < 8 + band; ++y)
            white += dib.At(x, y) == kWhite;
    EXPECT_EQ(white, 0);
}

TEST(DockingPaneTheme, ButtonGlyphsTakeTheirColourFromTheButtonState)
{
    CDockingPaneTheme theme;
    // Hot, pressed or both give white; no state, or pinned alone, keeps the plain glyph colour.
    const struct {
        DWORD state;
        COLORREF colour;
    } cases[] = {
        {0, kGlyph},
        {CDockingCaptionButton::StateHot, kWhite},
        {CDockingCaptionButton::StatePressed, kWhite},
        {CDockingCaptionButton::StateHot | CDockingCaptionButton::StatePressed, kWhite},
        {CDockingCaptionButton::StatePinned, kGlyph},
    };
    for (const auto& c : cases) {
        CDockingCaptionButton close(ID_DOCKINGPANE_CLOSE);
        close.SetState(c.state);
        close.m_rect = CRect(0, 0, 16, 20);
        EXPECT_EQ(theme.GetButtonGlyphColor(nullptr, &close), c.colour) << c.state;
        DibFixture dib(16, 20);
        theme.DrawCaptionButton(&dib.dc, &close);
        // For the 16×20 rectangle the centre is (8,10). These are the same stroke offsets used for
        // the pane caption's close button.
        EXPECT_EQ(dib.At(8 - 4, 10 - 3), c.colour) << c.state;
        EXPECT_EQ(dib.At(8 + 3, 10 - 3), c.colour) << c.state;
    }
    // The pin glyph, pinned and not, differ and use the glyph colour.
    auto pin = [&](DWORD state, DibFixture& dib) {
        CDockingCaptionButton button(ID_DOCKINGPANE_AUTOHIDE);
        button.SetState(state);
        button.m_rect = CRect(0, 0, 16, 20);
        theme.DrawCaptionButton(&dib.dc, &button);
    };
    DibFixture pinned(16, 20), lying(16, 20);
    pin(CDockingCaptionButton::StatePinned, pinned);
    pin(0, lying);
    // drawn counts glyph-coloured pixels in the pinned drawing; differ counts pixels where the two
    // drawings disagree.
    int drawn = 0, differ = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 16; ++x) {
            drawn += pinned.At(x, y) == kGlyph;
            differ += pinned.At(x, y) != lying.At(x, y);
        }
    EXPECT_GT(drawn, 10);
    EXPECT_GT(differ, 10);
}

}  // namespace
