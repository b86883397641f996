/*
 * Reads and writes Photoshop PSD files held in memory. ParseHeader checks the signature, version 1
 * and the supported mode and depth pairs, and records how many channels the composite needs;
 * QueryPsd stops there. ReadPsd goes on through SkipSections, which takes the indexed palette,
 * then locates every needed channel row, raw or PackBits, before it allocates. It then spreads
 * channel planes into the image's pixels. Bitmap gives 1-bit output, single-channel modes 8-bit
 * with a palette, and RGB, CMYK and Lab 24-bit. WritePsd writes an uncompressed 8-bit RGB file
 * with empty sections.
 */
#include "psd_codec.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "byte_reader.h"
#include "byte_writer.h"
#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

// Colour mode numbers as stored in the header; only the cases in ParseHeader's switch are
// accepted, so multichannel is refused.
enum : std::uint32_t {
    kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kMultichannel = 7, kDuotone = 8, kLab = 9
};

struct PsdHeader {
    std::uint32_t channels = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    std::uint32_t mode = 0;
    std::uint32_t used = 0;       // channels the composite needs
    PaletteEntry palette[256];
    bool hasPalette = false;
};

// Field order: signature, version, 6 reserved bytes, channels, height before width, depth, mode.
// All reads happen before one Ok test catches a short header.
KitError ParseHeader(ByteReader& in, PsdHeader& h)
{
    if (in.U8() != '8' || in.U8() != 'B' || in.U8() != 'P' || in.U8() != 'S')
        return KitBadData;
    std::uint32_t version = in.U16be();
    in.Skip(6);
    h.channels = in.U16be();
    h.height = in.U32be();
    h.width = in.U32be();
    h.depth = in.U16be();
    h.mode = in.U16be();
    if (!in.Ok())
        return KitTruncated;
    if (version != 1)
        return KitUnsupported;
    if (h.channels < 1 || h.channels > 56)
        return KitBadData;
    if (!ValidDimensions(h.width, h.height))
        return h.width && h.height ? KitTooLarge : KitBadData;

    switch (h.mode) {
    case kBitmap:
        h.used = 1;
        if (h.depth != 1)
            return KitUnsupported;
        break;
    case kGrey:
    case kDuotone:
    case kIndexed:
        h.used = 1;
        // Grey and duotone take 8 or 16 bits, indexed only 8; duotone is read as grey from its
        // first channel.
        if (h.depth != 8 && !(h.depth == 16 && h.mode != kIndexed))
            return KitUnsupported;
        break;
    case kRgb:
    case kLab:
        h.used = 3;
        break;
    case kCmyk:
        h.used = 4;
        break;
    default:
        return KitUnsupported;
    }
    // RGB, CMYK and Lab need 8 or 16 bits.
    if (h.mode >= kRgb && h.depth != 8 && h.depth != 16)
        return KitUnsupported;
    // Extra channels such as alpha are allowed: RGB with alpha has 4 channels and uses 3.
    if (h.channels < h.used)
        return KitBadData;
    return KitOk;
}

// Colour mode data (the indexed palette), image resources and layers.
KitError SkipSections(ByteReader& in, PsdHeader& h)
{
    std::uint32_t modeData = in.U32be();
    const std::uint8_t* data = in.Take(modeData);
    if (!data)
        return KitTruncated;
    // The palette is stored as 256 reds, 256 greens and 256 blues. Each entry is kept in the kit's
    // blue, green, red order, and any mode data past 768 bytes is ignored.
    if (h.mode == kIndexed) {
        if (modeData < 768)
            return KitBadData;
        for (int i = 0; i < 256; ++i)
            h.palette[i] = PaletteEntry{data[512 + i], data[256 + i], data[i], 0};
        h.hasPalette = true;
    }
    // Image resources first, then layers and masks, each skipped by its 32-bit length.
    for (int section = 0; section < 2; ++section) {
        std::uint32_t length = in.U32be();
        if (!in.Skip(length))
            return KitTruncated;
    }
    return in.Ok() ? KitOk : KitTruncated;
}

