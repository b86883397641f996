// CHistogramCounter: per-channel counts of a sample of a 32-bit image's
// pixels, in three tables of 256 entries that the histogram display smooths
// and draws.
#pragma once

#include <windows.h>

#include "platform/framework/runtime_class.h"

class CHistogramCounter : public CObject {
public:
    // Each table starts as the ramp 0, 1 ... 255, so a display given the
    // tables before anything was counted shows a rising wedge.
    CHistogramCounter();
    CHistogramCounter(const CHistogramCounter&) = delete;
    CHistogramCounter& operator=(const CHistogramCounter&) = delete;

    // Counts every eighth pixel of every eighth row, starting with the first
    // pixel in memory: ceil(width / 8) x ceil(height / 8) samples. Rows lie
    // width x bytesPerPixel bytes apart; bytes 2, 1 and 0 of a pixel are
    // red, green and blue. Null bits clear the tables: counts smoothed by
    // an earlier display must not be smoothed a second time.
    void Count(const BYTE* bits, int width, int height, int bytesPerPixel);

    static const int kBins = 256;

    UINT* Red() { return m_red; }
    UINT* Green() { return m_green; }
    UINT* Blue() { return m_blue; }

private:
    UINT m_red[kBins];
    UINT m_green[kBins];
    UINT m_blue[kBins];
};
