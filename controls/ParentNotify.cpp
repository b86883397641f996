/*
 * Reports to a control's parent by posting, so the parent handles the message after the current
 * one returns.
 */
#include "controls/ParentNotify.h"

#include "platform/framework/wnd.h"

void PostParentHScroll(CWnd* wnd, WPARAM wParam)
{
    HWND parent = ::GetParent(wnd->GetSafeHwnd());
    if (parent)
        ::PostMessageA(parent, WM_HSCROLL, wParam, LPARAM(wnd->GetSafeHwnd()));
}

void NotifyParentHScroll(CWnd* control, int code, int value)
{
    // Example: code 8 and row 5 give wParam 0x00050008.
    PostParentHScroll(control, MAKEWPARAM(code, value));
}
