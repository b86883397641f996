/*
 * Builds per-channel histograms from a pixel buffer, reading each pixel's bytes as blue, green,
 * red and counting only every eighth pixel of every eighth row.
 */
#include "controls/HistogramCounter.h"

#include <cstring>

CHistogramCounter::CHistogramCounter()
{
    for (int i = 0; i < kBins; ++i)
        m_red[i] = m_green[i] = m_blue[i] = UINT(i);
}

void CHistogramCounter::Count(const BYTE* bits, int width, int height, int bytesPerPixel)
{
    memset(m_red, 0, sizeof m_red);
    memset(m_green, 0, sizeof m_green);
    memset(m_blue, 0, sizeof m_blue);
    if (!bits)
        return;
    // Rows are taken as exactly width × bytesPerPixel bytes apart, with no padding.
    const size_t stride = size_t(width) * bytesPerPixel;
    for (int row = 0; row < height; row += 8) {
        const BYTE* line = bits + row * stride;
        for (int column = 0; column < width; column += 8) {
            const BYTE* pixel = line + size_t(column) * bytesPerPixel;
            ++m_red[pixel[2]];
            ++m_green[pixel[1]];
            ++m_blue[pixel[0]];
        }
    }
}
