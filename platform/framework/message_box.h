// Message boxes of the framework: owned by the thread's active window (so
// they are modal to it) and titled with the program's name.
#pragma once

#include <windows.h>

int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text is string-table entry textId.
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = UINT(-1));
