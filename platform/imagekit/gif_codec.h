// GIF through giflib: the first frame of a file, drawn at its place on the
// logical screen (the rest of the screen in the background colour), as 8-bit
// indices with the frame's palette. Writes one 8-bit frame with a palette and
// no transparent colour.
#pragma once

#include <vector>

#include "kit_image.h"

namespace imagekit {

// Screen width and height and the bits per pixel of the first frame's palette.
KitError QueryGif(const std::uint8_t* data, std::size_t size, ImageInfo& info);
KitError ReadGif(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out);
KitError WriteGif(const ImageView& image, std::vector<std::uint8_t>& out);

}  // namespace imagekit
