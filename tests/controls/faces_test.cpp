// The painting of buttons, combo frames, caption labels and the dialog frame
// into a DIB section. Text pixels depend on the fonts: only their presence
// is checked.
#include <windows.h>

#include "controls/ButtonFace.h"
#include "controls/ColourScheme.h"
#include "controls/ComboFrame.h"
#include "controls/DialogFrame.h"
#include "controls/Drawing.h"
#include "controls/LabelFace.h"
#include "dib_fixture.h"
#include "gtest_wine.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// Whether some pixel of r is close to colour (text is anti-aliased).
bool HasPixelNear(const DibFixture& dib, const CRect& r, COLORREF colour)
{
    // Sums the absolute channel differences and accepts anything under 60, so (40,0,0) counts as
    // near black but (40,30,0) does not. Returns at the first match, and false for an empty
    // rectangle.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF p = dib.At(x, y);
            if (abs(GetRValue(p) - GetRValue(colour)) + abs(GetGValue(p) - GetGValue(colour)) +
                    abs(GetBValue(p) - GetBValue(colour)) < 60)
                return true;
        }
    return false;
}

TEST(ButtonFace, PushButtonFacesFollowTheFirstStateThatApplies)
{
    // Six state flags, plus the four colours the face should show: gradient top, gradient bottom,
    // outer outline and inner ring.
    struct Case {
        const char* name;
        BOOL disabled, pressed, hover, focused, highlight, accent;
        COLORREF top, bottom, outer, inner;
    };
    // The cases fix the order of precedence: disabled beats pressed and hover, pressed beats
    // hover, and hover beats focused. Pressed and highlight share one look, as do pressed accent
    // and focused accent.
    const Case cases[] = {
        {"disabled", 1, 1, 1, 0, 0, 0, RGB(151, 155, 167), RGB(111, 116, 130), RGB(63, 67, 76), RGB(128, 133, 148)},
        {"pressed accent", 0, 1, 1, 0, 0, 1, RGB(231, 181, 182), RGB(189, 115, 118), ColourButtonOutline, RGB(231, 143, 140)},
        {"pressed", 0, 1, 1, 0, 0, 0, RGB(192, 216, 239), RGB(98, 140, 176), ColourButtonOutline, RGB(140, 188, 230)},
        {"hover accent", 0, 0, 1, 1, 0, 1, RGB(222, 169, 165), RGB(189, 82, 89), ColourButtonOutline, RGB(239, 109, 107)},
        {"hover", 0, 0, 1, 1, 0, 0, RGB(174, 205, 224), RGB(68, 120, 183), ColourButtonOutline, RGB(106, 165, 236)},
        {"focused accent", 0, 0, 0, 1, 0, 1, RGB(231, 181, 182), RGB(189, 115, 118), ColourButtonOutline, RGB(231, 143, 140)},
        {"highlight", 0, 0, 0, 0, 1, 0, RGB(192, 216, 239), RGB(98, 140, 176), ColourButtonOutline, RGB(140, 188, 230)},
        {"plain accent", 0, 0, 0, 0, 0, 1, RGB(205, 207, 213), RGB(125, 129, 139), ColourButtonOutline, RGB(159, 163, 176)},
    };
    for (const Case& c : cases) {
        DibFixture dib(80, 24);
        SkinButtonFace face;
        face.m_disabled = c.disabled;
        face.m_pressed = c.pressed;
        face.m_hover = c.hover;
        face.m_focused = c.focused;
        face.m_highlight = c.highlight;
        face.m_accent = c.accent;
        face.Paint(&dib.dc, CRect(0, 0, 80, 24), "OK", nullptr);
        // The face is R without 3 rows at top and bottom, 18 rows high.
        EXPECT_EQ(dib.At(40, 2), ColourPanel) << c.name;
        EXPECT_EQ(dib.At(40, 3), c.outer) << c.name;
        EXPECT_EQ(dib.At(0, 12), c.outer) << c.name;
        EXPECT_EQ(dib.At(1, 12), c.inner) << c.name;
        EXPECT_EQ(dib.At(40, 19), c.inner) << c.name;
        // Row 5 is offset 2, and row 18 offset 15, of the 18-row gradient counted from row 3.
        EXPECT_EQ(dib.At(4, 5), BlendColors(c.top, c.bottom, 1.0f - 2.0f / 18)) << c.name;
        EXPECT_EQ(dib.At(4, 18), BlendColors(c.top, c.bottom, 1.0f - 15.0f / 18)) << c.name;
        EXPECT_TRUE(HasPixelNear(dib, CRect(20, 5, 60, 19), c.disabled ? RGB(156, 160, 170) : kBlack))
            << c.name;
    }
}

