// JPEG through libjpeg-turbo: reading at 24 bits (RGB, with CMYK and YCCK
// files converted) or 8 bits (grey), with reduced-size decoding by DCT
// scaling; writing baseline or progressive files with a JFIF density and
// optional comments and application markers.
#pragma once

#include <string>
#include <vector>

#include "kit_image.h"

namespace imagekit {

// Width, height, bits per pixel (8 x components) and the JFIF density with
// its unit (0 none, 1 dots per inch, 2 dots per centimetre); 1:1 with unit 0
// for a file without a JFIF segment.
KitError QueryJpeg(const std::uint8_t* data, std::size_t size, ImageInfo& info);

// Decodes at 1 / scale of the full size (scale 1, 2, 4 or 8), to 24 bits or
// to 8 bits grey with a grey palette.
KitError ReadJpeg(const std::uint8_t* data, std::size_t size, int scale, std::uint32_t bits,
                  PixelAllocator& allocator, DecodedImage& out);

struct JpegMarker {
    int code = 0;   // JPEG_APP0 + n, or JPEG_COM
    std::vector<std::uint8_t> bytes;
};

struct JpegWriteOptions {
    int quality = 92;
    bool progressive = false;
    Resolution density;   // unit as QueryJpeg reports it
    std::vector<std::string> comments;
    std::vector<JpegMarker> markers;
};

// Writes a 24-bit image.
KitError WriteJpeg(const ImageView& image, const JpegWriteOptions& options, std::vector<std::uint8_t>& out);

}  // namespace imagekit
