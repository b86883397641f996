/*
 * Computes the close-box rectangle and paints a skinned dialog's frame in one pass, keeping no
 * state between calls. PaintDialogFrame works from the outside in: surround, rounded panel and
 * rings, caption fade band and caption, title, then the close-box cross. The cross sits in the box
 * DialogCloseBox returns, so callers can hit-test the same box.
 */
#include "controls/DialogFrame.h"

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"

CRect DialogCloseBox(int width)
{
    // For width 400 the box is (380, 4, 395, 16), 15 by 12 pixels near the right edge.
    return CRect(width - 20, 4, width - 5, 16);
}

void PaintDialogFrame(CDC* dc, int width, int height, const DialogFrameLook& look,
                      const CString& title, CFont* font)
{
    const CRect client(0, 0, width, height);
    dc->FillSolidRect(&client, ColourSurround);
    if (look.embedded) {
        dc->FillSolidRect(&client, ColourPanel);
        return;
    }

    // For 400 x 300 with a bottom bar the panel is (8, 30, 392, 262); without one its bottom is
    // 292.
    CRect panel(8, kDialogCaptionHeight, width - 8, height - (look.bottomBar ? kDialogBottomBarHeight : 8));
    ExcludeCorners(dc, panel.left, panel.top, panel.right, panel.bottom);
    dc->FillSolidRect(&panel, ColourPanel);
    CRect ring = panel;
    ring.DeflateRect(2, 2);
    dc->Draw3dRect(&ring, ColourRingLight, ColourRingLight);
    // The dark ring ends up one pixel inside the black panel edge and the light ring two.
    ring.InflateRect(1, 1);
    dc->Draw3dRect(&ring, ColourRingDark, ColourRingDark);
    dc->Draw3dRect(&panel, RGB(0, 0, 0), RGB(0, 0, 0));

    CRect band(0, 20, width, 27);
    FillRectGradient(dc, &band, look.highlighted ? RGB(130, 54, 24) : RGB(53, 59, 73),
                     ColourSurround, FALSE);
    CRect caption(0, 0, width, 20);
    if (look.highlighted)
        FillRectGradient(dc, &caption, RGB(216, 153, 151), RGB(194, 97, 102), FALSE);
    dc->Draw3dRect(&caption, RGB(0, 0, 0), RGB(0, 0, 0));
    dc->Draw3dRect(&client, RGB(0, 0, 0), RGB(0, 0, 0));

    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    CRect text = caption;
    dc->DrawText(title, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old)
        dc->SelectObject(old);

    // A cross two pixels thick, each line with its own pen.
    const CRect box = DialogCloseBox(width);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // A disabled box keeps its dimmed colour even under the mouse.
    const COLORREF cross = !look.closeEnabled ? ColourCloseBoxDisabled
                           : look.closeHover  ? RGB(255, 255, 255)
                                              : RGB(217, 220, 226);
    const int lines[4][4] = {{-4, -3, 3, 4}, {-3, -3, 4, 4}, {-4, 3, 3, -4}, {-3, 3, 4, -4}};
    for (const auto& l : lines) {
        CPenSelector pen(dc->GetSafeHdc(), cross);
        dc->MoveTo(cx + l[0], cy + l[1]);
        dc->LineTo(cx + l[2], cy + l[3]);
    }
}
