/*
 * Reads and writes Windows bitmaps. QueryBmp and ReadBmp both start with ParseHeader. ReadBmp then
 * reads the palette, seeks to the pixel data and checks that it is long enough before allocating.
 * It decodes RLE runs or plain rows into 1-bit, 8-bit index or 24-bit RGB pixels, top row first.
 * WriteBmp writes 24-bit images only, as padded bottom-up BGR rows after a 54-byte header.
 */
#include "bmp_codec.h"

#include <cstring>
#include <utility>

#include "byte_reader.h"
#include "byte_writer.h"
#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// What ParseHeader settles: width and height are positive once it returns KitOk, topDown stands
// for a negative stored height, and paletteOffset is where the header and any separate masks end.
struct BmpHeader {
    std::uint32_t dataOffset = 0;
    std::uint32_t headerSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::int32_t xPerMetre = 0;
    std::int32_t yPerMetre = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t paletteOffset = 0;
};

// Reads and validates everything up to the palette. Supported combinations
// are listed in the one switch below; anything else is unsupported.
KitError ParseHeader(ByteReader& in, BmpHeader& h)
{
    if (in.U8() != 'B' || in.U8() != 'M')
        return KitBadData;
    in.Skip(8);
    h.dataOffset = in.U32le();
    h.headerSize = in.U32le();
    if (!in.Ok())
        return KitTruncated;
    std::int64_t width, height;
    // A 12-byte header is the OS/2 core form, with 16-bit sizes, no compression field and 3-byte
    // palette entries; only its height is sign-extended.
    if (h.headerSize == 12) {
        width = in.U16le();
        height = std::int16_t(in.U16le());
        if (in.U16le() != 1)
            return KitBadData;
        h.bits = in.U16le();
    } else if (h.headerSize >= 40 && h.headerSize <= 124) {
        width = std::int32_t(in.U32le());
        height = std::int32_t(in.U32le());
        if (in.U16le() != 1)
            return KitBadData;
        h.bits = in.U16le();
        h.compression = in.U32le();
        in.Skip(4);
        h.xPerMetre = std::int32_t(in.U32le());
        h.yPerMetre = std::int32_t(in.U32le());
        h.colorsUsed = in.U32le();
        in.Skip(4);
        if (h.headerSize >= 52) {
            for (auto& m : h.masks)
                m = in.U32le();
        }
        // 14 is the file header's size; the seek passes over the unread rest of a longer header,
        // so headers of 40 to 124 bytes all end at the same place.
        if (!in.Seek(14 + std::size_t(h.headerSize)))
            return KitTruncated;
        // A 40-byte header keeps its bit-field masks just after itself; the fourth, alpha mask of
        // compression 6 is skipped, as only red, green and blue are decoded.
        if ((h.compression == kBitFields || h.compression == kAlphaBitFields) && h.headerSize == 40) {
            for (auto& m : h.masks)
                m = in.U32le();
            if (h.compression == kAlphaBitFields)
                in.Skip(4);
        }
    } else {
        return KitUnsupported;
    }
    if (!in.Ok())
        return KitTruncated;

    // Negated in 64 bits, so even the smallest int32 height becomes positive without overflow.
    h.topDown = height < 0;
    if (h.topDown)
        height = -height;
    // Sizes below 1 are damaged data; positive sizes that ValidDimensions refuses are too large.
    if (!ValidDimensions(width, height))
        return width < 1 || height < 1 ? KitBadData : KitTooLarge;
    h.width = std::uint32_t(width);
    h.height = std::uint32_t(height);

    switch (h.compression) {
    case kRgb:
        if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
            return KitUnsupported;
        // Uncompressed 16 and 32-bit pixels take the fixed 5-5-5 and 8-8-8 layouts, overriding any
        // masks a long header gave.
        if (h.bits == 16)
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
        if (h.bits == 32)
            h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
        break;
    case kRle8:
        // RLE is decoded bottom-up only, so a top-down RLE header is refused.
        if (h.bits != 8 || h.topDown)
            return KitUnsupported;
        break;
    case kRle4:
        if (h.bits != 4 || h.topDown)
            return KitUnsupported;
        break;
    case kBitFields:
    case kAlphaBitFields:
        if (h.bits != 16 && h.bits != 32)
            return KitUnsupported;
        break;
    default:
        return KitUnsupported;
    }
    h.paletteOffset = in.Position();
    return KitOk;
}

