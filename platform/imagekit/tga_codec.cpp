/*
 * Decodes and encodes TGA images held in memory. ParseHeader reads and checks the 18-byte header
 * used by both QueryTga and ReadTga. ReadTga then skips the image ID, fills the palette from the
 * colour map and checks that the data can cover every pixel. It then allocates the output and
 * converts pixels one at a time, raw or through run-length packets, placing each by the
 * descriptor's orientation bits. WriteTga emits the uncompressed form with the footer that
 * HasTgaFooter looks for.
 */
#include "tga_codec.h"

#include <cstring>
#include <utility>

#include "byte_reader.h"
#include "byte_writer.h"
#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

// sizeof includes the NUL, so the footer test and the writer both use 18 bytes.
const char kFooterSignature[] = "TRUEVISION-XFILE.";   // followed by NUL

struct TgaHeader {
    std::uint32_t idLength = 0;
    std::uint32_t mapType = 0;
    std::uint32_t imageType = 0;
    std::uint32_t mapFirst = 0;
    std::uint32_t mapLength = 0;
    std::uint32_t mapEntryBits = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    bool topDown = false;
    bool rightToLeft = false;
    bool encoded = false;
};

KitError ParseHeader(ByteReader& in, TgaHeader& h)
{
    h.idLength = in.U8();
    h.mapType = in.U8();
    h.imageType = in.U8();
    h.mapFirst = in.U16le();
    h.mapLength = in.U16le();
    h.mapEntryBits = in.U8();
    // The x and y origin are not used.
    in.Skip(4);
    h.width = in.U16le();
    h.height = in.U16le();
    h.depth = in.U8();
    std::uint8_t descriptor = in.U8();
    if (!in.Ok())
        return KitTruncated;
    h.topDown = descriptor & 0x20;
    h.rightToLeft = descriptor & 0x10;
    // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3; any other value from 9 up is
    // refused by the switch below.
    h.encoded = h.imageType >= 9;
    if (h.width == 0 || h.height == 0 || h.mapType > 1)
        return KitBadData;

    const bool mapBitsOk = h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 ||
                           h.mapEntryBits == 32;
    switch (h.imageType) {
    case 1:
    case 9:
        if (h.mapType != 1 || h.depth != 8 || !mapBitsOk)
            return KitUnsupported;
        break;
    case 2:
    case 10:
        if (h.depth != 15 && h.depth != 16 && h.depth != 24 && h.depth != 32)
            return KitUnsupported;
        break;
    case 3:
    case 11:
        if (h.depth != 8)
            return KitUnsupported;
        break;
    default:
        return KitUnsupported;
    }
    // A colour map with an unusable entry size is refused even on true-colour and grey images,
    // which never read it.
    if (h.mapType == 1 && !mapBitsOk)
        return KitBadData;
    return KitOk;
}

// One pixel of 15 or 16 bits (5 bits per channel, blue lowest), 24 or 32
// bits (blue, green, red[, alpha]) as red, green, blue.
void DecodeColour(const std::uint8_t* p, std::uint32_t bits, std::uint8_t* rgb)
{
    if (bits <= 16) {
        // Example: bytes 0x00, 0x7C give v = 0x7C00, so red 31 scales to 255 and green and blue to
        // 0; bit 15 is ignored.
        std::uint32_t v = p[0] | p[1] << 8;
        rgb[0] = std::uint8_t(((v >> 10) & 31) * 255 / 31);
        rgb[1] = std::uint8_t(((v >> 5) & 31) * 255 / 31);
        rgb[2] = std::uint8_t((v & 31) * 255 / 31);
    } else {
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
    }
}

KitError ReadColourMap(ByteReader& in, const TgaHeader& h, DecodedImage& out)
{
    if (h.mapType != 1)
        return KitOk;
    const std::size_t entryBytes = (h.mapEntryBits + 7) / 8;
    for (std::uint32_t i = 0; i < h.mapLength; ++i) {
        const std::uint8_t* p = in.Take(entryBytes);
        if (!p)
            return KitTruncated;
        // Indices are 8 bits: entries that no index can reach are skipped.
        std::uint32_t index = h.mapFirst + i;
        if (index < 256) {
            std::uint8_t rgb[3];
            DecodeColour(p, h.mapEntryBits, rgb);
            out.palette[index] = PaletteEntry{rgb[2], rgb[1], rgb[0], 0};
        }
    }
    std::uint32_t end = h.mapFirst + h.mapLength;
    // The count reaches the last map entry, capped at 256; entries below mapFirst are not written
    // here.
    out.paletteCount = end < 256 ? end : 256;
    return KitOk;
}

}  // namespace

