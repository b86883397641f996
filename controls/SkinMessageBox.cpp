#include "controls/SkinMessageBox.h"

#include "platform/framework/app.h"
#include "platform/framework/data_exchange.h"
#include "res/resource.h"

namespace {

// One button of a message-box type: its caption string (0: keep the
// template's text) and the id it ends the box with; a null entry is hidden.
struct BoxButton {
    UINT text;
    int id;
};

struct BoxButtons {
    BoxButton left, middle, right;
};

const BoxButton kHidden = {0, 0};

// By the low four bits of the type; 6 to 15 behave like MB_OK.
const BoxButtons kButtons[] = {
    {kHidden, kHidden, {0, IDOK}},                                             // MB_OK
    {kHidden, {IDS_BUTTON_CANCEL, IDCANCEL}, {IDS_BUTTON_OK, IDOK}},           // MB_OKCANCEL
    {{IDS_BUTTON_RETRY, IDRETRY}, {IDS_BUTTON_ABORT, IDABORT},
     {IDS_BUTTON_SKIP, IDIGNORE}},                                             // MB_ABORTRETRYIGNORE
    {{IDS_BUTTON_CANCEL, IDCANCEL}, {IDS_BUTTON_NO, IDNO}, {IDS_BUTTON_YES, IDYES}},  // MB_YESNOCANCEL
    {kHidden, {IDS_BUTTON_NO, IDNO}, {IDS_BUTTON_YES, IDYES}},                 // MB_YESNO
    {kHidden, {IDS_BUTTON_CANCEL, IDCANCEL}, {IDS_BUTTON_RETRY, IDRETRY}},     // MB_RETRYCANCEL
};

}  // namespace

void SplitMessageText(const CString& text, const CString& caption, CString& title, CString& body)
{
    int newline = text.Find('\n');
    if (newline >= 1) {
        title = text.Left(newline);
        body = text.Mid(newline + 1);
    } else {
        title = caption;
        body = text;
    }
}

CSkinMessageBox::CSkinMessageBox(CWnd* parent, CString text, CString caption, UINT type,
                                 UINT helpId)
    : CSkinDialog(IDD_SKIN_MESSAGE_BOX, parent),
      m_text(text),
      m_caption(caption),
      m_type(type),
      m_helpId(helpId)
{
    CWinApp* app = AfxGetApp();
    if (m_caption.IsEmpty() && parent && app && app->m_pszAppName)
        m_caption = app->m_pszAppName;
}

void CSkinMessageBox::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_MESSAGE_BODY, m_body);
    DDX_Control(dx, IDC_MESSAGE_TITLE, m_title);
}

BOOL CSkinMessageBox::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == CN_COMMAND && !handlerInfo) {
        // Help has no handling in the program: the command is only consumed.
        if (id == IDHELP)
            return TRUE;
        if (id != UINT(-1)) {
            EndDialog(int(id));
            return TRUE;
        }
    }
    return CSkinDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CSkinMessageBox::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    SetWindowText(m_caption);
    CString title, body;
    SplitMessageText(m_text, m_caption, title, body);
    m_title.SetWindowText(title);
    m_body.SetWindowText(body);
    m_nIDHelp = m_helpId;
    MessageBeep(m_type & MB_ICONMASK);
    SetUpButtons();
    return TRUE;
}

void CSkinMessageBox::SetUpButtons()
{
    UINT kind = m_type & MB_TYPEMASK;
    const BoxButtons& buttons = kButtons[kind < sizeof kButtons / sizeof kButtons[0] ? kind : MB_OK];
    // Right and middle first: the left button may take the middle's old id.
    const struct {
        int templateId;
        const BoxButton& button;
    } order[] = {{IDOK, buttons.right}, {IDCANCEL, buttons.middle},
                 {IDC_MESSAGE_LEFT, buttons.left}};
    for (const auto& slot : order) {
        if (!slot.button.id) {
            ShowControl(slot.templateId, SW_HIDE);
            continue;
        }
        if (slot.button.text) {
            CString text;
            text.LoadString(slot.button.text);
            SetControlText(slot.templateId, text);
        }
        SetControlId(slot.templateId, slot.button.id);
        ShowControl(slot.button.id, SW_SHOW);
    }
}
