// Windows and OS/2 bitmaps. Reads 1, 4 and 8 bits with a palette
// (uncompressed, RLE8 and RLE4) and 16, 24 and 32 bits (uncompressed or with
// bit-field masks), bottom-up or top-down. Does not read embedded JPEG/PNG
// (compression 4 and 5) or OS/2 Huffman and RLE24. Writes 24-bit files.
#pragma once

#include <vector>

#include "kit_image.h"

namespace imagekit {

// Width, height, bits per pixel and the pixels per metre (unit 1) of a BMP;
// 1:1 with unit 0 when the file states none (zero).
KitError QueryBmp(const std::uint8_t* data, std::size_t size, ImageInfo& info);
// Decodes to 1 bit (1-bit files), 8 bits with palette (4 and 8 bits) or 24 bits.
KitError ReadBmp(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out);
// Writes a 24-bit image; the resolution is in pixels per metre.
KitError WriteBmp(const ImageView& image, const Resolution& resolution, std::vector<std::uint8_t>& out);

}  // namespace imagekit
