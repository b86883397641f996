// TIFF through libtiff, one page (directory) at a time. Bilevel images read
// as 1 bit (entry 0 white for min-is-white files), grey and palette images of
// 2 to 8 bits as 8 bits with palette, everything else (RGB, YCbCr, CMYK,
// 16-bit, any compression libtiff knows) as 24 bits. Writes 24-bit RGB.
#pragma once

#include <vector>

#include "kit_image.h"

namespace imagekit {

// Width, height, bits per pixel (bits x samples) and resolution with its
// ResolutionUnit (1 none, 2 inch, 3 centimetre) of the given page.
KitError QueryTiff(const std::uint8_t* data, std::size_t size, int page, ImageInfo& info);
KitError ReadTiff(const std::uint8_t* data, std::size_t size, int page, PixelAllocator& allocator,
                  DecodedImage& out);

struct TiffWriteOptions {
    int compression = 1;   // a TIFF Compression value
    Resolution resolution; // unit is the ResolutionUnit
};

KitError WriteTiff(const ImageView& image, const TiffWriteOptions& options, std::vector<std::uint8_t>& out);

}  // namespace imagekit
