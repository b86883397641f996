/*
 * Paints the framework's status bar with the command-bar paint manager: the background fill, each
 * pane's frame and text, and the sizing gripper over the client rectangle.
 */
#include "platform/toolkit/status_bar.h"

#include "platform/toolkit/paint_manager.h"

void CXTPStatusBar::DrawBackground(CDC* dc, const CRect&)
{
    XTPPaintManager()->FillStatusBar(dc, this);
}

void CXTPStatusBar::DrawPane(CDC* dc, const CRect& rect, UINT style, LPCSTR text)
{
    // Disabled panes keep their frame, but DrawFramedText gets kFramedTextHidden.
    UINT flags = style & SBPS_DISABLED ? kFramedTextHidden : 0;
    // A pane without borders is drawn as text only.
    if (style & SBPS_NOBORDERS) {
        // A disabled borderless pane draws nothing; otherwise its text is inset by 2 and 1 pixels,
        // centred vertically and cut with an ellipsis.
        if (!(style & SBPS_DISABLED)) {
            CRect inner = rect;
            inner.DeflateRect(2, 1);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(XTPPaintManager()->GetColor(44));
            dc->DrawText(text, -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        return;
    }
    XTPPaintManager()->DrawFramedText(dc, rect, flags, text);
}

void CXTPStatusBar::DrawGripper(CDC* dc, const CRect& client)
{
    XTPPaintManager()->DrawStatusBarGripper(dc, client.left, client.top, client.right, client.bottom);
}
