// PNG through libpng. Reads grey and palette images of 1 to 8 bits as 1 bit
// (1-bit files) or 8 bits with palette, everything else as 24 bits (alpha
// dropped, 16-bit samples reduced to 8). Writes truecolour or palette images
// with sRGB and gAMA, pHYs and text chunks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit_image.h"

namespace imagekit {

// Width, height, bits per pixel (depth x channels), colour type and pHYs
// (unit 0 aspect ratio only, 1 pixels per metre; 1:1 with unit 0 when absent).
KitError QueryPng(const std::uint8_t* data, std::size_t size, ImageInfo& info);
KitError ReadPng(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out);

struct PngWriteOptions {
    int colorType = 2;     // 2 truecolour from a 24-bit image, 3 palette from an 8-bit one
    // The pixels are sRGB: an sRGB chunk (perceptual intent) and the gAMA
    // chunk that goes with it (1/2.2, stored as 45455). Off: neither chunk.
    bool srgb = false;
    Resolution physical;   // unit as QueryPng reports it
    std::vector<std::pair<std::string, std::string>> texts;   // keyword, text
};

KitError WritePng(const ImageView& image, const PngWriteOptions& options, std::vector<std::uint8_t>& out);

}  // namespace imagekit
