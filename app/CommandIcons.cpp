/*
 * Turns a 4-bit bitmap resource into a screen bitmap whose palette entries pass through
 * RemapCommandIconColour. LoadRemappedBitmap finds and locks the resource and hands its bytes to
 * MakeRemappedBitmap. That function checks the header, remaps a copy of the palette, and draws the
 * unchanged pixel rows through the copy with StretchDIBits. Only the palette is edited; the pixel
 * bytes are read where they lie.
 */
#include "CommandIcons.h"

#include <cstdint>
#include <cstring>

namespace {

struct ColourPair {
    COLORREF from;
    COLORREF to;
};

// Pairs are searched in order and the first match wins; a colour that is not listed comes back
// unchanged.
const ColourPair kRemap[] = {
    {RGB(0, 128, 0), RGB(0, 151, 94)},
    {RGB(255, 0, 0), RGB(172, 83, 164)},
    {RGB(128, 0, 0), RGB(123, 1, 126)},
    {RGB(0, 0, 255), RGB(58, 123, 252)},
    {RGB(0, 0, 128), RGB(1, 81, 205)},
    {RGB(128, 128, 128), RGB(100, 100, 100)},
    {RGB(128, 128, 0), RGB(8, 167, 228)},
    {RGB(192, 192, 192), RGB(205, 198, 187)},
    {RGB(255, 255, 0), RGB(33, 218, 255)},
    {RGB(0, 255, 0), RGB(56, 218, 255)},
};

const int kPaletteSize = 16;
const LONG kMaxSide = 32767;

// Mirrors the packed layout, the header followed directly by 16 palette entries, so one memcpy
// fills both.
struct FourBitInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[kPaletteSize];
};

}  // namespace

COLORREF RemapCommandIconColour(COLORREF colour, COLORREF transparent)
{
    // The transparent colour is tested first, so it is kept even when the table lists it.
    if (colour == transparent)
        return colour;
    for (const ColourPair& pair : kRemap) {
        if (pair.from == colour)
            return pair.to;
    }
    return colour;
}

HBITMAP MakeRemappedBitmap(const BYTE* packed, size_t bytes, COLORREF transparent)
{
    FourBitInfo info;
    if (!packed || bytes < sizeof info)
        return nullptr;
    // The header and palette are copied out because the resource bytes are read-only and the
    // palette must be edited.
    std::memcpy(&info, packed, sizeof info);
    const BITMAPINFOHEADER& h = info.header;
    // For a 4-bit bitmap a biClrUsed of 0 means the full 16 entries, so both 0 and 16 are
    // accepted.
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 4 ||
        h.biCompression != BI_RGB || (h.biClrUsed != 0 && h.biClrUsed != kPaletteSize))
        return nullptr;
    // Only positive heights (bottom-up rows) pass. The 32767 cap keeps stride x height far inside
    // 64 bits.
    if (h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight <= 0 || h.biHeight > kMaxSide)
        return nullptr;
    // Each row is padded to whole 4-byte units; for example, a width of 16 gives (64 + 31) / 32 x
    // 4 = 8 bytes, so 15 rows need 120 bytes after the palette.
    const uint64_t stride = ((uint64_t(h.biWidth) * 4 + 31) / 32) * 4;
    // The subtraction cannot wrap because bytes was already checked to be at least sizeof info.
    if (stride * uint64_t(h.biHeight) > bytes - sizeof info)
        return nullptr;

    for (RGBQUAD& entry : info.colours) {
        const COLORREF colour =
            RemapCommandIconColour(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue), transparent);
        entry.rgbRed = GetRValue(colour);
        entry.rgbGreen = GetGValue(colour);
        entry.rgbBlue = GetBValue(colour);
    }

    HDC screen = GetDC(nullptr);
    // The bitmap is made compatible with the screen rather than with the memory DC, whose default
    // bitmap is monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, h.biWidth, h.biHeight);
    HDC memory = bitmap ? CreateCompatibleDC(screen) : nullptr;
    if (memory) {
        // The old object is selected back before DeleteDC, so the bitmap is left unselected and
        // can be returned.
        HGDIOBJ old = SelectObject(memory, bitmap);
        StretchDIBits(memory, 0, 0, h.biWidth, h.biHeight, 0, 0, h.biWidth, h.biHeight,
                      packed + sizeof info, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                      SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else if (bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HBITMAP LoadRemappedBitmap(HINSTANCE module, UINT id, COLORREF transparent)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return nullptr;
    return MakeRemappedBitmap(static_cast<const BYTE*>(data), SizeofResource(module, found), transparent);
}
