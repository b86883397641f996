/*
 * Reads and writes type 0 wireless bitmaps. ParseHeader reads the type, the fixed byte and the two
 * variable-length dimensions, and leaves the reader at the first pixel byte. LooksLikeWbmp,
 * QueryWbmp and ReadWbmp each start from it with a reader of their own. ReadWbmp then copies the
 * packed rows unchanged into a 1-bit image. WriteWbmp packs an 8-bit image one bit per pixel, with
 * the leftmost pixel in each byte's high bit.
 */
#include "wbmp_codec.h"

#include <cstring>
#include <utility>

#include "byte_reader.h"
#include "byte_writer.h"
#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

// A multi-byte integer: 7 bits per byte, the high bit marks a continuation.
// At most four bytes, which already exceed any dimension the kit accepts.
bool ReadMultiByte(ByteReader& in, std::uint32_t& value)
{
    // Each byte shifts the value left by 7 bits. For example, 0x81 0x48 gives 1, then 1 << 7 |
    // 0x48 = 200. A fourth byte with its high bit still set fails.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint8_t b = in.U8();
        if (!in.Ok())
            return false;
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

KitError ParseHeader(ByteReader& in, std::uint32_t& width, std::uint32_t& height)
{
    std::uint32_t type;
    // If the read fails while the reader is still fine, there were too many continuation bytes;
    // otherwise the data ran out.
    if (!ReadMultiByte(in, type))
        return in.Ok() ? KitBadData : KitTruncated;
    std::uint8_t fixed = in.U8();
    if (!in.Ok())
        return KitTruncated;
    if (type != 0 || fixed != 0)
        return KitUnsupported;
    if (!ReadMultiByte(in, width) || !ReadMultiByte(in, height))
        return in.Ok() ? KitBadData : KitTruncated;
    // If a dimension is rejected while both are nonzero, it is too large; a zero dimension is bad
    // data.
    if (!ValidDimensions(width, height))
        return width && height ? KitTooLarge : KitBadData;
    return KitOk;
}

}  // namespace

bool LooksLikeWbmp(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    std::uint32_t width, height;
    if (ParseHeader(in, width, height) != KitOk)
        return false;
    std::size_t bytes;
    // Both trailing bytes and missing bytes fail. The exact size is the only check there is, since
    // the format has no signature.
    return ImageBytesFor(width, height, 1, bytes) && in.Remaining() == bytes;
}

KitError QueryWbmp(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    ByteReader in(data, size);
    // Reset first, so on failure info holds only what ParseHeader stored before it stopped.
    info = ImageInfo();
    KitError err = ParseHeader(in, info.width, info.height);
    info.bitsPerPixel = 1;
    return err;
}

KitError ReadWbmp(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                  DecodedImage& out)
{
    ByteReader in(data, size);
    std::uint32_t width, height;
    KitError err = ParseHeader(in, width, height);
    if (err != KitOk)
        return err;
    std::size_t bytes;
    if (!ImageBytesFor(width, height, 1, bytes))
        return KitTooLarge;
    // Bytes after the pixels are ignored here, unlike in LooksLikeWbmp.
    const std::uint8_t* bits = in.Take(bytes);
    if (!bits)
        return KitTruncated;
    err = AllocateImage(out, width, height, 1, allocator);
    if (err != KitOk)
        return err;
    std::memcpy(out.pixels.Get(), bits, bytes);
    out.palette[0] = PaletteEntry{0, 0, 0, 0};
    out.palette[1] = PaletteEntry{255, 255, 255, 0};
    out.paletteCount = 2;
    return KitOk;
}

KitError WriteWbmp(const ImageView& image, std::vector<std::uint8_t>& out)
{
    if (!image.pixels || image.bitsPerPixel != 8 || !ValidDimensions(image.width, image.height))
        return KitBadArgument;
    ByteWriter w;
    w.U8(0);
    w.U8(0);
    // Uses the same encoding ReadMultiByte reads: 200 is stored as 0x81 0x48. Five 7-bit groups
    // cover any 32-bit value.
    for (std::uint32_t v : {image.width, image.height}) {
        // Most significant group first, every byte but the last flagged.
        std::uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = v & 0x7F;
            v >>= 7;
        } while (v);
        while (n-- > 0)
            w.U8(groups[n] | (n ? 0x80 : 0));
    }
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // Rows are read width bytes apart, with no separate stride.
        const std::uint8_t* src = image.pixels + std::size_t(y) * image.width;
        std::uint8_t acc = 0;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (src[x])
                acc |= 0x80 >> (x & 7);
            // A byte goes out after each eighth pixel and at the row's end, so every row starts on
            // a fresh byte. For example, width 10 writes pixels 0 to 7 in one byte and pixels 8
            // and 9 in the high bits of the next.
            if ((x & 7) == 7 || x + 1 == image.width) {
                w.U8(acc);
                acc = 0;
            }
        }
    }
    out = std::move(w.Bytes());
    return KitOk;
}

}  // namespace imagekit
