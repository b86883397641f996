#include "platform/framework/dialog.h"

#include "platform/framework/app.h"
#include "platform/framework/module.h"
#include "platform/framework/window_hooks.h"

namespace {

INT_PTR CALLBACK AfxDlgProc(HWND, UINT message, WPARAM, LPARAM)
{
    // The dialog's object sees every message before the dialog manager's
    // procedure; this one only asks for the default behaviour.
    return message == WM_INITDIALOG;
}

// The message-filter hook that carries PreTranslateMessage into the system's
// modal loops. It lives while at least one DoModal runs on the thread.
thread_local HHOOK t_filterHook = nullptr;
thread_local int t_modalDepth = 0;
thread_local bool t_filtering = false;
// The last message the walk let through: the system's loop offers it to the
// hook a second time from inside its own IsDialogMessage.
thread_local MSG t_passed = {};
thread_local bool t_hasPassed = false;

bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time;
}

LRESULT CALLBACK ModalFilterHook(int code, WPARAM wp, LPARAM lp)
{
    MSG* msg = reinterpret_cast<MSG*>(lp);
    if (code == MSGF_DIALOGBOX && !t_filtering) {
        if (t_hasPassed && SameMessage(*msg, t_passed)) {
            t_hasPassed = false;
        } else {
            t_filtering = true;
            BOOL handled = CWnd::WalkPreTranslateTree(nullptr, msg);
            t_filtering = false;
            if (handled)
                return TRUE;
            t_passed = *msg;
            t_hasPassed = true;
        }
    }
    return CallNextHookEx(t_filterHook, code, wp, lp);
}

// The window a dialog of parent belongs to: parent's top-level window,
// without one the main window, else the active window.
HWND OwnerWindow(CWnd* parent)
{
    HWND h = parent ? parent->m_hWnd : nullptr;
    if (!h && AfxGetMainWnd())
        h = AfxGetMainWnd()->m_hWnd;
    if (!h)
        h = ::GetActiveWindow();
    return h ? GetAncestor(h, GA_ROOT) : nullptr;
}

class ModalFilter {
public:
    ModalFilter()
    {
        if (t_modalDepth++ == 0)
            t_filterHook = SetWindowsHookExA(WH_MSGFILTER, ModalFilterHook, nullptr,
                                             GetCurrentThreadId());
    }
    ~ModalFilter()
    {
        if (--t_modalDepth == 0 && t_filterHook) {
            UnhookWindowsHookEx(t_filterHook);
            t_filterHook = nullptr;
            t_hasPassed = false;
        }
    }
};

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_pParentWnd(parent), m_nIDHelp(templateId), m_lpszTemplateName(MAKEINTRESOURCEA(templateId))
{
}

CDialog::CDialog(LPCSTR templateName, CWnd* parent)
    : m_pParentWnd(parent), m_lpszTemplateName(templateName)
{
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd || (!m_lpszTemplateName && !m_lpDialogTemplate))
        return -1;
    HWND owner = OwnerWindow(m_pParentWnd);
    ModalFilter filter;
    m_deferPreSubclass = true;
    AfxHookWindowCreate(this);
    INT_PTR result =
        m_lpDialogTemplate
            ? DialogBoxIndirectParamA(AfxGetResourceHandle(), m_lpDialogTemplate, owner, AfxDlgProc, 0)
            : DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, owner, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_deferPreSubclass = false;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDHelp = templateId;
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent)
{
    if (m_hWnd || !templateName)
        return FALSE;
    m_lpszTemplateName = templateName;
    m_pParentWnd = parent;
    m_deferPreSubclass = true;
    AfxHookWindowCreate(this);
    HWND h = CreateDialogParamA(AfxGetResourceHandle(), templateName,
                                parent ? parent->m_hWnd : OwnerWindow(nullptr), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_deferPreSubclass = false;
    return h != nullptr && m_hWnd == h;
}

BOOL CDialog::InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    if (m_hWnd || !dialogTemplate)
        return FALSE;
    m_lpDialogTemplate = dialogTemplate;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = parent;
    return TRUE;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    if (m_hWnd || !dialogTemplate)
        return FALSE;
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    m_deferPreSubclass = true;
    AfxHookWindowCreate(this);
    HWND h = CreateDialogIndirectParamA(AfxGetResourceHandle(), dialogTemplate,
                                        parent ? parent->m_hWnd : OwnerWindow(nullptr), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_deferPreSubclass = false;
    return h != nullptr && m_hWnd == h;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_INITDIALOG) {
        if (m_deferPreSubclass) {
            m_deferPreSubclass = false;
            PreSubclassWindow();
        }
        return OnInitDialog();
    }
    return CWnd::WindowProc(message, wp, lp);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !m_hWnd)
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
