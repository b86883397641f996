// Wireless bitmaps (WBMP type 0): one bit per pixel, 1 white, rows padded
// to whole bytes, no extension headers. The format has no signature: a file
// is taken as WBMP when its header parses and its size is exactly that of its
// pixels. Writes 8-bit index images (0 black, 1 white).
#pragma once

#include <vector>

#include "kit_image.h"

namespace imagekit {

// True when the bytes are exactly one type 0 WBMP.
bool LooksLikeWbmp(const std::uint8_t* data, std::size_t size);
KitError QueryWbmp(const std::uint8_t* data, std::size_t size, ImageInfo& info);
// Decodes to 1 bit with palette 0 black, 1 white.
KitError ReadWbmp(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                  DecodedImage& out);
// Writes an 8-bit image whose pixels are 0 (black) or nonzero (white).
KitError WriteWbmp(const ImageView& image, std::vector<std::uint8_t>& out);

}  // namespace imagekit
