// A picture of part of the virtual display, taken through the screen DC:
// what the display really shows, for pixel checks and for saving as a BMP
// file beside the test program.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "dispatch_until.h"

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

// Pictures of area (screen coordinates) taken until ready holds for one, for
// at most limit milliseconds: what a window paints reaches the display a
// little later, later still on a busy machine. The last picture taken.
// Messages are not dispatched meanwhile.
ScreenShot ScreenShotWhen(const RECT& area, const std::function<bool(const ScreenShot&)>& ready,
                          DWORD limit = vt_test::kPatience);
