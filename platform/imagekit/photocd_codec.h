// Kodak Photo CD image packs: the three uncompressed resolutions, Base/16
// (192 x 128, resolution 1), Base/4 (384 x 256, resolution 2) and Base
// (768 x 512, resolution 3), converted from PhotoYCC 4:2:0 to RGB and turned
// upright by the pack's orientation. The Huffman-coded 4Base and 16Base
// resolutions are not read.
#pragma once

#include "kit_image.h"

namespace imagekit {

// True for an image pack ("PCD_IPI" at 0x800). Overview packs, which hold
// only small thumbnails of a whole disc, are not image packs.
bool LooksLikePhotoCd(const std::uint8_t* data, std::size_t size);
// Size of the Base image as shown (after orientation), 24 bits.
KitError QueryPhotoCd(const std::uint8_t* data, std::size_t size, ImageInfo& info);
KitError ReadPhotoCd(const std::uint8_t* data, std::size_t size, int resolution,
                     PixelAllocator& allocator, DecodedImage& out);

}  // namespace imagekit
