/*
 * Sizes and allocates decoded images and fills grey palettes. Converting to a greater depth
 * allocates a second image, fills it from the first through ExpandIndexed or UnpackBits, and moves
 * it over the original.
 */
#include "decoded_image.h"

#include <utility>

#include "pixel_ops.h"
#include "size_math.h"

namespace imagekit {

KitError AllocateImage(DecodedImage& image, std::uint32_t width, std::uint32_t height,
                       std::uint32_t bits, PixelAllocator& allocator)
{
    std::size_t bytes;
    if (!ImageBytesFor(width, height, bits, bytes))
        return KitTooLarge;
    if (!image.pixels.Allocate(allocator, bytes))
        return KitOutOfMemory;
    // Size and depth are set only after the buffer is obtained, so a failed call leaves them as
    // they were.
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    return KitOk;
}

void SetGreyPalette(DecodedImage& image, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count && i < 256; ++i) {
        // Levels spread evenly from 0 to 255: with count 16, entry 1 is 17 and entry 15 is 255; a
        // single entry is 0.
        std::uint8_t v = std::uint8_t(count > 1 ? i * 255 / (count - 1) : 0);
        image.palette[i] = PaletteEntry{v, v, v, 0};
    }
    image.paletteCount = count;
}

KitError ConvertToDepth(DecodedImage& image, std::uint32_t requestedBits, PixelAllocator& allocator)
{
    const std::uint32_t from = image.bitsPerPixel;
    if (requestedBits == from)
        return KitOk;
    // Only 8 and 24 are reachable by conversion, so 24 to 8 is refused, and so is 1 from any
    // deeper image.
    if (requestedBits < from || (requestedBits != 8 && requestedBits != 24))
        return KitBadArgument;

    DecodedImage converted;
    KitError err = AllocateImage(converted, image.width, image.height, requestedBits, allocator);
    if (err != KitOk)
        return err;
    if (requestedBits == 24)
        ExpandIndexed(image.pixels.Get(), from, image.width, image.height, image.palette, image.paletteCount,
                      converted.pixels.Get());
    else
        UnpackBits(image.pixels.Get(), image.width, image.height, converted.pixels.Get());
    if (requestedBits == 8) {
        converted.paletteCount = image.paletteCount;
        for (std::uint32_t i = 0; i < 256; ++i)
            converted.palette[i] = image.palette[i];
    }
    image = std::move(converted);
    return KitOk;
}

}  // namespace imagekit
