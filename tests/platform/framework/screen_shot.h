// A picture of part of the virtual display, taken through the screen DC:
// what the display really shows, for pixel checks and for saving as a BMP
// file beside the test program.
#pragma once

#include <windows.h>

#include <vector>

class ScreenShot {
public:
    // area is in screen coordinates.
    explicit ScreenShot(const RECT& area);

    // The colour at a point of the screen inside the area.
    COLORREF At(int x, int y) const;
    // Writes the picture as name in the test program's folder.
    void Save(const char* name) const;

private:
    RECT m_area;
    int m_width, m_height;
    std::vector<DWORD> m_pixels;  // top-down rows, 0x00RRGGBB
};
