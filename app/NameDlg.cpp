/*
 * Runs the name dialog: the base sets up the skin, the edit box exchanges m_name, and a non-empty
 * m_caption replaces the template's title.
 */
#include "NameDlg.h"

#include "platform/framework/data_exchange.h"
#include "res/resource.h"

CNameDlg::CNameDlg(CWnd* parent) : CSkinDialog(IDD_NAME, parent) {}

CNameDlg::~CNameDlg() = default;

void CNameDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAME_EDIT, m_name);
}

BOOL CNameDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    if (!m_caption.IsEmpty())
        SetWindowText(m_caption);
    return TRUE;
}
