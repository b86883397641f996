/*
 * Each method of CResampler hands its work to the shared passes of ResamplePasses.h with three
 * bytes per pixel, or four for ResizePixels32, and turns every weighted sum into a byte by
 * truncating it after a small lift. Rows of the 24-bit methods are unpadded and top-down, so each
 * row starts width x 3 bytes after the one above it.
 */
#include "Resampler.h"

#include "ResamplePasses.h"

namespace {

// 24-bit results are truncated, so a sum of 127.9 gives 127. The sums of a
// flat colour land a rounding error below the colour (weights that add up to
// 1 in double rarely add up to exactly 1); the small lift keeps that colour.
unsigned char TruncateToByte(double sum)
{
    return resample::ClampToByte(sum + 1e-7);
}

}  // namespace

ResampleTable CResampler::BuildContributions(int outputCount, int inputCount, double scale) const
{
    return BuildResampleTable(outputCount, inputCount, scale);
}

void CResampler::ResampleRows(const unsigned char* source, int sourceWidth, int sourceHeight,
                              unsigned char* destination, int destinationWidth, int rows) const
{
    // Only the first min(rows, sourceHeight) rows are resampled; a count of zero or less fails
    // ValidSizes, so nothing is written, as with a null buffer.
    const int count = rows < sourceHeight ? rows : sourceHeight;
    // The output height is passed as 1 because this pass keeps the row count; only the widths and
    // the count are checked here.
    if (!source || !destination || !resample::ValidSizes(sourceWidth, count, destinationWidth, 1, 3))
        return;
    ResampleTable table =
        BuildContributions(destinationWidth, sourceWidth, double(destinationWidth) / sourceWidth);
    for (int y = 0; y < count; ++y)
        resample::Row<3>(source + std::size_t(y) * sourceWidth * 3,
                         destination + std::size_t(y) * destinationWidth * 3, table,
                         TruncateToByte);
}

void CResampler::ResampleColumns(const unsigned char* source, int sourceWidth, int sourceHeight,
                                 unsigned char* destination, int destinationWidth,
                                 int destinationHeight) const
{
    resample::ColumnPass<3>(source, sourceWidth, sourceHeight, destination, destinationWidth,
                            destinationHeight, TruncateToByte);
}

bool CResampler::Resize(const unsigned char* source, int sourceWidth, int sourceHeight,
                        unsigned char* destination, int destinationWidth,
                        int destinationHeight) const
{
    // Returns false only for null buffers or bad sizes; when the destinationWidth x sourceHeight
    // intermediate cannot be reserved, std::bad_alloc is thrown instead.
    return resample::Resize<3>(source, sourceWidth, sourceHeight, destination, destinationWidth,
                               destinationHeight, TruncateToByte);
}

bool CResampler::ResizePixels32(const unsigned char* source, std::ptrdiff_t sourceStride,
                                int sourceWidth, int sourceHeight, unsigned char* destination,
                                std::ptrdiff_t destinationStride, int destinationWidth,
                                int destinationHeight, const RowBandRunner& runBands) const
{
    // All four bytes are truncated, unlike CResampler32, which rounds, so each colour byte matches
    // what the 24-bit Resize gives.
    return resample::Resize<4>(resample::Rows<const unsigned char>{source, sourceStride},
                               sourceWidth, sourceHeight,
                               resample::Rows<unsigned char>{destination, destinationStride},
                               destinationWidth, destinationHeight, TruncateToByte, runBands);
}
