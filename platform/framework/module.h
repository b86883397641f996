// The module that resources are loaded from (string table, dialog templates,
// bitmaps, menus): the program's executable unless set otherwise; and the
// executable's name.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
// The executable's file name without folder and extension.
CString AfxProgramName();
