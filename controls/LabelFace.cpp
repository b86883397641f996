/*
 * Paints a caption label. It fills the rectangle with a colour chosen from the static's alignment
 * bits, right before centre. It then centres the text on one line in white bold Arial and puts
 * back the earlier font.
 */
#include "controls/LabelFace.h"

#include "controls/Drawing.h"
#include "platform/framework/gdi_objects.h"

void PaintCaptionLabel(CDC* dc, const CRect& r, DWORD style, COLORREF labelColour,
                       const CString& text)
{
    CFont font;
    font.CreateFont(-10, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Arial");
    // A black-frame static (style 7) has the right-alignment bit too.
    COLORREF fill = labelColour;
    if (style & SS_RIGHT)
        fill = RGB(128, 128, 192);
    else if (style & SS_CENTER)
        fill = RGB(192, 128, 128);
    dc->FillSolidRect(&r, fill);

    CFont* old = dc->SelectObject(&font);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    // A copy, since DrawText takes a rectangle it may change.
    CRect area = r;
    dc->DrawText(text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(old);
}
