// The window procedure of owned windows, attaching objects to windows at
// creation and by subclassing, and the walks that run along the parent chain
// (PreTranslateMessage) or back to a child (reflection).
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <string>

#include "platform/framework/exceptions.h"
#include "platform/framework/message_box.h"
#include "platform/framework/module.h"
#include "platform/framework/window_hooks.h"
#include "platform/framework/wnd.h"

namespace {

// The message being handled on this thread (Default() runs it again).
thread_local MSG t_current = {};

// The object waiting for the window that the current creation call makes,
// and the hook that hands it the window.
thread_local CWnd* t_pending = nullptr;
thread_local HHOOK t_createHook = nullptr;
thread_local BOOL t_lastAttached = FALSE;

LRESULT CALLBACK CreationHook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_CREATEWND && t_pending) {
        CWnd* wnd = t_pending;
        t_pending = nullptr;
        AfxAttachCreatedWindow(wnd, HWND(wp));
    }
    return CallNextHookEx(t_createHook, code, wp, lp);
}

}  // namespace

void AfxHookWindowCreate(CWnd* wnd)
{
    if (!t_createHook)
        t_createHook = SetWindowsHookExA(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
    t_pending = wnd;
}

BOOL AfxUnhookWindowCreate()
{
    if (t_createHook) {
        UnhookWindowsHookEx(t_createHook);
        t_createHook = nullptr;
    }
    BOOL attached = t_pending == nullptr;
    t_pending = nullptr;
    return attached;
}

BOOL AfxWindowWasAttached()
{
    return t_lastAttached;
}

void AfxAttachCreatedWindow(CWnd* wnd, HWND h)
{
    if (!wnd->Attach(h))
        return;
    wnd->InstallWndProc();
    if (!wnd->m_deferPreSubclass)
        wnd->PreSubclassWindow();
}

namespace {

// The handle under which the system calls AfxWndProc for a Unicode caller,
// converting the message to its ANSI form on the way.
std::atomic<WNDPROC> g_ansiWndProc{nullptr};

// The typed-character messages. They reach an owned window's object and its
// previous procedure in UTF-16: the system's conversion to ANSI goes through
// the keyboard layout's code page, never UTF-8, and a character of several
// UTF-8 bytes does not fit one message either.
bool IsCharMessage(UINT message)
{
    return message == WM_CHAR || message == WM_SYSCHAR || message == WM_DEADCHAR ||
           message == WM_SYSDEADCHAR || message == WM_IME_CHAR;
}

// A handler's exception must not unwind through the system's frames: it is
// reported here, and the message gets the answer that keeps the window sane.
LRESULT ReportHandlerFailure(HWND h, UINT message, LPCSTR text)
{
    if (text)
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    if (message == WM_CREATE || message == WM_NCCREATE)
        return message == WM_CREATE ? -1 : FALSE;  // the creation fails
    if (message == WM_PAINT)
        ValidateRect(h, nullptr);  // no endless repainting
    return 0;
}

}  // namespace

LRESULT AfxCallWndProc(CWnd* wnd, HWND h, UINT message, WPARAM wp, LPARAM lp)
{
    MSG saved = t_current;
    t_current = MSG{h, message, wp, lp, 0, {0, 0}};
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wp, lp);
    } catch (CException* e) {
        char text[512] = {};
        BOOL hasText = e->GetErrorMessage(text, sizeof text);
        bool silent = dynamic_cast<CUserException*>(e) != nullptr;
        e->Delete();
        result = ReportHandlerFailure(
            h, message, silent ? nullptr : hasText ? text : "An unexpected error occurred.");
    } catch (const std::exception& e) {
        result = ReportHandlerFailure(h, message, e.what());
    } catch (...) {
        result = ReportHandlerFailure(h, message, "An unexpected error occurred.");
    }
    if (message == WM_NCDESTROY && wnd->m_hWnd == h)
        wnd->OnFinalDestroy();  // may delete wnd
    t_current = saved;
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND h, UINT message, WPARAM wp, LPARAM lp)
{
    CWnd* wnd = CWnd::FromHandlePermanent(h);
    if (!wnd)
        return DefWindowProcA(h, message, wp, lp);  // never drop a message
    return AfxCallWndProc(wnd, h, message, wp, lp);
}

