#include "platform/framework/owned_window_order.h"

#include <vector>

namespace {

// The second look, on a timer of the owner's: the display's answer to the
// owner coming forward has arrived by then.
const UINT_PTR kSecondLookTimer = 0xE0F1;
const UINT kSecondLookDelay = 50;

bool IsOwnedBy(HWND window, HWND owner)
{
    return window && ::GetWindow(window, GW_OWNER) == owner;
}

bool IsForeground(HWND owner)
{
    const HWND foreground = ::GetForegroundWindow();
    return foreground == owner || IsOwnedBy(foreground, owner);
}

void BringForwardWhenBehind(HWND owner)
{
    if (!IsForeground(owner) || !::IsWindowVisible(owner) || ::IsIconic(owner))
        return;
    // The owned windows from the front to the back.
    std::vector<HWND> owned;
    bool behind = false, pastOwner = false;
    for (HWND w = ::GetWindow(owner, GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == owner) {
            pastOwner = true;
        } else if (IsOwnedBy(w, owner) && ::IsWindowVisible(w)) {
            owned.push_back(w);
            behind = behind || pastOwner;
        }
    }
    if (!behind)
        return;
    // Each comes first in the system's order, which restacks it on the
    // display as well.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CALLBACK SecondLook(HWND owner, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(owner, id);
    // Whatever the display has reported meanwhile is applied first.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    BringForwardWhenBehind(owner);
}

}  // namespace

void COwnedWindowOrder::OnIdle(HWND owner)
{
    const HWND focus = ::GetFocus();
    const bool isForeground = IsForeground(owner);
    const bool focusCameIn = focus != m_lastFocus && focus && (focus == owner || ::IsChild(owner, focus));
    if (focusCameIn || (isForeground && !m_wasForeground))
        ::SetTimer(owner, kSecondLookTimer, kSecondLookDelay, SecondLook);
    m_lastFocus = focus;
    m_wasForeground = isForeground;
}
