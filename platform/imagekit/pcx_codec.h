// ZSoft PCX. Reads run-length encoded and uncompressed files of 1 bit with
// 1 to 4 planes (2 to 16 colours), 2 and 4 bits packed in one plane with the
// header palette, 8 bits in one plane with the palette at the end of the file
// (grey when it has none), and 8 bits in 3 or 4 planes as 24-bit colour (the
// fourth plane is dropped). Runs may continue from one row into the next.
// Writes 24-bit files as three run-length encoded planes.
#pragma once

#include <vector>

#include "kit_image.h"

namespace imagekit {

// Width, height and bits per pixel (bits x planes); resolution in dots per inch.
KitError QueryPcx(const std::uint8_t* data, std::size_t size, ImageInfo& info);
// Decodes to 8 bits with palette (8 bits or fewer) or 24 bits.
KitError ReadPcx(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out);
KitError WritePcx(const ImageView& image, const Resolution& resolution, std::vector<std::uint8_t>& out);

}  // namespace imagekit