// PackBits of one row, driven by the row's output size; the row's own byte
// count bounds what it may read.
bool UnpackRow(const std::uint8_t* src, std::size_t srcLen, std::uint8_t* dst, std::size_t dstLen)
{
    // A header byte n of 0..127 copies n + 1 literal bytes, -1..-127 repeats the next byte 1 - n
    // times (FE 41 gives three 0x41), and -128 does nothing. It fails when the source runs out or
    // a run would overflow the row; source bytes left over after the row is full are ignored.
    std::size_t i = 0, o = 0;
    while (o < dstLen) {
        if (i >= srcLen)
            return false;
        std::int8_t n = std::int8_t(src[i++]);
        if (n >= 0) {
            std::size_t count = std::size_t(n) + 1;
            if (count > srcLen - i || count > dstLen - o)
                return false;
            std::memcpy(dst + o, src + i, count);
            i += count, o += count;
        } else if (n != -128) {
            std::size_t count = std::size_t(1 - n);
            if (i >= srcLen || count > dstLen - o)
                return false;
            std::memset(dst + o, src[i++], count);
            o += count;
        }
    }
    return true;
}

// Lab (D50, as Photoshop stores it) to sRGB.
void LabToRgb(std::uint8_t l8, std::uint8_t a8, std::uint8_t b8, std::uint8_t* rgb)
{
    // L goes from 0..255 to 0..100, and a and b from offset 128 to signed values. Traced: (255,
    // 128, 128) gives L 100, a = b = 0, and comes out as 255, 255, 255.
    double L = l8 * 100.0 / 255.0, A = a8 - 128.0, B = b8 - 128.0;
    double fy = (L + 16.0) / 116.0, fx = fy + A / 500.0, fz = fy - B / 200.0;
    auto finv = [](double t) { return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0); };
    double X = 0.9642 * finv(fx), Y = finv(fy), Z = 0.8249 * finv(fz);
    // Bradford-adapted D50 XYZ to linear sRGB.
    double lin[3] = {3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z,
                     -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z,
                     0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z};
    for (int c = 0; c < 3; ++c) {
        // Out-of-gamut values are clamped to 0..1 before the sRGB curve and rounding.
        double v = lin[c] <= 0.0 ? 0.0 : lin[c] >= 1.0 ? 1.0 : lin[c];
        v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
        rgb[c] = std::uint8_t(v * 255.0 + 0.5);
    }
}

}  // namespace

KitError QueryPsd(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    ByteReader in(data, size);
    PsdHeader h;
    KitError err = ParseHeader(in, h);
    if (err != KitOk)
        return err;
    // Reports the file's depth: 16-bit RGB gives 48, though ReadPsd returns 24 bits.
    info = ImageInfo(h.width, h.height, h.depth * h.used);
    info.colorMode = int(h.mode);
    return KitOk;
}

