// The WM_HSCROLL notifications that the browser's own controls post to
// their parent, taken from the queue while the thread's other messages go
// through a loop like the program's (Unicode, the PreTranslateMessage of the
// window and its parents first).
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

struct Posted {
    UINT code;
    UINT index;
    bool operator==(const Posted& o) const { return code == o.code && index == o.index; }
};

// Dispatches the thread's messages for a while, keeping the WM_HSCROLL
// messages posted to parent.
std::vector<Posted> Pump(HWND parent, DWORD milliseconds);
// Dispatches the thread's messages until done() holds; false when it still
// does not after vt_test::kPatience milliseconds. The WM_HSCROLL messages
// posted to parent are added to posted, and every WM_KEYDOWN and WM_CHAR
// that no PreTranslateMessage took (so a window procedure received it) to
// keys.
bool PumpUntil(HWND parent, const std::function<bool()>& done, std::vector<Posted>& posted,
               std::vector<UINT>& keys);
