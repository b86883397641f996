/*
 * Drains the thread's message queue the way the program's loop does, except that WM_HSCROLL
 * messages addressed to the parent are recorded instead of dispatched; everything else goes
 * through CWnd::WalkPreTranslateTree first, then TranslateMessage and DispatchMessageW. Pump
 * repeats the drain for a fixed time, while PumpUntil repeats it until a condition holds or
 * vt_test::kPatience runs out, and also collects key messages that reached a window procedure.
 */
#include "posted_scrolls.h"

#include "dispatch_until.h"
#include "platform/framework/wnd.h"

namespace {

void DispatchWaiting(HWND parent, std::vector<Posted>& posted, std::vector<UINT>& keys)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == parent && msg.message == WM_HSCROLL) {
            posted.push_back({LOWORD(msg.wParam), HIWORD(msg.wParam)});
            continue;
        }
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR)
            keys.push_back(msg.message);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

std::vector<Posted> Pump(HWND parent, DWORD milliseconds)
{
    std::vector<Posted> posted;
    std::vector<UINT> keys;
    const DWORD start = GetTickCount();
    do {
        DispatchWaiting(parent, posted, keys);
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
    return posted;
}

bool PumpUntil(HWND parent, const std::function<bool()>& done, std::vector<Posted>& posted, std::vector<UINT>& keys)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // Asks done() once more, so a condition that came true during the last drain still counts
        // as success.
        if (GetTickCount() - start > vt_test::kPatience)
            return done();
        DispatchWaiting(parent, posted, keys);
        Sleep(5);
    }
    return true;
}
