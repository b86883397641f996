// Drawing pieces shared by the thumbnail browser and the folder list.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"

// The system menu font at a given height, created for one paint.
void CreateMenuFont(CFont& font, int height);
// A one-pixel frame, and a solid fill, of one colour.
void FrameSolid(CDC* dc, const RECT& r, COLORREF colour);
void FillSolid(CDC* dc, const RECT& r, COLORREF colour);
// The name a row or cell shows: the path without a trailing backslash, from
// its last backslash on ("C:" for a drive, ".." for a parent item).
CString ShortName(CString path);
// A scroll-bar thumb drawn as a vertical capsule: two discs as wide as the
// thumb (made even) joined by a rectangle; a thumb 3 pixels wide or less is
// a plain rectangle.
void DrawCapsule(CDC* dc, RECT r, COLORREF colour);
// Darkens the pixels of a band n pixels wide below and right of a rectangle,
// from 40 % at its edge to 6 % at the band's outer edge, with rounded corners.
void DrawSoftShadow(CDC* dc, const RECT& rect, int n);