LRESULT CALLBACK AfxWndProcW(HWND h, UINT message, WPARAM wp, LPARAM lp)
{
    if (IsCharMessage(message)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(h))
            return AfxCallWndProc(wnd, h, message, wp, lp);
        return DefWindowProcW(h, message, wp, lp);
    }
    return CallWindowProcW(g_ansiWndProc.load(), h, message, wp, lp);
}

void CWnd::InstallWndProc()
{
    WNDPROC previousW = WNDPROC(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
    WNDPROC previous = WNDPROC(SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, LONG_PTR(AfxWndProc)));
    g_ansiWndProc = WNDPROC(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, LONG_PTR(AfxWndProcW));
    bool ours = previous == AfxWndProc || previousW == AfxWndProcW;
    m_pfnSuper = ours ? nullptr : previous;
    m_pfnSuperW = ours ? nullptr : previousW;
}

bool CWnd::HasOwnWndProc() const
{
    return WNDPROC(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == AfxWndProcW;
}

void CWnd::OnFinalDestroy()
{
    // The window is going: give it its own procedure back for the rest of
    // its life, forget it, then let the object act (it may delete itself).
    if (m_pfnSuper && HasOwnWndProc())
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, LONG_PTR(m_pfnSuper));
    m_pfnSuper = nullptr;
    m_pfnSuperW = nullptr;
    Detach();
    PostNcDestroy();
}

CWnd::~CWnd()
{
    // A window that outlives its object would call into freed memory.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        if (m_pfnSuper || HasOwnWndProc())
            ::DestroyWindow(m_hWnd);
    }
    Detach();
}

const MSG* CWnd::GetCurrentMessage()
{
    return &t_current;
}

LRESULT CWnd::Default()
{
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (IsCharMessage(message)) {
        if (m_pfnSuperW)
            return CallWindowProcW(m_pfnSuperW, m_hWnd, message, wp, lp);
        return ::DefWindowProcW(m_hWnd, message, wp, lp);
    }
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wp, lp);
    return ::DefWindowProcA(m_hWnd, message, wp, lp);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wp, lp, &result))
        result = DefWindowProc(message, wp, lp);
    return result;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                           HBRUSH(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    t_lastAttached = FALSE;
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs))
        return FALSE;
    AfxHookWindowCreate(this);
    HWND h = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                             cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    t_lastAttached = AfxUnhookWindowCreate();
    // A failed creation may have attached and destroyed the window, and the
    // object may be gone with it: nothing of it is touched then.
    if (h && !t_lastAttached) {
        ::DestroyWindow(h);  // a window without its object would be unusable
        return FALSE;
    }
    return h != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent->GetSafeHwnd(),
                    reinterpret_cast<HMENU>(UINT_PTR(id)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, CCreateContext* context)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::SubclassWindow(HWND h)
{
    if (!Attach(h))
        return FALSE;
    PreSubclassWindow();
    InstallWndProc();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND item = ::GetDlgItem(parent->GetSafeHwnd(), int(id));
    return item && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, LONG_PTR(m_pfnSuper));
    m_pfnSuper = nullptr;
    m_pfnSuperW = nullptr;
    return Detach();
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* wnd = FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (h == stop || !(GetWindowLongA(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    CWnd* wnd = FromHandlePermanent(child);
    if (!wnd)
        return FALSE;
    LRESULT ignored = 0;
    return wnd->OnChildNotify(t_current.message, t_current.wParam, t_current.lParam,
                              result ? result : &ignored);
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // One class per combination, named after it; the names stay for the
    // life of the process, as the classes do.
    static std::mutex lock;
    static std::set<std::string> registered;
    char name[128];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    std::lock_guard<std::mutex> guard(lock);
    auto it = registered.find(name);
    if (it == registered.end()) {
        WNDCLASSA wc = {};
        wc.style = classStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        WNDCLASSA existing;
        if (!GetClassInfoA(wc.hInstance, name, &existing))
            RegisterClassA(&wc);
        it = registered.insert(name).first;
    }
    return it->c_str();
}
