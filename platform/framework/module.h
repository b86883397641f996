// The module that resources are loaded from (string table, dialog templates,
// bitmaps, menus). The program's executable unless set otherwise.
#pragma once

#include <windows.h>

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
