/*
 * CResampler32 runs the shared passes of ResamplePasses.h on four-byte pixels and rounds each
 * weighted sum to the nearest byte. A caller may build a table once, run ResampleRow on each row
 * with it, and then empty it with FreeContributions.
 */
#include "Resampler32.h"

#include "ResamplePasses.h"

namespace {

// 32-bit results are rounded to nearest.
unsigned char RoundToByte(double sum)
{
    // Adding 0.5 before the truncating clamp rounds to nearest: 127.5 gives 128, 127.49 gives 127,
    // and any sum from 254.5 up gives 255.
    return resample::ClampToByte(sum + 0.5);
}

}  // namespace

ResampleTable CResampler32::BuildContributions(int outputCount, int inputCount,
                                               double scale) const
{
    return BuildResampleTable(outputCount, inputCount, scale);
}

void CResampler32::FreeContributions(ResampleTable& table) const
{
    table = ResampleTable();
}

void CResampler32::ResampleRow(const unsigned char* source, int sourceWidth,
                               unsigned char* destination, int destinationWidth,
                               const ResampleTable& table) const
{
    if (!source || !destination || table.count != destinationWidth || sourceWidth <= 0)
        return;
    for (const ResampleContribution& entry : table.entries) {
        // Every window must end inside the source row, so a table built for a wider row writes
        // nothing instead of reading past the row.
        if (entry.last >= sourceWidth)
            return;
    }
    resample::Row<4>(source, destination, table, RoundToByte);
}

void CResampler32::ResampleColumns(const unsigned char* source, int sourceWidth, int sourceHeight,
                                   unsigned char* destination, int destinationWidth,
                                   int destinationHeight) const
{
    resample::ColumnPass<4>(source, sourceWidth, sourceHeight, destination, destinationWidth,
                            destinationHeight, RoundToByte);
}

bool CResampler32::Resize(const unsigned char* source, int sourceWidth, int sourceHeight,
                          unsigned char* destination, int destinationWidth,
                          int destinationHeight, const RowBandRunner& runBands) const
{
    // An empty RowBandRunner cannot be called, so the default argument runs both passes on the
    // calling thread.
    if (!runBands)
        return resample::Resize<4>(source, sourceWidth, sourceHeight, destination,
                                   destinationWidth, destinationHeight, RoundToByte);
    return resample::Resize<4>(
        resample::Rows<const unsigned char>{source, std::ptrdiff_t(sourceWidth) * 4}, sourceWidth,
        sourceHeight, resample::Rows<unsigned char>{destination, std::ptrdiff_t(destinationWidth) * 4},
        destinationWidth, destinationHeight, RoundToByte, runBands);
}
