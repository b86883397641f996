#include "decoded_image.h"

#include <utility>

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
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    return KitOk;
}

void SetGreyPalette(DecodedImage& image, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count && i < 256; ++i) {
        std::uint8_t v = std::uint8_t(count > 1 ? i * 255 / (count - 1) : 0);
        image.palette[i] = PaletteEntry{v, v, v, 0};
    }
    image.paletteCount = count;
}

namespace {

// Index of pixel x of a row at 1 or 8 bits.
inline std::uint8_t IndexAt(const std::uint8_t* row, std::uint32_t x, std::uint32_t bits)
{
    return bits == 1 ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x];
}

}  // namespace

KitError ConvertToDepth(DecodedImage& image, std::uint32_t requestedBits, PixelAllocator& allocator)
{
    const std::uint32_t from = image.bitsPerPixel;
    if (requestedBits == from)
        return KitOk;
    if (requestedBits < from || (requestedBits != 8 && requestedBits != 24))
        return KitBadArgument;

    DecodedImage converted;
    KitError err = AllocateImage(converted, image.width, image.height, requestedBits, allocator);
    if (err != KitOk)
        return err;
    std::size_t inRow, outRow;
    RowBytesFor(image.width, from, inRow);
    RowBytesFor(image.width, requestedBits, outRow);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.pixels.Get() + inRow * y;
        std::uint8_t* out = converted.pixels.Get() + outRow * y;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            std::uint8_t index = IndexAt(in, x, from);
            if (requestedBits == 8) {
                out[x] = index;
            } else {
                // Indices beyond the palette show its first entry.
                const PaletteEntry& c = image.palette[index < image.paletteCount ? index : 0];
                out[3 * x] = c.red;
                out[3 * x + 1] = c.green;
                out[3 * x + 2] = c.blue;
            }
        }
    }
    if (requestedBits == 8) {
        converted.paletteCount = image.paletteCount;
        for (std::uint32_t i = 0; i < 256; ++i)
            converted.palette[i] = image.palette[i];
    }
    image = std::move(converted);
    return KitOk;
}

}  // namespace imagekit
