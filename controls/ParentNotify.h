// How the program's own controls report to their parent: a posted
// WM_HSCROLL carrying the control's window in lParam.
#pragma once

#include <windows.h>

class CWnd;

// Posts WM_HSCROLL with wParam and lParam = the window's handle to the
// window's parent; nothing when it has none.
void PostParentHScroll(CWnd* wnd, WPARAM wParam);
// The same with wParam = MAKEWPARAM(code, value).
void NotifyParentHScroll(CWnd* control, int code, int value);