bool HasTgaFooter(const std::uint8_t* data, std::size_t size)
{
    // The 26-byte footer ends in the 18-byte signature; requiring 44 bytes also leaves room for
    // the 18-byte header.
    return size >= 18 + 26 && std::memcmp(data + size - 18, kFooterSignature, 18) == 0;
}

KitError QueryTga(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    ByteReader in(data, size);
    TgaHeader h;
    KitError err = ParseHeader(in, h);
    if (err != KitOk)
        return err;
    info = ImageInfo(h.width, h.height, h.depth);
    return KitOk;
}

KitError ReadTga(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out)
{
    ByteReader in(data, size);
    TgaHeader h;
    KitError err = ParseHeader(in, h);
    if (err != KitOk)
        return err;
    if (!in.Skip(h.idLength))
        return KitTruncated;
    err = ReadColourMap(in, h, out);
    if (err != KitOk)
        return err;

    const std::size_t pixelBytes = (h.depth + 7) / 8;
    std::size_t pixels = 0, fileBytes = 0;
    MulSize(h.width, h.height, pixels);
    MulSize(pixels, pixelBytes, fileBytes);
    // A run packet of 1 + pixelBytes bytes gives at most 128 pixels.
    std::size_t available;
    // Example: 10 bytes left allow at most 1280 encoded pixels, so a 100 x 100 image is refused
    // before allocating. Raw data must hold every byte.
    if (h.encoded ? !MulSize(in.Remaining(), 128, available) || pixels > available
                  : in.Remaining() < fileBytes)
        return h.encoded ? KitBadData : KitTruncated;

    const bool colour = h.imageType == 2 || h.imageType == 10;
    // Colour-mapped and grey images stay 8-bit indices; only true colour is expanded to 24 bits.
    err = AllocateImage(out, h.width, h.height, colour ? 24 : 8, allocator);
    if (err != KitOk)
        return err;
    if (h.imageType == 3 || h.imageType == 11)
        SetGreyPalette(out, 256);

    const std::size_t outPixel = colour ? 3 : 1;
    std::size_t done = 0;
    std::size_t runLeft = 0;
    bool repeat = false;
    const std::uint8_t* value = nullptr;
    while (done < pixels) {
        // A packet header gives a count of 1 to 128. With the top bit set, one value is read and
        // repeated; otherwise that many values follow. Runs continue across row ends.
        if (h.encoded && runLeft == 0) {
            std::uint8_t packet = in.U8();
            runLeft = (packet & 0x7F) + 1;
            repeat = packet & 0x80;
            if (repeat)
                value = in.Take(pixelBytes);
        }
        if (!h.encoded || !repeat)
            value = in.Take(pixelBytes);
        // A missing packet or value frees the partly filled pixels before truncation is reported.
        if (!in.Ok()) {
            out.pixels.Reset();
            return KitTruncated;
        }
        // File order is bottom-up and left to right unless the descriptor says otherwise.
        std::size_t fileRow = done / h.width, fileCol = done % h.width;
        // Example: with height 4 and bottom-up order, file row 0 lands in output row 3.
        std::size_t row = h.topDown ? fileRow : h.height - 1 - fileRow;
        std::size_t col = h.rightToLeft ? h.width - 1 - fileCol : fileCol;
        std::uint8_t* dst = out.pixels.Get() + (row * h.width + col) * outPixel;
        if (colour)
            DecodeColour(value, h.depth, dst);
        else
            *dst = *value;
        ++done;
        if (h.encoded)
            --runLeft;
    }
    return KitOk;
}

KitError WriteTga(const ImageView& image, std::vector<std::uint8_t>& out)
{
    // Valid dimensions are at most kMaxDimension, so they fit the 16-bit header fields.
    if (!image.pixels || image.bitsPerPixel != 24 || !ValidDimensions(image.width, image.height))
        return KitBadArgument;
    ByteWriter w;
    w.U8(0);
    w.U8(0);
    // Type 2 is uncompressed true colour; five zero bytes of map specification and a zero origin
    // follow.
    w.U8(2);
    w.Fill(0, 5);
    w.U16le(0);
    w.U16le(0);
    w.U16le(image.width);
    w.U16le(image.height);
    w.U8(24);
    // Descriptor 0 marks a bottom-up, left-to-right file, so rows go out last first, each pixel as
    // blue, green, red.
    w.U8(0);
    for (std::uint32_t y = image.height; y-- > 0;) {
        const std::uint8_t* src = image.pixels + std::size_t(y) * image.width * 3;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            w.U8(src[3 * x + 2]);
            w.U8(src[3 * x + 1]);
            w.U8(src[3 * x]);
        }
    }
    // Zero extension and developer offsets before the signature complete the version 2 footer.
    w.U32le(0);
    w.U32le(0);
    w.Bytes(kFooterSignature, sizeof kFooterSignature);
    out = std::move(w.Bytes());
    return KitOk;
}

}  // namespace imagekit
