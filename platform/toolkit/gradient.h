// Two-colour gradients for the toolkit's painting.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"

// Fills rect running from `from` at its left (horizontal) or top edge to
// `to` at the opposite edge; equal colours give one solid fill, an empty
// rect nothing.
void FillGradient(CDC* dc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal);
