// Triangle-filter resampler for unpadded 24-bit rows (red, green, blue), the
// engine of the raster image's resize method 20.
#pragma once

#include <cstddef>

#include "ResampleFilter.h"

class CResampler {
public:
    virtual ~CResampler() = default;

    // Contribution table for inputCount samples mapped to outputCount, with
    // scale = outputCount / inputCount.
    ResampleTable BuildContributions(int outputCount, int inputCount, double scale) const;

    // Horizontal pass: each of the first `rows` rows of source (at most
    // sourceHeight) becomes a row of destinationWidth pixels in destination.
    void ResampleRows(const unsigned char* source, int sourceWidth, int sourceHeight,
                      unsigned char* destination, int destinationWidth, int rows) const;
    // Vertical pass: the sourceHeight rows of every column become
    // destinationHeight rows; source and destination are sourceWidth wide.
    void ResampleColumns(const unsigned char* source, int sourceWidth, int sourceHeight,
                         unsigned char* destination, int destinationWidth,
                         int destinationHeight) const;

    // The whole resize: rows into an intermediate image of destinationWidth x
    // sourceHeight, then its columns into destination. Returns false, writing
    // nothing, when a size is not positive or too large.
    bool Resize(const unsigned char* source, int sourceWidth, int sourceHeight,
                unsigned char* destination, int destinationWidth, int destinationHeight) const;
    // The same resize of 32-bit pixels, all four bytes by the 24-bit rule,
    // between rows that lie a stride apart (negative for bottom-up rows), with
    // both passes split into the bands of runBands. Each colour byte comes out
    // as Resize gives it for a red, green, blue copy of the pixels, whatever
    // the bands.
    bool ResizePixels32(const unsigned char* source, std::ptrdiff_t sourceStride, int sourceWidth,
                        int sourceHeight, unsigned char* destination,
                        std::ptrdiff_t destinationStride, int destinationWidth,
                        int destinationHeight, const RowBandRunner& runBands) const;
};
