// Type-to-search, shared by the thumbnail browser and the preset grid: while
// the pointer is over a list that has the keyboard focus, typed letters and
// digits build a search text that filters it. Every key such a list takes is
// swallowed, so shortcuts without Ctrl or Alt do not act over it.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

class CWnd;

// Whether a key press goes to wnd's search: the window exists and is
// enabled, the pointer lies inside its window rectangle, and neither Ctrl
// nor Alt is down (Shift does not matter).
bool TakesSearchKey(CWnd* wnd);
// One key press on the search text, given as the WM_KEYDOWN message that
// reached the list: Backspace drops the last character, Esc empties the
// text, and a key that types a letter or digit of any script appends it
// (as UTF-8) while the text holds fewer than maxLength characters; other
// keys change nothing. The key is translated into its character messages
// here and they are taken from the queue, so no window receives them.
void ApplySearchKey(CString& text, const MSG& keyDown, int maxLength);
