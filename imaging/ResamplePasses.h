// The two passes shared by the 24-bit and 32-bit resamplers, parameterised by
// the bytes per pixel and by how a weighted sum becomes a byte.
#pragma once

#include <algorithm>
#include <vector>

#include "ResampleFilter.h"
#include "SizeMath.h"

namespace resample {

// A sum already lifted for its rounding rule, truncated into 0..255.
inline unsigned char ClampToByte(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<unsigned char>(v);
}

// One output row: every output pixel is the weighted sum of its source
// window, each channel summed in double in window order.
template <int Channels, class ToByte>
void Row(const unsigned char* source, unsigned char* destination, const ResampleTable& table,
         ToByte toByte)
{
    for (int j = 0; j < table.count; ++j) {
        const ResampleContribution& entry = table.entries[j];
        for (int ch = 0; ch < Channels; ++ch) {
            double sum = 0.0;
            for (int k = entry.first; k <= entry.last; ++k)
                sum += entry.weights[k - entry.first] * source[std::size_t(k) * Channels + ch];
            destination[std::size_t(j) * Channels + ch] = toByte(sum);
        }
    }
}

// Every column of a width-pixel image from sourceHeight to the table's count
// rows. Rows are accumulated whole so that memory is read row by row; each
// output value is still the sum over its window in window order.
template <int Channels, class ToByte>
void Columns(const unsigned char* source, int width, unsigned char* destination,
             const ResampleTable& table, ToByte toByte)
{
    const std::size_t rowBytes = std::size_t(width) * Channels;
    std::vector<double> sums(rowBytes);
    for (int j = 0; j < table.count; ++j) {
        const ResampleContribution& entry = table.entries[j];
        std::fill(sums.begin(), sums.end(), 0.0);
        for (int k = entry.first; k <= entry.last; ++k) {
            const double w = entry.weights[k - entry.first];
            const unsigned char* row = source + std::size_t(k) * rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i)
                sums[i] += w * row[i];
        }
        unsigned char* out = destination + std::size_t(j) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i)
            out[i] = toByte(sums[i]);
    }
}

// Sizes a resize needs: false when a side is not positive or a buffer size
// does not fit in size_t.
inline bool ValidSizes(int sourceWidth, int sourceHeight, int destinationWidth,
                       int destinationHeight, int channels)
{
    std::size_t bytes = 0;
    return sourceWidth > 0 && sourceHeight > 0 && destinationWidth > 0 && destinationHeight > 0 &&
           CheckedProduct(bytes, sourceWidth, sourceHeight, channels) &&
           CheckedProduct(bytes, destinationWidth, sourceHeight, channels) &&
           CheckedProduct(bytes, destinationWidth, destinationHeight, channels);
}

// The vertical pass of a whole image with its own table; nothing for sizes
// that do not fit or a width that changes.
template <int Channels, class ToByte>
void ColumnPass(const unsigned char* source, int sourceWidth, int sourceHeight,
                unsigned char* destination, int destinationWidth, int destinationHeight,
                ToByte toByte)
{
    if (!source || !destination || sourceWidth != destinationWidth ||
        !ValidSizes(sourceWidth, sourceHeight, destinationWidth, destinationHeight, Channels))
        return;
    ResampleTable table = BuildResampleTable(destinationHeight, sourceHeight,
                                             double(destinationHeight) / sourceHeight);
    Columns<Channels>(source, sourceWidth, destination, table, toByte);
}

// The whole resize: rows into an intermediate image of the new width and the
// old height, then its columns. An unchanged side still runs its pass; the
// table of scale 1 reproduces every sample exactly.
template <int Channels, class ToByte>
bool Resize(const unsigned char* source, int sourceWidth, int sourceHeight,
            unsigned char* destination, int destinationWidth, int destinationHeight, ToByte toByte)
{
    if (!source || !destination ||
        !ValidSizes(sourceWidth, sourceHeight, destinationWidth, destinationHeight, Channels))
        return false;
    const std::size_t sourceRow = std::size_t(sourceWidth) * Channels;
    const std::size_t middleRow = std::size_t(destinationWidth) * Channels;
    std::vector<unsigned char> middle(middleRow * sourceHeight);
    {
        ResampleTable rows = BuildResampleTable(destinationWidth, sourceWidth,
                                                double(destinationWidth) / sourceWidth);
        for (int y = 0; y < sourceHeight; ++y)
            Row<Channels>(source + y * sourceRow, middle.data() + y * middleRow, rows, toByte);
    }
    ResampleTable columns = BuildResampleTable(destinationHeight, sourceHeight,
                                               double(destinationHeight) / sourceHeight);
    Columns<Channels>(middle.data(), destinationWidth, destination, columns, toByte);
    return true;
}

}  // namespace resample
