#include "platform/framework/dialog.h"

#include <cstring>

#include "platform/framework/app.h"
#include "platform/framework/frame.h"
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

// Whether a dialog template places its window: a position other than 0, 0,
// or the system's own centring (DS_CENTER, DS_CENTERMOUSE).
bool TemplatePlacesWindow(const void* dialogTemplate)
{
    const BYTE* bytes = static_cast<const BYTE*>(dialogTemplate);
    WORD version = 0, signature = 0;
    memcpy(&version, bytes, 2);
    memcpy(&signature, bytes + 2, 2);
    bool extended = version == 1 && signature == 0xFFFF;
    // DLGTEMPLATEEX: version, signature, help id, extended style, style,
    // item count, x, y. DLGTEMPLATE: style, extended style, item count, x, y.
    DWORD style = 0;
    short x = 0, y = 0;
    memcpy(&style, bytes + (extended ? 12 : 0), 4);
    memcpy(&x, bytes + (extended ? 18 : 10), 2);
    memcpy(&y, bytes + (extended ? 20 : 12), 2);
    return x != 0 || y != 0 || (style & (DS_CENTER | DS_CENTERMOUSE)) != 0;
}

// The frame a modeless dialog works in: the first frame window along its
// parents and owners.
CFrameWnd* FrameOf(HWND h)
{
    while (h) {
        h = (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : ::GetWindow(h, GW_OWNER);
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h)))
            return frame;
    }
    return nullptr;
}

bool IsKeyDown(int key)
{
    return ::GetKeyState(key) < 0;
}

// Whether key is one of an edit control's own editing keys: its clipboard
// keys, undo (Ctrl+Z, Alt+Backspace), select all, Backspace and Delete.
bool IsEditKey(UINT key, bool control, bool shift, bool alt)
{
    if (control && !alt)
        return key == 'C' || key == 'V' || key == 'X' || key == 'Z' || key == 'A' || key == VK_INSERT;
    if (alt)
        return !control && key == VK_BACK;
    if (shift)
        return key == VK_INSERT || key == VK_DELETE || key == VK_BACK;
    return key == VK_BACK || key == VK_DELETE;
}

// Whether the window a key message is for takes the key itself, by what it
// answers to WM_GETDLGCODE: arrows and the keys that move in a text, the
// keys that type a character and, in an edit, its editing keys.
bool ControlTakesKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN && msg.message != WM_CHAR)
        return false;
    const bool control = IsKeyDown(VK_CONTROL), shift = IsKeyDown(VK_SHIFT), alt = IsKeyDown(VK_MENU);
    const bool plain = !control && !alt;  // Ctrl or Alt makes a key a shortcut
    const UINT code = UINT(::SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, LPARAM(&msg)));
    const UINT key = UINT(msg.wParam);
    if ((code & DLGC_HASSETSEL) && msg.message != WM_CHAR && IsEditKey(key, control, shift, alt))
        return true;
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return plain;
    if (msg.message == WM_CHAR)
        return (code & DLGC_WANTCHARS) && plain;
    if (msg.message != WM_KEYDOWN)
        return false;
    if (key >= VK_PRIOR && key <= VK_DOWN)  // page keys, Home, End, arrows
        return (code & DLGC_WANTARROWS) != 0;
    return (code & DLGC_WANTCHARS) && plain && ::MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) != 0;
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
    const void* dialogTemplate = m_lpDialogTemplate;
    if (!dialogTemplate) {
        HINSTANCE module = AfxGetResourceHandle();
        HRSRC resource = FindResourceA(module, m_lpszTemplateName, MAKEINTRESOURCEA(5));  // RT_DIALOG
        dialogTemplate = resource ? LockResource(LoadResource(module, resource)) : nullptr;
    }
    m_centreOnInit = dialogTemplate && !TemplatePlacesWindow(dialogTemplate);
    ModalFilter filter;
    m_modal = true;
    m_deferPreSubclass = true;
    AfxHookWindowCreate(this);
    INT_PTR result =
        m_lpDialogTemplate
            ? DialogBoxIndirectParamA(AfxGetResourceHandle(), m_lpDialogTemplate, owner, AfxDlgProc, 0)
            : DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, owner, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_deferPreSubclass = false;
    m_centreOnInit = false;
    m_modal = false;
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
        CRect placed;
        GetWindowRect(&placed);
        BOOL result = OnInitDialog();
        if (m_centreOnInit) {
            // Unless OnInitDialog placed or showed it, the dialog opens centred
            // over its owner.
            m_centreOnInit = false;
            CRect now;
            GetWindowRect(&now);
            if (!(GetStyle() & (WS_CHILD | WS_VISIBLE)) && now.TopLeft() == placed.TopLeft())
                CenterWindow();
        }
        return result;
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
    if (!m_modal && !ControlTakesKey(*msg)) {
        // Dialog navigation would take the key from the frame's accelerators.
        if (CFrameWnd* frame = FrameOf(m_hWnd))
            if (frame->PreTranslateMessage(msg))
                return TRUE;
    }
    return ::IsDialogMessageW(m_hWnd, msg);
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
