#include "tests/controls/window_fixture.h"

#include <algorithm>

#include "platform/framework/data_exchange.h"

BOOL TestDialog::CreateShown()
{
    if (!CDialog::Create(IDD_SKINNED, nullptr))
        return FALSE;
    // Away from the corner where other test programs on the same display
    // put their windows: hover and pointer tests need it uncovered.
    SetWindowPos(nullptr, 1000, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    Pump();
    return TRUE;
}

void TestDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_LABEL, m_label);
    DDX_Control(dx, IDC_LABEL_CENTRE, m_centreLabel);
    DDX_Control(dx, IDC_COMBO, m_combo);
}

BOOL TestDialog::OnInitDialog()
{
    if (m_beforeInit)
        m_beforeInit(*this);
    CSkinDialog::OnInitDialog();
    if (m_onInit)
        m_onInit(*this);
    return TRUE;
}

BOOL TestDialog::OnCommand(WPARAM wp, LPARAM lp)
{
    if (HIWORD(wp) == BN_CLICKED && lp) {
        // The reflected click has run first: the state is already updated.
        BOOL handled = CSkinDialog::OnCommand(wp, lp);
        m_clicks.push_back({LOWORD(wp), int(::SendMessageA(HWND(lp), BM_GETCHECK, 0, 0))});
        return handled;
    }
    return CSkinDialog::OnCommand(wp, lp);
}

LRESULT TestDialog::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_HSCROLL)
        m_hscrolls.push_back({LOWORD(wp), HIWORD(wp), HWND(lp)});
    return CSkinDialog::WindowProc(message, wp, lp);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void PressKey(HWND target, UINT key)
{
    PostMessageA(target, WM_KEYDOWN, key, 1);
    MSG msg;
    while (PeekMessageA(&msg, target, 0, 0, PM_REMOVE)) {
        if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void PumpWindow(HWND h, DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, h, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        DWORD now = GetTickCount();
        if (int(end - now) <= 0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout)
{
    const DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (done())
            return true;
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeout)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeout - elapsed, 50), QS_ALLINPUT);
    }
}

std::vector<Posted> TakeHScrolls(HWND h)
{
    std::vector<Posted> posted;
    MSG msg;
    while (PeekMessageA(&msg, h, WM_HSCROLL, WM_HSCROLL, PM_REMOVE))
        posted.push_back({LOWORD(msg.wParam), HIWORD(msg.wParam), HWND(msg.lParam)});
    return posted;
}

COLORREF WindowPixel(HWND h, int x, int y)
{
    // Read from the window's own surface: what reaches the X display is
    // flushed there a little later, and other programs' windows may cover it.
    HWND top = GetAncestor(h, GA_ROOT);
    RECT r;
    GetWindowRect(top, &r);
    HDC dc = GetWindowDC(top);
    COLORREF c = GetPixel(dc, x - r.left, y - r.top);
    ReleaseDC(top, dc);
    return c;
}

POINT ClientPointOnScreen(HWND h, int x, int y)
{
    POINT p = {x, y};
    ClientToScreen(h, &p);
    return p;
}

namespace {

std::function<void(HWND)> t_modalAction;

BOOL CALLBACK FindShownDialog(HWND h, LPARAM found)
{
    char name[16] = "";
    GetClassNameA(h, name, sizeof name);
    if (IsWindowVisible(h) && lstrcmpA(name, "#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = h;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK ActOnShownDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND shown = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownDialog, LPARAM(&shown));
    if (!shown)
        return;
    KillTimer(nullptr, id);
    t_modalAction(shown);
}

}  // namespace

INT_PTR RunModal(CDialog& dialog, std::function<void(HWND)> action)
{
    t_modalAction = std::move(action);
    UINT_PTR timer = SetTimer(nullptr, 0, 30, ActOnShownDialog);
    INT_PTR result = dialog.DoModal();
    KillTimer(nullptr, timer);
    return result;
}
