#include "posted_scrolls.h"

std::vector<Posted> Pump(HWND parent, DWORD milliseconds)
{
    std::vector<Posted> posted;
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == parent && msg.message == WM_HSCROLL) {
                posted.push_back({LOWORD(msg.wParam), HIWORD(msg.wParam)});
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
    return posted;
}