TEST(ButtonFace, BottomBarButtonsSitOnTheSurround)
{
    DibFixture dib(60, 24);
    SkinButtonFace face;
    // A bottom-bar button shows the surround colour above and below its face instead of the panel
    // colour.
    face.m_bottomBar = TRUE;
    face.Paint(&dib.dc, CRect(0, 0, 60, 24), "Да", nullptr);
    EXPECT_EQ(dib.At(30, 1), ColourSurround);
    EXPECT_EQ(dib.At(30, 22), ColourSurround);
}

TEST(ButtonFace, GlyphButtonsShowPlusAndRaisedUnderscore)
{
    for (BOOL hover : {FALSE, TRUE}) {
        for (const char* caption : {"%+", "%-"}) {
            DibFixture dib(20, 20);
            SkinButtonFace face;
            face.m_hover = hover;
            face.Paint(&dib.dc, CRect(0, 0, 20, 20), caption, nullptr);
            // Paint itself sets m_glyphCaption for the "%+" and "%-" captions.
            EXPECT_TRUE(face.m_glyphCaption);
            // Hover raises each fill channel by 20 and turns the glyph from grey to white. The
            // outline at column 0 stays the same.
            const COLORREF fill = hover ? RGB(96, 162, 243) : RGB(76, 142, 223);
            const COLORREF glyph = hover ? kWhite : RGB(200, 200, 200);
            EXPECT_EQ(dib.At(0, 10), RGB(61, 132, 213));
            EXPECT_EQ(dib.At(1, 19), fill);
            EXPECT_TRUE(HasPixelNear(dib, CRect(1, 0, 20, 20), glyph)) << caption;
            // The underscore sits in the upper two thirds, not on the bottom.
            if (caption[1] == '-') {
                // Rows 15 to 19 hold no glyph colour, so the underscore is drawn higher up.
                EXPECT_FALSE(HasPixelNear(dib, CRect(1, 15, 20, 20), glyph));
            }
        }
    }
}

TEST(ButtonFace, CheckBoxesShowTheirStateAndTick)
{
    struct Case {
        const char* name;
        BOOL checked, hover, disabled;
        COLORREF top, bottom, outline, mark;
    };
    // Hover changes the outline to (70,71,72), and a checked box draws its tick in the outline
    // colour. Disabled flattens the box to the panel colour at both gradient ends.
    const Case cases[] = {
        {"plain", 0, 0, 0, RGB(179, 182, 191), RGB(132, 136, 148), ColourButtonOutline, 0},
        {"hover", 0, 1, 0, RGB(204, 207, 216), RGB(157, 161, 173), RGB(70, 71, 72), 0},
        {"checked", 1, 0, 0, RGB(169, 202, 243), RGB(68, 121, 183), ColourButtonOutline, ColourButtonOutline},
        {"checked hover", 1, 1, 0, RGB(209, 242, 255), RGB(108, 160, 223), RGB(70, 71, 72), RGB(70, 71, 72)},
        {"disabled", 1, 1, 1, ColourPanel, ColourPanel, RGB(108, 113, 132), RGB(108, 113, 132)},
    };
    for (const Case& c : cases) {
        DibFixture dib(100, 16);
        SkinButtonFace face;
        face.m_checkBox = TRUE;
        face.m_checked = c.checked;
        face.m_hover = c.hover;
        face.m_disabled = c.disabled;
        face.Paint(&dib.dc, CRect(0, 0, 100, 16), "Флажок", nullptr);
        EXPECT_EQ(dib.At(50, 0), ColourPanel) << c.name;
        EXPECT_EQ(dib.At(0, 2), c.outline) << c.name;   // box at (0, 2), 12 × 12
        EXPECT_EQ(dib.At(11, 13), c.outline) << c.name;
        // Row 4 is offset 2 of the box's 12-row gradient, which starts at row 2.
        EXPECT_EQ(dib.At(6, 4), BlendColors(c.top, c.bottom, 1.0f - 2.0f / 12)) << c.name;
        // Tick pixels (2,3) and (8,1) inside the box's inner corner (1, 3).
        const COLORREF tickAt = dib.At(3, 6);
        if (c.checked) {
            EXPECT_EQ(tickAt, c.mark) << c.name;
            EXPECT_EQ(dib.At(9, 4), c.mark) << c.name;
        } else {
            EXPECT_EQ(tickAt, BlendColors(c.top, c.bottom, 1.0f - 4.0f / 12)) << c.name;
        }
        EXPECT_TRUE(HasPixelNear(dib, CRect(18, 0, 100, 16), c.disabled ? RGB(156, 160, 170) : kBlack))
            << c.name;
    }
}

