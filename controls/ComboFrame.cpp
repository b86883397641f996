/*
 * Paints a skinned combo box over the system's drawing. It fills the body one border in from the
 * client, outlines the client, draws the drop button for the frame state, then draws a small down
 * arrow pixel by pixel. ComboTextRect narrows a rectangle by system metrics to the text area.
 */
#include "controls/ComboFrame.h"

#include "controls/ColourScheme.h"

void DrawComboFrame(CDC* dc, const CRect& client, int state, BOOL enabled, int dropWidth)
{
    CRect body = client;
    body.DeflateRect(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    COLORREF outline;
    if (enabled) {
        dc->FillSolidRect(&body, ColourField);
        // The outline is black when the box is hot or dropped. A disabled box uses system button
        // colours instead.
        outline = state == ComboNormal ? ColourControlFrame : RGB(0, 0, 0);
    } else {
        dc->FillSolidRect(&body, GetSysColor(COLOR_BTNFACE));
        outline = GetSysColor(COLOR_BTNSHADOW);
    }
    dc->Draw3dRect(&client, outline, outline);

    CRect button = body;
    button.left = body.right - dropWidth + 2;
    if (state == ComboHot || state == ComboDropped) {
        dc->FillSolidRect(&button, state == ComboHot ? ColourAccent : ColourDroppedButton);
        dc->FillSolidRect(button.left - 1, button.top, 1, button.Height(), ColourControlFrame);
    } else {
        // At rest the button is inset one pixel, so the field colour shows around it.
        button.DeflateRect(1, 1);
        dc->FillSolidRect(&button, ColourSurround);
    }

    COLORREF arrow;
    if (!enabled)
        arrow = RGB(190, 192, 199);
    else
        arrow = state == ComboNormal ? RGB(255, 255, 255) : RGB(0, 0, 0);
    // The arrow has rows of 5, 3 and 1 pixels. Example: a button from 100 to 116 gives x = 106, so
    // the top row covers 106–110, centred on 108.
    const int x = (button.left + button.right - 4) / 2;
    const int y = (button.top + button.bottom - 2) / 2;
    for (int row = 0; row < 3; ++row)
        for (int column = row; column < 5 - row; ++column)
            dc->SetPixel(x + column, y + row, arrow);
}

void ComboTextRect(RECT* r)
{
    InflateRect(r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    InflateRect(r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    r->right -= GetSystemMetrics(SM_CXHTHUMB);
}
