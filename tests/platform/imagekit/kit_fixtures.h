// Small images for the imaging kit tests: pixel patterns, files written to a
// scratch folder, and files of the hand-written formats built byte by byte
// for the variants the kit's own writers do not produce.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit_image.h"

namespace kit_test {

using Bytes = std::vector<std::uint8_t>;

// A width x height RGB image whose every pixel differs from its neighbours.
Bytes Pattern(std::uint32_t width, std::uint32_t height);

// An ImageView of 24-bit pixels.
imagekit::ImageView View24(const Bytes& rgb, std::uint32_t width, std::uint32_t height);

// Writes bytes to a file with the Win32 API; true on success.
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

// One field of a TIFF directory: SHORT (3) or LONG (4) values.
struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::vector<std::uint32_t> values;
};
// Stands for the offset of the data in a TiffFile entry's values.
constexpr std::uint32_t kTiffDataOffset = 0xFFFFFFFFu;
// A little-endian TIFF of one page: the entries (in tag order), values that
// do not fit in an entry stored after the directory, then the data.
Bytes TiffFile(const std::vector<TiffEntry>& entries, const Bytes& data);

// A Photoshop file of width x height in a colour mode (1 grey, 3 RGB) with
// PackBits rows of the given byte counts, each a series of runs of 128 zero
// bytes (a width that is a multiple of 128 decodes to black).
Bytes PsdPackBits(std::uint32_t width, std::uint32_t height, std::uint32_t mode, std::uint16_t rowBytes);

// Palette images for the hand-written readers, all 5 x 3 pixels with
// indices (x + y) % colours and palette entry i = (10 i, 20 i, 30 i).
Bytes BmpIndexed(int bits, bool rle, bool topDown);
Bytes PcxIndexed(int bitsPerPlane, int planes);
Bytes TgaIndexed(bool rle, bool topDown, bool rightToLeft);
Bytes PsdIndexed();
// The colour of index i of the palette above.
void PaletteColour(int index, std::uint8_t rgb[3]);
std::uint32_t IndexAt(std::uint32_t x, std::uint32_t y, std::uint32_t colours);

}  // namespace kit_test
