/*
 * Swaps an edit's sunken client edge for a flat one-pixel border, and answers its reflected colour
 * request with black text on the field colour.
 */
#include "controls/SkinEdit.h"

#include "controls/ColourScheme.h"
#include "platform/framework/dc.h"

BEGIN_MESSAGE_MAP(CSkinEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CSkinEdit::CSkinEdit() : m_fieldBrush(ColourField), m_fieldColour(ColourField) {}

void CSkinEdit::PreSubclassWindow()
{
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    CRect client;
    GetClientRect(&client);
    SetWindowPos(nullptr, 0, 0, client.Width(), client.Height() - 1,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Reflected WM_CTLCOLOR: the returned brush fills the field, and the text background is set to the
// same colour.
HBRUSH CSkinEdit::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(m_fieldColour);
    return HBRUSH(m_fieldBrush.GetSafeHandle());
}
