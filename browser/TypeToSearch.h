// Type-to-search, shared by the thumbnail browser and the preset grid: while
// the pointer is over a list that has the keyboard focus, letters and digits
// build a search text that filters it. Every key such a list takes is
// swallowed, so shortcuts without Ctrl or Alt do not act over it.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

class CWnd;

// Whether a key press goes to wnd's search: the window exists and is
// enabled, the pointer lies inside its window rectangle, and neither Ctrl
// nor Alt is down (Shift does not matter).
bool TakesSearchKey(CWnd* wnd);
// One key on the search text: Backspace drops the last character, Esc
// empties the text, the virtual keys '0'-'9' and 'A'-'Z' are appended
// while the text is shorter than maxLength; other keys change nothing.
void ApplySearchKey(CString& text, UINT key, int maxLength);