// Reads the palette that follows the header; entries beyond 256 or past the
// data offset are refused.
KitError ReadPalette(ByteReader& in, const BmpHeader& h, DecodedImage& out)
{
    if (h.bits > 8)
        return KitOk;
    // No stated count means a full palette, 16 entries for 4 bits; a count above 2^bits is damaged
    // data, which also keeps i below 256.
    std::uint32_t count = h.colorsUsed ? h.colorsUsed : 1u << h.bits;
    if (count > (1u << h.bits))
        return KitBadData;
    const std::size_t entry = h.headerSize == 12 ? 3 : 4;
    // The palette must end by the pixel data: 256 four-byte entries after a 40-byte header
    // (palette at 54) need a data offset of at least 1078.
    if (h.dataOffset < h.paletteOffset + count * entry)
        return KitBadData;
    for (std::uint32_t i = 0; i < count; ++i) {
        PaletteEntry& c = out.palette[i];
        c.blue = in.U8();
        c.green = in.U8();
        c.red = in.U8();
        if (entry == 4)
            in.Skip(1);
    }
    out.paletteCount = count;
    return in.Ok() ? KitOk : KitTruncated;
}

// Scales a bit-field channel to 8 bits.
struct Channel {
    // shift counts the zero bits below the mask and bits counts its run of ones: 0x03E0 gives
    // shift 5, bits 5 and max 31.
    explicit Channel(std::uint32_t mask)
    {
        if (!mask)
            return;
        while (!(mask & 1))
            mask >>= 1, ++shift;
        while (mask & 1)
            mask >>= 1, ++bits;
        max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    }
    std::uint8_t Of(std::uint32_t pixel) const
    {
        if (!bits)
            return 0;
        std::uint32_t v = (pixel >> shift) & max;
        // Scales 0..max to 0..255 in 64 bits: with max 31, 16 gives 16*255/31 = 131 and 31 gives
        // 255.
        return std::uint8_t(std::uint64_t(v) * 255 / max);
    }
    std::uint32_t shift = 0, bits = 0, max = 0;
};

// Checks, before anything is allocated, that the data after the offset can
// hold the image: all rows for uncompressed data (the last row without its
// padding); for RLE, two bytes cover at most 255 pixels, and a larger image
// would be mostly fill, which no encoder writes.
KitError CheckDataSize(const ByteReader& in, const BmpHeader& h)
{
    std::size_t need;
    if (h.compression == kRle8 || h.compression == kRle4) {
        std::size_t budget;
        // Each two-byte pair fills at most 255 pixels: 100 remaining bytes allow 51*255 = 13005
        // pixels.
        MulSize(h.width, h.height, need);
        return MulSize(in.Remaining() / 2 + 1, 255, budget) && need <= budget ? KitOk : KitBadData;
    }
    std::size_t row, paddedRow;
    if (!RowBytesFor(h.width, h.bits, row))
        return KitTooLarge;
    paddedRow = (row + 3) & ~std::size_t(3);
    // Only the last row may lack its padding: a 30-byte row padded to 32, over 4 rows, needs
    // 3*32+30 = 126 bytes.
    if (!MulSize(paddedRow, h.height - 1, need) || !AddSize(need, row, need))
        return KitTooLarge;
    return in.Remaining() >= need ? KitOk : KitTruncated;
}