TEST(ButtonFace, CheckBoxCaptionSitsBesideTheBoxInATallButton)
{
    // The caption starts one row below the button's top, level with the box,
    // however tall the button is.
    DibFixture dib(120, 48);
    SkinButtonFace face;
    face.m_checkBox = TRUE;
    face.Paint(&dib.dc, CRect(0, 0, 120, 48), "Флажок", nullptr);
    // Text is found in rows 1 to 17 and none from row 22 down, so in a 48-row button the caption
    // stays level with the box.
    EXPECT_TRUE(HasPixelNear(dib, CRect(18, 1, 120, 18), kBlack));
    EXPECT_FALSE(HasPixelNear(dib, CRect(18, 22, 120, 48), kBlack));
}

TEST(ButtonFace, RadioButtonsAreRoundedWithADot)
{
    for (BOOL checked : {FALSE, TRUE}) {
        DibFixture dib(100, 16);
        SkinButtonFace face;
        face.m_radio = TRUE;
        face.m_checked = checked;
        // The bottom bar makes the background the surround colour, so the box's cut corners show
        // as surround.
        face.m_bottomBar = TRUE;
        face.Paint(&dib.dc, CRect(0, 0, 100, 16), "Радио", nullptr);
        // Box (1, 3)-(11, 13) without its corners.
        EXPECT_EQ(dib.At(1, 3), ColourSurround);
        EXPECT_EQ(dib.At(2, 3), ColourButtonOutline);
        EXPECT_EQ(dib.At(10, 12), ColourSurround);
        // Dot (4, 6)-(8, 10) without its corners.
        EXPECT_EQ(dib.At(4, 6) == ColourButtonOutline, false);
        EXPECT_EQ(dib.At(5, 7) == ColourButtonOutline, bool(checked));
        EXPECT_EQ(dib.At(6, 8) == ColourButtonOutline, bool(checked));
        EXPECT_EQ(dib.At(7, 9) == ColourButtonOutline, false);
        // Radio captions use the light colour (204,202,200), not black.
        EXPECT_TRUE(HasPixelNear(dib, CRect(18, 0, 100, 16), RGB(204, 202, 200)));
    }
}

