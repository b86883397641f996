#include "tests/controls/window_fixture.h"

#include "gtest_wine.h"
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

bool HasPosted(HWND h, UINT message)
{
    MSG msg;
    return PeekMessageA(&msg, h, message, message, PM_NOREMOVE) != FALSE;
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

// The modal run in progress: its action, whether the action has run, when
// the run started and how long it may take.
struct ModalRun {
    std::function<void(HWND)> action;
    bool acted = false;
    bool failed = false;
    DWORD start = 0;
    DWORD limit = 0;
};
ModalRun t_modal;

BOOL CALLBACK FindDialog(HWND h, LPARAM found)
{
    char name[16] = "";
    GetClassNameA(h, name, sizeof name);
    if (lstrcmpA(name, "#32770") != 0)
        return TRUE;
    HWND* result = reinterpret_cast<HWND*>(found);
    if (IsWindowVisible(h)) {
        *result = h;
        return FALSE;
    }
    if (!*result)
        *result = h;
    return TRUE;
}

void CALLBACK ActOnShownDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, LPARAM(&dialog));
    if (!t_modal.acted && dialog && IsWindowVisible(dialog)) {
        t_modal.acted = true;
        t_modal.action(dialog);
        return;
    }
    if (GetTickCount() - t_modal.start < t_modal.limit)
        return;
    // The run cannot end by itself: fail, and end whatever dialog is left so
    // that the test goes on to its end.
    if (!t_modal.failed) {
        t_modal.failed = true;
        ADD_FAILURE() << (t_modal.acted ? "the action did not end the modal dialog within "
                                        : "no modal dialog was shown within ")
                      << t_modal.limit << " ms";
    }
    if (dialog)
        ::EndDialog(dialog, -1);
}

}  // namespace

INT_PTR RunModal(CDialog& dialog, std::function<void(HWND)> action, DWORD limit)
{
    t_modal = ModalRun{std::move(action), false, false, GetTickCount(), limit};
    UINT_PTR timer = SetTimer(nullptr, 0, 30, ActOnShownDialog);
    INT_PTR result = dialog.DoModal();
    KillTimer(nullptr, timer);
    return result;
}
