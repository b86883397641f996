#include "dispatch_until.h"

#include <algorithm>

namespace vt_test {

bool DispatchUntil(const std::function<bool()>& done, DWORD limit, HWND window)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        const DWORD spent = GetTickCount() - start;
        if (spent >= limit)
            return false;
        // Woken by the next message, or soon for a condition that another
        // thread or the display makes true.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(10, limit - spent), QS_ALLINPUT);
    }
}

}  // namespace vt_test
