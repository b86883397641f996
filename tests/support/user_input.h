// Keyboard and mouse input as a user gives it, for the tests of input
// handling: it goes into the system's input queue (SendInput) and reaches
// the windows through the message loop, like the devices' own.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace vt_test {

// Puts h's top-level window in front and gives h the keyboard focus.
void FocusForTyping(HWND h);
// Types text (UTF-8) into the focused window: each UTF-16 unit as a press
// and release of a Unicode key, as an input method delivers characters
// whatever the keyboard layout, while the modifiers are held (VK_MENU:
// the characters come as WM_SYSCHAR).
void TypeText(const std::string& text, std::initializer_list<WORD> modifiers = {});
// Presses and releases key (a virtual key) while the modifiers are held
// (VK_CONTROL, VK_SHIFT, VK_MENU).
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// Moves the pointer to the screen point and clicks the left button there.
void ClickAt(POINT screen);
// Moves the pointer to the screen point.
void MoveTo(POINT screen);
// Moves the pointer to the screen point and turns the wheel there by delta
// (WHEEL_DELTA a notch; positive away from the user).
void TurnWheel(POINT screen, int delta);
// The window's text, read through the Unicode call and given as UTF-8.
std::string WindowTextUtf8(HWND h);

// Answers the next dialog of this thread that shows the edit editId, from
// a thread timer while its modal loop runs: selects the edit's text,
// types text over it, and once the edit shows it (or after ten seconds)
// clicks the button buttonId. Start before the dialog opens, Stop after.
struct DialogTyping {
    static void Start(int editId, const std::string& text, int buttonId);
    static void Stop();
    // Where the answered dialog stood on the screen when it was shown.
    static RECT shownAt;
};

}  // namespace vt_test