TEST(ComboFrame, StatesPaintOutlineDropButtonAndArrow)
{
    struct Case {
        int state;
        BOOL enabled;
        COLORREF outline, button, arrow, body;
    };
    // The disabled case takes its outline and body from the system shadow and face colours.
    const Case cases[] = {
        {ComboNormal, TRUE, ColourControlFrame, ColourSurround, kWhite, ColourField},
        {ComboHot, TRUE, kBlack, ColourAccent, kBlack, ColourField},
        {ComboDropped, TRUE, kBlack, ColourDroppedButton, kBlack, ColourField},
        {ComboNormal, FALSE, GetSysColor(COLOR_BTNSHADOW), ColourSurround, RGB(190, 192, 199), GetSysColor(COLOR_BTNFACE)},
    };
    for (const Case& c : cases) {
        DibFixture dib(120, 22);
        DrawComboFrame(&dib.dc, CRect(0, 0, 120, 22), c.state, c.enabled, 17);
        EXPECT_EQ(dib.At(0, 0), c.outline);
        EXPECT_EQ(dib.At(119, 21), c.outline);
        EXPECT_EQ(dib.At(50, 10), c.body);
        // The button starts at 119 − 17 + 2 = 104.
        EXPECT_EQ(dib.At(106, 4), c.button);
        // Only the hot and dropped states draw a frame-coloured divider at x 103 and fill the
        // button up to row 1. The normal state shows the body colour at both points.
        EXPECT_EQ(dib.At(103, 4), c.state == ComboNormal ? c.body : ColourControlFrame);
        EXPECT_EQ(dib.At(104, 1), c.state == ComboNormal ? c.body : c.button);
        // A downward triangle of 5, 3 and 1 pixels from (109, 10).
        EXPECT_EQ(dib.At(109, 10), c.arrow);
        EXPECT_EQ(dib.At(113, 10), c.arrow);
        EXPECT_EQ(dib.At(110, 11), c.arrow);
        EXPECT_EQ(dib.At(111, 12), c.arrow);
        EXPECT_EQ(dib.At(110, 12), c.button);
    }
}

TEST(CaptionLabel, AlignmentStylePicksTheFill)
{
    struct Case {
        DWORD style;
        COLORREF fill;
    };
    // SS_LEFT takes the passed colour, while SS_CENTER and SS_RIGHT pick fixed colours.
    // SS_BLACKFRAME gets the same fill as SS_RIGHT.
    for (Case c : {Case{SS_LEFT, ColourAccent}, Case{SS_CENTER, RGB(192, 128, 128)},
                   Case{SS_RIGHT, RGB(128, 128, 192)}, Case{SS_BLACKFRAME, RGB(128, 128, 192)}}) {
        DibFixture dib(120, 18);
        PaintCaptionLabel(&dib.dc, CRect(0, 0, 120, 18), c.style, ColourAccent, "Тон");
        EXPECT_EQ(dib.At(0, 0), c.fill);
        EXPECT_EQ(dib.At(119, 17), c.fill);
        EXPECT_TRUE(HasPixelNear(dib, CRect(40, 0, 80, 18), kWhite));
        // Whatever the style, the text is centred, leaving nothing white in the first 30 columns.
        EXPECT_FALSE(HasPixelNear(dib, CRect(0, 0, 30, 18), kWhite));  // centred
    }
}

