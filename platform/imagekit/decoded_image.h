// Allocation of decoded images and their conversion to the depth a caller
// asked for: palette and 1-bit images expand to 24 bits, 1-bit images unpack
// to 8 bits. A depth below the decoded one cannot be given.
#pragma once

#include "kit_image.h"

namespace imagekit {

// Allocates an unpadded buffer for width x height at bits per pixel, after
// checking the size; sets the image's size and depth.
KitError AllocateImage(DecodedImage& image, std::uint32_t width, std::uint32_t height,
                       std::uint32_t bits, PixelAllocator& allocator);

// Palette entry i has all three colour bytes i, for count entries.
void SetGreyPalette(DecodedImage& image, std::uint32_t count);

// Converts image in place to requestedBits (1, 8 or 24). KitBadArgument when
// that would lose depth.
KitError ConvertToDepth(DecodedImage& image, std::uint32_t requestedBits, PixelAllocator& allocator);

}  // namespace imagekit
