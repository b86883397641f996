// The command icons of the toolbar: a 4-bit bitmap resource of 16 x 15
// images whose standard-palette colours are replaced by the program's own
// before the bitmap is made for the screen.
#pragma once

#include <windows.h>

#include <cstddef>

// The program's colour for a colour of the standard 16-colour palette
// (others stay); transparent, the image manager's transparent colour or
// CLR_NONE when it is unset, always stays.
COLORREF RemapCommandIconColour(COLORREF colour, COLORREF transparent);

// A screen-compatible bitmap drawn from a packed 4-bit device-independent
// bitmap (a 40-byte header, 16 palette entries, the pixel rows) with the
// palette remapped. Null for anything else: another header size, depth,
// compression or palette size, a size of 0 or beyond 32767, or fewer bytes
// than the header says; and when the bitmap cannot be made.
HBITMAP MakeRemappedBitmap(const BYTE* packed, size_t bytes, COLORREF transparent);

// The bitmap resource id of module made with MakeRemappedBitmap; null when
// the resource is missing or not such a bitmap.
HBITMAP LoadRemappedBitmap(HINSTANCE module, UINT id, COLORREF transparent);
