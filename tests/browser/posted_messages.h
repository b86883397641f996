// What the browser's own controls post to their parent window, caught while
// a test lets the thread's messages run.
#pragma once

#include <windows.h>

#include <vector>

struct Posted {
    UINT code;
    UINT index;
};

// Dispatches the thread's messages for a while, keeping the WM_HSCROLL
// messages posted to parent (code and index) instead of dispatching them.
std::vector<Posted> Pump(HWND parent, DWORD milliseconds);