KitError ReadPsd(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out)
{
    ByteReader in(data, size);
    PsdHeader h;
    KitError err = ParseHeader(in, h);
    if (err == KitOk)
        err = SkipSections(in, h);
    if (err != KitOk)
        return err;

    const std::uint32_t compression = in.U16be();
    if (!in.Ok())
        return KitTruncated;
    // 0 is raw planes, 1 is PackBits; every other value is refused.
    if (compression > 1)
        return KitUnsupported;
    // One channel row at the file's depth: width 100 gives 100 bytes at 8 bits, 200 at 16 and 13
    // at 1 bit.
    std::size_t rowBytes = 0, planeBytes = 0, rows = 0;
    RowBytesFor(h.width, h.depth, rowBytes);
    MulSize(rowBytes, h.height, planeBytes);
    MulSize(h.channels, h.height, rows);

    // Locate each needed channel's rows before allocating: raw planes must be
    // present in full, packed rows must have their byte counts inside the file.
    std::vector<std::size_t> rowOffset, rowLength;
    std::size_t needRows;
    MulSize(h.used, h.height, needRows);
    rowOffset.reserve(needRows);
    if (compression == 0) {
        std::size_t need;
        if (!MulSize(planeBytes, h.used, need) || in.Remaining() < need)
            return KitTruncated;
        // Raw planes follow one another, so row r = channel x height + line starts r x rowBytes
        // past the data's start.
        for (std::size_t r = 0; r < needRows; ++r)
            rowOffset.push_back(in.Position() + r * rowBytes);
    } else {
        // A table of 16-bit byte counts covers every row of every channel, extra channels
        // included. All counts are summed to place the data, and only the first needRows are kept.
        // Example: rowBytes 300 needs at least 6 bytes per row.
        std::size_t table;
        if (!MulSize(rows, 2, table) || in.Remaining() < table)
            return KitTruncated;
        std::size_t at = in.Position() + table;
        // A PackBits pair gives at most 128 bytes, so a row shorter than
        // two bytes per 128 of its pixels' bytes cannot fill them: such data
        // is refused before the image is allocated.
        const std::size_t leastRow = (rowBytes + 127) / 128 * 2;
        rowLength.reserve(needRows);
        for (std::size_t r = 0; r < rows; ++r) {
            std::size_t length = in.U16be();
            if (r < needRows) {
                if (length < leastRow)
                    return KitBadData;
                rowOffset.push_back(at);
                rowLength.push_back(length);
            }
            at += length;
            // The running end is checked against the whole buffer, so no packed row can reach past
            // the data.
            if (at > size)
                return KitTruncated;
        }
    }

    const std::uint32_t outBits = h.mode == kBitmap ? 1 : h.used == 1 ? 8 : 24;
    err = AllocateImage(out, h.width, h.height, outBits, allocator);
    if (err != KitOk)
        return err;
    if (h.mode == kBitmap) {
        // In PSD bitmaps a set bit is black, so index 0 is white and 1 black.
        out.palette[0] = PaletteEntry{255, 255, 255, 0};
        out.palette[1] = PaletteEntry{0, 0, 0, 0};
        out.paletteCount = 2;
    } else if (h.hasPalette) {
        std::memcpy(out.palette, h.palette, sizeof h.palette);
        out.paletteCount = 256;
    } else if (h.used == 1) {
        SetGreyPalette(out, 256);
    }

    std::vector<std::uint8_t> row(rowBytes);
    const std::size_t step = h.depth == 16 ? 2 : 1;   // 16-bit samples: keep the high byte
    const std::size_t outPixel = outBits == 24 ? 3 : 1;
    for (std::uint32_t c = 0; c < h.used; ++c) {
        for (std::uint32_t y = 0; y < h.height; ++y) {
            std::size_t r = std::size_t(c) * h.height + y;
            const std::uint8_t* src = data + rowOffset[r];
            if (compression == 1 && !UnpackRow(src, rowLength[r], row.data(), rowBytes)) {
                out.pixels.Reset();
                return KitBadData;
            }
            if (compression == 1)
                src = row.data();
            // 1-bit rows are copied packed with stride rowBytes; other rows have stride width x 3
            // or width.
            std::uint8_t* dst = out.pixels.Get() + std::size_t(y) * (outBits == 1 ? rowBytes : h.width * outPixel);
            if (outBits == 1) {
                std::memcpy(dst, src, rowBytes);
                continue;
            }
            // Channel c goes to byte c of each pixel; single-channel modes use c = 0 only. CMYK's
            // black is the fourth plane, read after the three inks are in place, so it scales them
            // in place: ink 200 with black 128 gives 200 x 128 / 255 = 100.
            if (c < 3) {
                for (std::uint32_t x = 0; x < h.width; ++x)
                    dst[x * outPixel + c] = src[x * step];
                continue;
            }
            // The black plane of CMYK. Inks are stored inverted (255 = no
            // ink), so red = (255 - cyan)(255 - black) / 255 = c' k' / 255.
            for (std::uint32_t x = 0; x < h.width; ++x)
                for (int k = 0; k < 3; ++k)
                    dst[3 * x + k] = std::uint8_t(dst[3 * x + k] * src[x * step] / 255);
        }
    }
    // Lab needs all three planes, so each pixel is converted in place only after the loop above.
    if (h.mode == kLab) {
        std::uint8_t* p = out.pixels.Get();
        for (std::size_t i = 0, n = std::size_t(h.width) * h.height; i < n; ++i, p += 3)
            LabToRgb(p[0], p[1], p[2], p);
    }
    return KitOk;
}

KitError WritePsd(const ImageView& image, std::vector<std::uint8_t>& out)
{
    if (!image.pixels || image.bitsPerPixel != 24 || !ValidDimensions(image.width, image.height))
        return KitBadArgument;
    ByteWriter w;
    // Version 1, 3 channels, height then width, depth 8, RGB mode; then zero lengths for mode
    // data, resources and layers, and compression 0.
    w.Bytes("8BPS", 4);
    w.U16be(1);
    w.Fill(0, 6);
    w.U16be(3);
    w.U32be(image.height);
    w.U32be(image.width);
    w.U16be(8);
    w.U16be(kRgb);
    w.U32be(0);
    w.U32be(0);
    w.U32be(0);
    w.U16be(0);
    // Planar output: every byte of channel 0, then 1, then 2, taken from interleaved pixels in the
    // same byte order that ReadPsd fills.
    for (int c = 0; c < 3; ++c)
        for (std::size_t i = 0, n = std::size_t(image.width) * image.height; i < n; ++i)
            w.U8(image.pixels[3 * i + c]);
    out = std::move(w.Bytes());
    return KitOk;
}

}  // namespace imagekit
