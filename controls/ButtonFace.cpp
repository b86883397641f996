/*
 * Paints a SkinButtonFace from its state flags. Paint sends each call to one of three painters:
 * check box or radio first, then the two glyph captions, then push buttons. Each painter picks one
 * colour set from the constant tables, in a fixed order of precedence. The push and glyph painters
 * set m_imageShown and m_captionColour before they call DrawCaption, which reads both, so within a
 * paint DrawCaption has to come after them. Check boxes and radio buttons draw their own
 * left-aligned caption beside the box.
 */
#include "controls/ButtonFace.h"

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"

namespace {

// Text colour of every disabled button. It overrides m_captionColour and the check-box caption
// colours.
const COLORREF kDisabledText = RGB(156, 160, 170);

// One push-button face: the top and bottom of its vertical gradient, its outer frame, and the
// frame one pixel inside that.
struct FaceColours {
    COLORREF top, bottom, outer, inner;
};

const FaceColours kFaceDisabled = {RGB(151, 155, 167), RGB(111, 116, 130), RGB(63, 67, 76), RGB(128, 133, 148)};
const FaceColours kFacePressedAccent = {RGB(231, 181, 182), RGB(189, 115, 118), ColourButtonOutline, RGB(231, 143, 140)};
const FaceColours kFacePressed = {RGB(192, 216, 239), RGB(98, 140, 176), ColourButtonOutline, RGB(140, 188, 230)};
const FaceColours kFaceHoverAccent = {RGB(222, 169, 165), RGB(189, 82, 89), ColourButtonOutline, RGB(239, 109, 107)};
const FaceColours kFaceHover = {RGB(174, 205, 224), RGB(68, 120, 183), ColourButtonOutline, RGB(106, 165, 236)};
const FaceColours kFaceNormal = {RGB(205, 207, 213), RGB(125, 129, 139), ColourButtonOutline, RGB(159, 163, 176)};

// One check or radio box: its gradient ends, its frame and the colour of its tick or dot.
struct BoxColours {
    COLORREF top, bottom, outline, mark;
};

const BoxColours kBoxDisabled = {ColourPanel, ColourPanel, RGB(108, 113, 132), RGB(108, 113, 132)};
const BoxColours kBoxCheckedHover = {RGB(209, 242, 255), RGB(108, 160, 223), RGB(70, 71, 72), RGB(70, 71, 72)};
const BoxColours kBoxChecked = {RGB(169, 202, 243), RGB(68, 121, 183), ColourButtonOutline, ColourButtonOutline};
const BoxColours kBoxHover = {RGB(204, 207, 216), RGB(157, 161, 173), RGB(70, 71, 72), RGB(70, 71, 72)};
const BoxColours kBoxNormal = {RGB(179, 182, 191), RGB(132, 136, 148), ColourButtonOutline, ColourButtonOutline};

// The tick of a checked check box, relative to the box's inner corner.
const POINT kTick[] = {{2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {3, 6}, {4, 5},
                       {4, 6}, {4, 7}, {5, 4}, {5, 5}, {5, 6}, {6, 3}, {6, 4},
                       {6, 5}, {7, 2}, {7, 3}, {7, 4}, {8, 1}, {8, 2}, {8, 3}};

}  // namespace

void SkinButtonFace::Paint(CDC* dc, const CRect& r, const CString& caption, HIMAGELIST images)
{
    // Captions drawn by any painter leave the face behind them showing.
    dc->SetBkMode(TRANSPARENT);
    // The check-box and radio flags come before the caption test, so a check box captioned "%+" is
    // still painted as a check box.
    if (m_checkBox || m_radio)
        PaintCheckOrRadio(dc, r, caption);
    else if (caption == "%+" || caption == "%-")
        PaintGlyphButton(dc, r, caption == "%-");
    else
        PaintPushButton(dc, r, caption, images);
}

void SkinButtonFace::PaintGlyphButton(CDC* dc, const CRect& r, BOOL minus)
{
    // The glyph button is a flat fill, lighter on hover, with a darker one-pixel column down its
    // left edge.
    dc->FillSolidRect(&r, m_hover ? RGB(96, 162, 243) : RGB(76, 142, 223));
    dc->FillSolidRect(r.left, r.top, 1, r.Height(), RGB(61, 132, 213));
    m_glyphCaption = TRUE;
    // With no image shown, DrawCaption centres the sign instead of left-aligning it.
    m_imageShown = FALSE;
    // The underscore is raised to mid-height to read as a minus sign.
    CRect text = r;
    text.OffsetRect(0, minus ? -6 : -1);
    // A pressed button moves its sign one pixel right and one down, so it looks pushed in.
    if (m_pressed)
        text.OffsetRect(1, 1);
    // DrawCaption uses this colour unless the button is disabled.
    m_captionColour = m_hover ? RGB(255, 255, 255) : RGB(200, 200, 200);
    DrawCaption(dc, minus ? "_" : "+", &r, &text, m_pressed, m_disabled);
}

void SkinButtonFace::PaintPushButton(CDC* dc, const CRect& r, const CString& caption,
                                     HIMAGELIST images)
{
    // The three-pixel strips above and below the face show this background: the surround colour in
    // the bottom bar, the panel colour elsewhere.
    dc->FillSolidRect(&r, m_bottomBar ? ColourSurround : ColourPanel);
    CRect face = r;
    face.DeflateRect(0, 3);

    const FaceColours* colours;
    // The order is disabled, pressed, hover, then focused or highlighted, then normal. Focused and
    // highlighted buttons share the pressed colours, so they look pressed while the mouse is
    // elsewhere.
    if (m_disabled)
        colours = &kFaceDisabled;
    else if (m_pressed)
        colours = m_accent ? &kFacePressedAccent : &kFacePressed;
    else if (m_hover)
        colours = m_accent ? &kFaceHoverAccent : &kFaceHover;
    else if (m_focused || m_highlight)
        colours = m_accent ? &kFacePressedAccent : &kFacePressed;
    else
        colours = &kFaceNormal;

    FillRectGradient(dc, &face, colours->top, colours->bottom, FALSE);
    DrawFrame(dc, face, colours->outer);
    face.DeflateRect(1, 1);
    DrawFrame(dc, face, colours->inner);

    CRect text = face;
    m_imageShown = FALSE;
    // The image sits at the inner face's top-left. It is centred vertically when it fits, and
    // horizontally only when there is no caption. Example: face width 80, icon 16, empty caption
    // gives x = left + 32. The caption starts 4 px right of the image.
    if (images && m_imageIndex >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        int x = face.left;
        int y = face.top;
        if (cy < face.Height())
            y = face.top + (face.Height() - cy) / 2;
        if (cx < face.Width() && caption.IsEmpty())
            x = face.left + (face.Width() - cx) / 2;
        ImageList_Draw(images, m_imageIndex, dc->GetSafeHdc(), x, y, ILD_TRANSPARENT);
        text.left = x + cx + 4;
    }
    // Set only after drawing, so that DrawCaption's choice of layout matches this paint.
    m_imageShown = images && m_imageIndex >= 0;
    DrawCaption(dc, caption, &r, &text, m_pressed, m_disabled);
}

void SkinButtonFace::DrawCaption(CDC* dc, LPCSTR text, const RECT*, RECT* r, BOOL, BOOL disabled)
{
    dc->SetTextColor(disabled ? kDisabledText : m_captionColour);
    // Next to an image, the caption is drawn left-aligned on one line, with 4 px kept clear at the
    // right.
    if (m_imageShown) {
        CRect area = *r;
        area.right -= 4;
        dc->DrawText(text, -1, &area, DT_LEFT | DT_SINGLELINE);
        return;
    }
    // Measure with word breaking, centre the measured block, then draw it on
    // one line.
    CRect measured(r->left, r->top, r->right, r->top);
    // DT_CALCRECT only measures the word-wrapped block. Example: r is 20 high and the block 14, so
    // dy = 3. dy goes negative when the block is taller than r.
    dc->DrawText(text, -1, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    CRect area = *r;
    int dy = (area.Height() - measured.Height()) / 2;
    area.top += dy;
    area.bottom = area.top + measured.Height();
    dc->DrawText(text, -1, &area, DT_CENTER | DT_SINGLELINE);
}

void SkinButtonFace::PaintCheckOrRadio(CDC* dc, const CRect& r, const CString& caption)
{
    dc->FillSolidRect(&r, m_bottomBar ? ColourSurround : ColourPanel);
    // ExcludeCorners changes the clip region. RestoreDC puts it back before the caption is drawn.
    const int saved = dc->SaveDC();
    // A 12×12 box at the left edge, two pixels below the top.
    const CRect outer(r.left, r.top + 2, r.left + 12, r.top + 14);
    CRect box = outer;
    if (m_radio) {
        // The radio box is one pixel smaller all round, and ExcludeCorners cuts its corners.
        box.DeflateRect(1, 1);
        ExcludeCorners(dc, box.left, box.top, box.right, box.bottom);
    }

    const BoxColours* colours;
    // The order is disabled, then checked, then hover.
    if (m_disabled)
        colours = &kBoxDisabled;
    else if (m_checked)
        colours = m_hover ? &kBoxCheckedHover : &kBoxChecked;
    else
        colours = m_hover ? &kBoxHover : &kBoxNormal;
    FillRectGradient(dc, &box, colours->top, colours->bottom, FALSE);
    DrawFrame(dc, box, colours->outline);

    if (m_checked) {
        if (m_radio) {
            CRect dot = box;
            // The dot is three pixels inside the box, with its corners cut the same way.
            dot.DeflateRect(3, 3);
            ExcludeCorners(dc, dot.left, dot.top, dot.right, dot.bottom);
            dc->FillSolidRect(&dot, colours->mark);
        } else {
            // Tick points are offset one pixel inside the box's frame.
            for (const POINT& p : kTick)
                dc->SetPixel(box.left + 1 + p.x, box.top + 1 + p.y, colours->mark);
        }
    }
    dc->RestoreDC(saved);

    // Caption colours: grey when disabled, light (white on hover) in the bottom bar, black
    // otherwise. The text starts 6 px right of the box and 1 px lower.
    if (!caption.IsEmpty()) {
        COLORREF colour;
        if (m_disabled)
            colour = kDisabledText;
        else if (m_bottomBar)
            colour = m_hover ? RGB(255, 255, 255) : RGB(204, 202, 200);
        else
            colour = RGB(0, 0, 0);
        dc->SetTextColor(colour);
        CRect text(outer.right, r.top, r.right, r.bottom);
        text.OffsetRect(6, 1);
        dc->DrawText(caption, -1, &text, DT_LEFT | DT_SINGLELINE);
    }
}
