// The painting of a caption label apart from its window: a bar filled by
// the static's alignment style with its text in white bold type.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"

// Fills r with the colour the static style picks (right-aligned blue-grey,
// centred rose, otherwise labelColour) and centres text on one line in it.
void PaintCaptionLabel(CDC* dc, const CRect& r, DWORD style, COLORREF labelColour,
                       const CString& text);
