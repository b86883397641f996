// Small DNG files written with libtiff for the raw decoder tests and the raw
// fuzzing seeds: an RGGB colour filter array in a sub-IFD, with a preview in
// IFD0 stored as a JPEG stream or as uncompressed RGB, or the array alone in
// IFD0; its data 16-bit samples in one strip, several strips or tiles, or
// one JPEG stream. Compiled without the Windows macros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vt_test {

// Uncompressed16: RGB samples of 16 bits, which LibRaw reads as raw data.
enum class DngPreview { Jpeg, Uncompressed, Uncompressed16, None };

// How the array's data is stored: 16-bit samples; a lossless-JPEG stream
// (compression 7) of 12-bit samples, every one the same mid-grey and coded
// in one bit, the least lossless JPEG can take; or a stream of DCT blocks
// (compression 7 too), every block flat and coded in two bits. The streams
// fill one strip.
enum class DngData { Uncompressed, LosslessJpeg, DctJpeg };

struct DngSpec {
    int rawWidth = 96;
    int rawHeight = 64;
    DngPreview preview = DngPreview::Jpeg;
    int orientation = 1;   // TIFF Orientation of IFD0: 6 is a quarter turn clockwise
    int previewRed = 200;  // red of the preview's top-left pixel, to tell previews apart
    int rowsPerStrip = 0;  // rows of each strip of the array; 0: one strip
    int tileSize = 0;      // square tiles of the array instead of strips; 0: strips
    bool xTrans = false;   // a 6 x 6 colour pattern, as Fuji's X-Trans sensors have
    DngData data = DngData::Uncompressed;
    // Bytes of the array's data the file holds, its first ones; 0: all of it.
    // Fewer make a file whose data cannot hold the pixels it declares. Its
    // data is then one strip, whose byte count says how many it holds.
    std::size_t dataBytes = 0;
};

// Writes the file at a Linux path; false when libtiff fails.
bool WriteDng(const std::string& unixPath, const DngSpec& spec);

enum class EntryField { Count, Value };

// Rewrites a field of the entry of a tag in IFD0 of a file WriteDng made
// (little-endian): its count, or its value when that is one SHORT or LONG;
// false when the file or such an entry is not there.
bool PatchIfd0Entry(const std::string& unixPath, int tag, EntryField field, std::uint32_t value);

}  // namespace vt_test
