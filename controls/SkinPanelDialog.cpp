#include "controls/SkinPanelDialog.h"

namespace {

bool IsComboWithOpenList(HWND window)
{
    char name[16] = "";
    return window && ::GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, "ComboBox") == 0 &&
           ::SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

}  // namespace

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
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE))
        return FALSE;
    // The open list holds the mouse until it closes: with the key taken
    // from it, the next click anywhere would only close it.
    return !IsComboWithOpenList(msg->hwnd) && !IsComboWithOpenList(::GetParent(msg->hwnd));
}