TEST(CaptionLabel, TooWideTextShowsItsMiddleClippedOnBothSides)
{
    DibFixture dib(40, 18);
    // The string is far wider than 40 pixels. White at both edges shows it is centred and cut on
    // both sides rather than starting at the left.
    PaintCaptionLabel(&dib.dc, CRect(0, 0, 40, 18), SS_LEFT, ColourAccent,
                      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_TRUE(HasPixelNear(dib, CRect(0, 0, 3, 18), kWhite));
    EXPECT_TRUE(HasPixelNear(dib, CRect(37, 0, 40, 18), kWhite));
}

TEST(DialogFrame, PopupFramePaintsSurroundCaptionPanelRingsAndCloseBox)
{
    DibFixture dib(200, 150);
    DialogFrameLook look;
    PaintDialogFrame(&dib.dc, 200, 150, look, "Заголовок", nullptr);
    EXPECT_EQ(dib.At(0, 0), kBlack);
    EXPECT_EQ(dib.At(199, 149), kBlack);
    EXPECT_EQ(dib.At(0, 19), kBlack);    // caption outline
    EXPECT_EQ(dib.At(100, 19), kBlack);
    EXPECT_EQ(dib.At(4, 10), ColourSurround);
    EXPECT_EQ(dib.At(4, 20), RGB(53, 59, 73));  // band gradient rows 20..26
    // Row 23 is offset 3 of the 7-row band that starts at row 20.
    EXPECT_EQ(dib.At(4, 23), BlendColors(RGB(53, 59, 73), ColourSurround, 1.0f - 3.0f / 7));
    EXPECT_EQ(dib.At(4, 27), ColourSurround);
    // Panel (8, 30)-(192, 112) above the bottom bar, corners left out.
    EXPECT_EQ(dib.At(8, 30), ColourSurround);
    EXPECT_EQ(dib.At(9, 30), kBlack);
    EXPECT_EQ(dib.At(9, 31), ColourRingDark);
    EXPECT_EQ(dib.At(10, 32), ColourRingLight);
    // The light ring reaches (189,109), and the panel's bottom-right corner pixel (191,111) is
    // cut. Below row 112 the bottom bar is surround colour.
    EXPECT_EQ(dib.At(189, 109), ColourRingLight);
    EXPECT_EQ(dib.At(191, 111), ColourSurround);
    EXPECT_EQ(dib.At(100, 70), ColourPanel);
    EXPECT_EQ(dib.At(100, 112), ColourSurround);
    EXPECT_EQ(dib.At(100, 130), ColourSurround);
    EXPECT_TRUE(HasPixelNear(dib, CRect(40, 1, 160, 19), kWhite));
    // Close box (180, 4)-(195, 16), centre (187, 10): a two-pixel cross.
    EXPECT_EQ(DialogCloseBox(200), CRect(180, 4, 195, 16));
    const COLORREF cross = RGB(217, 220, 226);
    // Each stroke of the cross is two pixels wide, as (183,7) and (184,7) show.
    for (POINT p : {POINT{183, 7}, POINT{184, 7}, POINT{187, 10}, POINT{189, 13}, POINT{190, 13},
                    POINT{183, 13}, POINT{184, 13}, POINT{189, 7}, POINT{190, 7}})
        EXPECT_EQ(dib.At(p.x, p.y), cross) << p.x << "," << p.y;
    EXPECT_EQ(dib.At(185, 7), ColourSurround);
    EXPECT_EQ(dib.At(190, 14), ColourSurround);  // each line stops short of its end
}

TEST(DialogFrame, HighlightHoverAndNoBottomBar)
{
    DibFixture dib(200, 150);
    DialogFrameLook look;
    look.highlighted = TRUE;
    look.closeHover = TRUE;
    look.bottomBar = FALSE;
    PaintDialogFrame(&dib.dc, 200, 150, look, "", nullptr);
    // A highlighted caption is its own 20-row gradient, here sampled at row 1. Row 20 starts the
    // band below it, in (130,54,24).
    EXPECT_EQ(dib.At(4, 1), BlendColors(RGB(216, 153, 151), RGB(194, 97, 102), 1.0f - 1.0f / 20));
    EXPECT_EQ(dib.At(4, 20), RGB(130, 54, 24));
    EXPECT_EQ(dib.At(183, 7), kWhite);
    // Without a bottom bar the panel ends at 142 = H − 8, and its last row, 141, is the black
    // outline.
    EXPECT_EQ(dib.At(100, 130), ColourPanel);  // the panel reaches down to H − 8
    EXPECT_EQ(dib.At(100, 141), kBlack);
}

TEST(DialogFrame, EmbeddedDialogIsOneFlatPanel)
{
    DibFixture dib(120, 80);
    DialogFrameLook look;
    look.embedded = TRUE;
    PaintDialogFrame(&dib.dc, 120, 80, look, "Тон", nullptr);
    // An embedded dialog paints every sampled point, caption and corner areas included, in the
    // panel colour.
    for (POINT p : {POINT{0, 0}, POINT{119, 79}, POINT{60, 10}, POINT{110, 10}})
        EXPECT_EQ(dib.At(p.x, p.y), ColourPanel);
}

}  // namespace
