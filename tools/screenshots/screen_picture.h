// Pictures of the screen for the help pages: an area of the virtual display
// as it is shown, scaled down to a width and written as PNG through the
// program's own image writer.
#pragma once

#include <windows.h>

#include <string>

// Writes the part of area (screen coordinates) that is on the screen to path
// as PNG, scaled down with the program's resampler when wider than maxWidth.
// False on failure.
bool SaveScreenArea(const RECT& area, int maxWidth, const std::string& path);
