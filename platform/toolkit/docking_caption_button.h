// CDockingCaptionButton: one button of a pane caption's or floating
// window's button row (close, auto-hide), with its place and state. The
// paint manager lays the row out and draws it; the window that shows the
// caption tracks the mouse over it.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/geometry.h"

// Commands of the caption buttons.
const UINT ID_DOCKINGPANE_AUTOHIDE = 9900;
const UINT ID_DOCKINGPANE_CLOSE = 9901;

class CDockingCaptionButton {
public:
    // State bits.
    static const DWORD StateHot = 0x1;       // under the mouse
    static const DWORD StatePinned = 0x2;    // auto-hide button: the pane is pinned
    static const DWORD StatePressed = 0x4;   // held down with the mouse over it
    static const DWORD StateDisabled = 0x8;  // shown, but does nothing

    explicit CDockingCaptionButton(UINT id) : m_id(id) {}

    UINT GetID() const { return m_id; }
    BOOL IsHot() const { return (m_state & StateHot) != 0; }
    BOOL IsPressed() const { return (m_state & StatePressed) != 0; }
    BOOL IsPinned() const { return (m_state & StatePinned) != 0; }
    BOOL IsEnabled() const { return (m_state & StateDisabled) == 0; }
    DWORD GetState() const { return m_state; }
    void SetState(DWORD state) { m_state = state; }
    void SetStateBit(DWORD bit, BOOL on) { m_state = on ? m_state | bit : m_state & ~bit; }

    // Where the paint manager last put the button, in the coordinates of the
    // window that draws it.
    CRect m_rect;

private:
    UINT m_id;
    DWORD m_state = 0;
};

typedef std::vector<CDockingCaptionButton> CDockingCaptionButtons;
