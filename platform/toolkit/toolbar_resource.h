// Reading a toolbar resource (RT_TOOLBAR): button size and the command id
// of each button, 0 for a separator.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/geometry.h"

#ifndef RT_TOOLBAR
#define RT_TOOLBAR MAKEINTRESOURCEA(241)
#endif

// FALSE when the resource is missing or its counts do not fit its size.
BOOL LoadToolBarResource(UINT id, CSize& buttonSize, std::vector<UINT>& ids);
