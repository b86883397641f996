#include "controls/SkinPanelDialog.h"

CSkinPanelDialog::CSkinPanelDialog(UINT templateId, CWnd* parent)
    : CSkinDialog(templateId, parent), m_templateId(templateId)
{
}

BOOL CSkinPanelDialog::Create(CWnd* parent)
{
    return CDialog::Create(m_templateId, parent);
}

BOOL CSkinPanelDialog::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    return TRUE;
}

BOOL CSkinPanelDialog::PreTranslateMessage(MSG* msg)
{
    if (IsEnterOrEscape(msg))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}

BOOL CSkinPanelDialog::IsEnterOrEscape(const MSG* msg)
{
    return msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
}
