// Truevision TGA. Reads colour-mapped (types 1 and 9, 8-bit indices, map
// entries of 15, 16, 24 or 32 bits), true-colour (types 2 and 10, 15, 16, 24
// or 32 bits) and grey (types 3 and 11, 8 bits) images, uncompressed or
// run-length encoded, in any of the four pixel orders. Runs may cross rows.
// A version 2 file is recognised by its footer. Writes 24-bit files.
#pragma once

#include <vector>

#include "kit_image.h"

namespace imagekit {

// True when the file ends in the version 2 footer.
bool HasTgaFooter(const std::uint8_t* data, std::size_t size);
KitError QueryTga(const std::uint8_t* data, std::size_t size, ImageInfo& info);
// Decodes to 8 bits with palette (colour-mapped and grey) or 24 bits.
KitError ReadTga(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out);
// Writes an uncompressed bottom-up 24-bit file with a version 2 footer.
KitError WriteTga(const ImageView& image, std::vector<std::uint8_t>& out);

}  // namespace imagekit
