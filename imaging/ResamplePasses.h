// The two passes shared by the 24-bit and 32-bit resamplers, parameterised by
// the bytes per pixel and by how a weighted sum becomes a byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "PixelMemory.h"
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
// window, each channel summed in double in window order (the channels of a
// pixel side by side, which leaves each channel's sum as it is).
template <int Channels, class ToByte>
void Row(const unsigned char* source, unsigned char* destination, const ResampleTable& table,
         ToByte toByte)
{
    for (int j = 0; j < table.count; ++j) {
        const ResampleContribution& entry = table.entries[j];
        double sums[Channels] = {};
        const unsigned char* pixel = source + std::size_t(entry.first) * Channels;
        for (int k = entry.first; k <= entry.last; ++k, pixel += Channels) {
            const double w = entry.weights[k - entry.first];
            for (int ch = 0; ch < Channels; ++ch)
                sums[ch] += w * pixel[ch];
        }
        for (int ch = 0; ch < Channels; ++ch)
            destination[std::size_t(j) * Channels + ch] = toByte(sums[ch]);
    }
}

// Rows of an image in memory: the top row and the distance in bytes from a
// row to the one below it, negative for a bottom-up bitmap.
template <class Byte>
struct Rows {
    Byte* top;
    std::ptrdiff_t stride;
    Byte* operator[](int y) const { return top + y * stride; }
};

// Runs work(first, end) once over all count rows on the calling thread.
struct InOneBand {
    template <class Work>
    void operator()(int count, const Work& work) const
    {
        work(0, count);
    }
};

// Every column of a width-pixel image, from the source's rows to output rows
// first..end-1 of the table. Rows are accumulated whole so that memory is
// read row by row; each output value is still the sum over its window in
// window order.
template <int Channels, class ToByte>
void Columns(Rows<const unsigned char> source, int width, Rows<unsigned char> destination,
             const ResampleTable& table, int first, int end, ToByte toByte)
{
    const std::size_t rowBytes = std::size_t(width) * Channels;
    std::vector<double> sums(rowBytes);
    for (int j = first; j < end; ++j) {
        const ResampleContribution& entry = table.entries[j];
        std::fill(sums.begin(), sums.end(), 0.0);
        for (int k = entry.first; k <= entry.last; ++k) {
            const double w = entry.weights[k - entry.first];
            const unsigned char* row = source[k];
            for (std::size_t i = 0; i < rowBytes; ++i)
                sums[i] += w * row[i];
        }
        unsigned char* out = destination[j];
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
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(sourceWidth) * Channels;
    Columns<Channels>(Rows<const unsigned char>{source, rowBytes}, sourceWidth,
                      Rows<unsigned char>{destination, rowBytes}, table, 0, table.count, toByte);
}

// The whole resize: rows into an intermediate image of the new width and the
// old height, then its columns. An unchanged side still runs its pass; the
// table of scale 1 reproduces every sample exactly. forRows(count, work)
// calls work(first, end) on disjoint bands that cover 0..count-1, on any
// threads: each band of a pass writes only its own rows, so the bytes do not
// depend on the bands.
template <int Channels, class ToByte, class ForRows>
bool Resize(Rows<const unsigned char> source, int sourceWidth, int sourceHeight,
            Rows<unsigned char> destination, int destinationWidth, int destinationHeight,
            ToByte toByte, const ForRows& forRows)
{
    if (!source.top || !destination.top ||
        !ValidSizes(sourceWidth, sourceHeight, destinationWidth, destinationHeight, Channels))
        return false;
    const std::size_t middleRow = std::size_t(destinationWidth) * Channels;
    CPixelBlock middle;
    auto* middleBytes = static_cast<unsigned char*>(middle.Reserve(middleRow * sourceHeight));
    if (!middleBytes)
        throw std::bad_alloc();
    const Rows<unsigned char> middleRows{middleBytes, std::ptrdiff_t(middleRow)};
    const ResampleTable rows = BuildResampleTable(destinationWidth, sourceWidth,
                                                  double(destinationWidth) / sourceWidth);
    forRows(sourceHeight, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            Row<Channels>(source[y], middleRows[y], rows, toByte);
    });
    const ResampleTable columns = BuildResampleTable(destinationHeight, sourceHeight,
                                                     double(destinationHeight) / sourceHeight);
    forRows(destinationHeight, [&](int first, int end) {
        Columns<Channels>(Rows<const unsigned char>{middleRows.top, middleRows.stride},
                          destinationWidth, destination, columns, first, end, toByte);
    });
    return true;
}

// The resize of contiguous top-down rows on the calling thread.
template <int Channels, class ToByte>
bool Resize(const unsigned char* source, int sourceWidth, int sourceHeight,
            unsigned char* destination, int destinationWidth, int destinationHeight, ToByte toByte)
{
    return Resize<Channels>(
        Rows<const unsigned char>{source, std::ptrdiff_t(sourceWidth) * Channels}, sourceWidth,
        sourceHeight, Rows<unsigned char>{destination, std::ptrdiff_t(destinationWidth) * Channels},
        destinationWidth, destinationHeight, toByte, InOneBand());
}

}  // namespace resample
