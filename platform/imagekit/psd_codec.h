// Photoshop documents (version 1): the merged composite image only. Reads
// colour modes bitmap (1 bit), greyscale and duotone (shown as grey), indexed,
// RGB, CMYK and Lab at 8 or 16 bits per channel, raw or PackBits compressed.
// Multichannel documents and 32-bit channels are not read. Writes 24-bit RGB.
#pragma once

#include <vector>

#include "kit_image.h"

namespace imagekit {

// Width, height, bits per pixel (depth x colour channels) and colour mode.
KitError QueryPsd(const std::uint8_t* data, std::size_t size, ImageInfo& info);
// Decodes to 1 bit (bitmap mode, entry 0 white), 8 bits with palette (grey,
// duotone, indexed) or 24 bits.
KitError ReadPsd(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out);
KitError WritePsd(const ImageView& image, std::vector<std::uint8_t>& out);

}  // namespace imagekit
