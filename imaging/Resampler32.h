// Triangle-filter resampler for 32-bit pixels (four bytes, all carried), the
// engine of CDib32's resizes and of the navigator's thumbnail.
#pragma once

#include "ResampleFilter.h"

class CResampler32 {
public:
    virtual ~CResampler32() = default;

    ResampleTable BuildContributions(int outputCount, int inputCount, double scale) const;
    // Empties a table after its pass.
    void FreeContributions(ResampleTable& table) const;

    // Horizontal pass of one row of sourceWidth pixels into destinationWidth
    // pixels with a table built by the caller for that mapping.
    void ResampleRow(const unsigned char* source, int sourceWidth, unsigned char* destination,
                     int destinationWidth, const ResampleTable& table) const;
    // Vertical pass of a whole image sourceWidth (= destinationWidth) pixels wide.
    void ResampleColumns(const unsigned char* source, int sourceWidth, int sourceHeight,
                         unsigned char* destination, int destinationWidth,
                         int destinationHeight) const;

    // The whole resize, as CResampler::Resize, on the calling thread or
    // with both passes split into the bands of runBands. Returns false,
    // writing nothing, when a size is not positive or too large.
    bool Resize(const unsigned char* source, int sourceWidth, int sourceHeight,
                unsigned char* destination, int destinationWidth, int destinationHeight,
                const RowBandRunner& runBands = RowBandRunner()) const;
};
