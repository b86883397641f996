// Plumbing shared by the window and dialog code: attaching an object to the
// window that a creation call is about to make, and calling an object's
// window procedure.
#pragma once

#include <windows.h>

class CWnd;

// Arms a creation hook so that the next window created on this thread is
// attached to wnd before it receives any message.
void AfxHookWindowCreate(CWnd* wnd);
// Disarms it; FALSE when no window was attached since it was armed.
BOOL AfxUnhookWindowCreate();
// TRUE when the last CreateEx on this thread gave its object a window. When
// that creation failed, the window has been destroyed again and the object
// has been through PostNcDestroy (a heap object has deleted itself), so the
// caller must not delete it.
BOOL AfxWindowWasAttached();
// Makes wnd the owner of h and routes h's messages through it.
void AfxAttachCreatedWindow(CWnd* wnd, HWND h);
// Runs wnd's WindowProc for one message with the current message set,
// reporting any exception a handler throws.
LRESULT AfxCallWndProc(CWnd* wnd, HWND h, UINT message, WPARAM wp, LPARAM lp);