KitError DecodeUncompressed(ByteReader& in, const BmpHeader& h, DecodedImage& out)
{
    std::size_t fileRow;
    RowBytesFor(h.width, h.bits, fileRow);
    fileRow = (fileRow + 3) & ~std::size_t(3);
    std::size_t outRow;
    RowBytesFor(h.width, out.bitsPerPixel, outRow);
    const Channel r(h.masks[0]), g(h.masks[1]), b(h.masks[2]);
    const std::uint8_t* base = in.Data() + in.Position();
    for (std::uint32_t y = 0; y < h.height; ++y) {
        const std::uint8_t* src = base + fileRow * y;
        // In a bottom-up file, row y lands at output row height-1-y.
        std::uint8_t* dst = out.pixels.Get() + outRow * (h.topDown ? y : h.height - 1 - y);
        switch (h.bits) {
        case 1:
            std::memcpy(dst, src, outRow);
            break;
        case 4:
            for (std::uint32_t x = 0; x < h.width; ++x)
                dst[x] = (src[x >> 1] >> (x & 1 ? 0 : 4)) & 0x0F;
            break;
        case 8:
            std::memcpy(dst, src, h.width);
            break;
        case 24:
            for (std::uint32_t x = 0; x < h.width; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
            break;
        default:
            for (std::uint32_t x = 0; x < h.width; ++x) {
                std::uint32_t p = h.bits == 16 ? std::uint32_t(src[2 * x] | src[2 * x + 1] << 8)
                                               : std::uint32_t(src[4 * x]) | src[4 * x + 1] << 8 |
                                                     src[4 * x + 2] << 16 | std::uint32_t(src[4 * x + 3]) << 24;
                dst[3 * x] = r.Of(p);
                dst[3 * x + 1] = g.Of(p);
                dst[3 * x + 2] = b.Of(p);
            }
        }
    }
    return KitOk;
}

// RLE8 and RLE4, driven by the output: runs are clipped at the end of their
// row, a delta or end of line moves the position, pixels never written stay
// at index 0. Rows are stored bottom-up.
KitError DecodeRle(ByteReader& in, const BmpHeader& h, DecodedImage& out)
{
    // The output here holds one index byte per pixel, width*height bytes with no row padding, as
    // put indexes it.
    const std::size_t pixels = std::size_t(h.width) * h.height;
    std::memset(out.pixels.Get(), 0, pixels);
    const bool four = h.compression == kRle4;
    std::uint32_t x = 0, y = 0;   // y counts from the bottom row
    auto put = [&](std::uint8_t index) {
        if (x < h.width && y < h.height)
            out.pixels.Get()[std::size_t(h.height - 1 - y) * h.width + x] = index;
        ++x;
    };
    while (y < h.height) {
        std::uint8_t count = in.U8();
        std::uint8_t value = in.U8();
        if (!in.Ok())
            return KitTruncated;
        if (count) {
            // An encoded run gives count copies of value; in RLE4 the copies alternate high and
            // low nibble, so count 5 of 0xAB gives A, B, A, B, A.
            for (std::uint32_t i = 0; i < count && x < h.width; ++i)
                put(four ? (i & 1 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        // Escapes: 0 ends the line, 1 ends the bitmap, 2 is a delta, and 3 and above start an
        // absolute run of that many pixels.
        if (value == 0) {
            x = 0, ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            std::uint32_t dx = in.U8();
            y += in.U8();
            // The delta's first byte moves right, stopped at the row's end; its second moves up,
            // and a y past the last row ends the loop.
            x = x + dx < h.width ? x + dx : h.width;
            if (!in.Ok())
                return KitTruncated;
        } else {
            // An absolute run takes value bytes, or half as many rounded up in RLE4, padded to an
            // even count: RLE4 value 5 reads 3 bytes and skips 1.
            std::size_t bytes = four ? (value + 1) / 2 : value;
            const std::uint8_t* run = in.Take(bytes);
            if (!run || !in.Skip(bytes & 1))
                return KitTruncated;
            for (std::uint32_t i = 0; i < value && x < h.width; ++i)
                put(four ? (i & 1 ? run[i / 2] & 0x0F : run[i / 2] >> 4) : run[i]);
        }
    }
    return KitOk;
}

}  // namespace

KitError QueryBmp(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    ByteReader in(data, size);
    BmpHeader h;
    KitError err = ParseHeader(in, h);
    if (err != KitOk)
        return err;
    info = ImageInfo(h.width, h.height, h.bits);
    // Zero pixels per metre states no resolution: a reader takes square
    // pixels then, 1:1 without a unit, as for a JPEG without JFIF.
    const bool stated = h.xPerMetre > 0 && h.yPerMetre > 0;
    info.xResolution = stated ? h.xPerMetre : 1;
    info.yResolution = stated ? h.yPerMetre : 1;
    info.resolutionUnit = stated ? 1 : 0;
    return KitOk;
}

KitError ReadBmp(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out)
{
    ByteReader in(data, size);
    BmpHeader h;
    KitError err = ParseHeader(in, h);
    if (err == KitOk)
        err = ReadPalette(in, h, out);
    if (err != KitOk)
        return err;
    if (h.dataOffset < in.Position())
        return KitBadData;
    if (!in.Seek(h.dataOffset))
        return KitTruncated;
    // 4 and 8-bit data (RLE too) become one index byte per pixel, and 16, 24 and 32-bit become
    // 24-bit RGB; 1-bit stays packed.
    const std::uint32_t bits = h.bits == 1 ? 1 : h.bits <= 8 ? 8 : 24;
    std::size_t outBytes;
    if (!ImageBytesFor(h.width, h.height, bits, outBytes))
        return KitTooLarge;
    // The data size is checked before AllocateImage, so a short file cannot make it reserve a
    // large buffer.
    err = CheckDataSize(in, h);
    if (err == KitOk)
        err = AllocateImage(out, h.width, h.height, bits, allocator);
    if (err != KitOk)
        return err;
    err = h.compression == kRle8 || h.compression == kRle4 ? DecodeRle(in, h, out)
                                                           : DecodeUncompressed(in, h, out);
    // Only RLE decoding can fail, when the data ends early; the part-filled pixels are dropped.
    if (err != KitOk)
        out.pixels.Reset();
    return err;
}

KitError WriteBmp(const ImageView& image, const Resolution& resolution, std::vector<std::uint8_t>& out)
{
    if (!image.pixels || image.bitsPerPixel != 24 || !ValidDimensions(image.width, image.height))
        return KitBadArgument;
    const std::size_t fileRow = (std::size_t(image.width) * 3 + 3) & ~std::size_t(3);
    std::size_t dataBytes;
    // The file size, data plus the 54-byte header, must fit the 32-bit size field.
    if (!MulSize(fileRow, image.height, dataBytes) || dataBytes > 0xFFFFFFFFu - 54)
        return KitTooLarge;
    ByteWriter w;
    w.U8('B');
    w.U8('M');
    w.U32le(std::uint32_t(54 + dataBytes));
    w.U32le(0);
    // 54 is the 14-byte file header plus the 40-byte info header; the rows follow at once, with no
    // palette.
    w.U32le(54);
    w.U32le(40);
    w.U32le(image.width);
    w.U32le(image.height);
    w.U16le(1);
    w.U16le(24);
    w.U32le(kRgb);
    w.U32le(std::uint32_t(dataBytes));
    w.U32le(WholeResolution(resolution.x, 0x7FFFFFFF));
    w.U32le(WholeResolution(resolution.y, 0x7FFFFFFF));
    w.U32le(0);
    w.U32le(0);
    // Zeroed once, with only the first 3*width bytes rewritten per row, so the padding written
    // stays zero.
    std::vector<std::uint8_t> row(fileRow, 0);
    for (std::uint32_t y = image.height; y-- > 0;) {
        const std::uint8_t* src = image.pixels + std::size_t(image.width) * 3 * y;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            row[3 * x] = src[3 * x + 2];
            row[3 * x + 1] = src[3 * x + 1];
            row[3 * x + 2] = src[3 * x];
        }
        w.Bytes(row.data(), row.size());
    }
    out = std::move(w.Bytes());
    return KitOk;
}

}  // namespace imagekit
