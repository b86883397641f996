// The WM_HSCROLL notifications that the browser's own controls post to
// their parent, taken from the queue while the thread's other messages are
// dispatched.
#pragma once

#include <windows.h>

#include <vector>

struct Posted {
    UINT code;
    UINT index;
    bool operator==(const Posted& o) const { return code == o.code && index == o.index; }
};

// Dispatches the thread's messages for a while, keeping the WM_HSCROLL
// messages posted to parent.
std::vector<Posted> Pump(HWND parent, DWORD milliseconds);
