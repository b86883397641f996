// The one road from a file's bytes to a decoded image: the format's size
// query, and its reader followed by the conversion to the depth the caller
// asked for. The kit's file calls and the fuzz targets both go through here,
// so what the fuzzers survive the program survives.
#pragma once

#include "kit_image.h"
#include "signature.h"

namespace imagekit {

// Size query of a format; page is the TIFF page.
KitError QueryFormat(const std::uint8_t* data, std::size_t size, FileFormat format, int page, ImageInfo& info);

// Reads at 1, 8 or 24 bits. extra is the TIFF page or the Photo CD
// resolution; jpegScale the JPEG DCT scale (1, 2, 4 or 8). A failed
// allocation anywhere in it is KitOutOfMemory; on any error out holds no pixels.
KitError ReadFormat(const std::uint8_t* data, std::size_t size, FileFormat format, std::uint32_t bits, int extra,
                    int jpegScale, PixelAllocator& allocator, DecodedImage& out);

}  // namespace imagekit
