// Triangle-filter resampler for unpadded 24-bit rows (red, green, blue), the
// engine of the raster image's resize method 20.
#pragma once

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
};
