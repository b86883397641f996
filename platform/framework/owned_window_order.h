// COwnedWindowOrder: keeps the visible windows that a top-level window owns
// (a splash, floating tool windows, a modeless dialog) in front of it, as
// the system promises for owned windows.
//
// Under Wine without a window manager the display brings a window to the
// front whenever the keyboard focus comes into it, and leaves its owned
// windows behind; once the display reports the part of the owner they
// covered, the system's order follows, with no message to any of the
// windows. The owner's idle work calls OnIdle, which notices such moments
// and brings the owned windows forward again.
#pragma once

#include <windows.h>

class COwnedWindowOrder {
public:
    // When owner may have been brought to the front since the last call
    // (the focus came into it, or it or one of its owned windows became the
    // foreground window), looks again shortly, once the display has
    // answered: owned windows found behind owner are brought back in front
    // of it, all of them the lowest first, so that they keep their order
    // among themselves.
    void OnIdle(HWND owner);

private:
    HWND m_lastFocus = nullptr;
    bool m_wasForeground = false;
};
