// The readers and content detection: every variant decodes to
// the pixels it encodes, and damaged or hostile files are refused before
// anything large is allocated.
#include <windows.h>
#include <psapi.h>

#include <cstring>
#include <functional>

#include "bmp_codec.h"
#include "gif_codec.h"
#include "jpeg_codec.h"
#include "png_codec.h"
#include "tiff_codec.h"
#include "byte_writer.h"
#include "decoded_image.h"
#include "format_reader.h"
#include "gtest_wine.h"
#include "kit_fixtures.h"
#include "pcx_codec.h"
#include "photocd_codec.h"
#include "psd_codec.h"
#include "signature.h"
#include "tga_codec.h"
#include "wbmp_codec.h"

using namespace imagekit;
using kit_test::Bytes;

namespace {

using Reader = std::function<KitError(const Bytes&, DecodedImage&)>;

// Wraps a reader that takes a pointer, a size, an allocator and an output image into the Reader
// form the case tables use, so every row can call its reader the same way. Each call gets a fresh
// HeapAllocator.
Reader Of(KitError (*read)(const std::uint8_t*, std::size_t, PixelAllocator&, DecodedImage&))
{
    return [read](const Bytes& b, DecodedImage& out) { return read(b.data(), b.size(), HeapAllocator(), out); };
}

// Decodes and expands to 24 bits, failing the test on any error.
DecodedImage Decode24(const Reader& read, const Bytes& file)
{
    DecodedImage image;
    // EXPECT rather than ASSERT lets the caller's own checks still run and report when the read
    // fails. The image is returned in whatever state it reached.
    EXPECT_EQ(read(file, image), KitOk);
    // Expanding to 24 bits lets indexed, grey and true-colour files all be compared as three bytes
    // a pixel, in the red, green, blue order the expected arrays use.
    EXPECT_EQ(ConvertToDepth(image, 24, HeapAllocator()), KitOk);
    return image;
}

// Counts every allocation, so a refused file shows it allocated nothing.
class CountingAllocator : public PixelAllocator {
public:
    std::uint8_t* Allocate(std::size_t bytes) override
    {
        // Only Allocate counts, and releases do not. So calls stays zero exactly when the reader
        // asked this allocator for no memory.
        ++calls;
        return HeapAllocator().Allocate(bytes);
    }
    void Release(std::uint8_t* block) override { HeapAllocator().Release(block); }
    int calls = 0;
};

// Checks a 5 x 3 image, already expanded to 24 bits, against the fixture pattern. Each pixel must
// equal the palette colour of the index kit_test::IndexAt returns for its x, y and the colour
// count.
void ExpectIndexedPattern(const DecodedImage& image, std::uint32_t colours)
{
    ASSERT_EQ(image.width, 5u);
    ASSERT_EQ(image.height, 3u);
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 5; ++x) {
            std::uint8_t want[3];
            kit_test::PaletteColour(int(kit_test::IndexAt(x, y, colours)), want);
            // Rows are packed with no padding, so pixel (x, y) starts at (y * 5 + x) * 3. For
            // example, (4, 2) begins at byte 42.
            const std::uint8_t* got = image.pixels.Get() + (y * 5 + x) * 3;
            // ASSERT stops at the first wrong pixel and names it, instead of reporting up to
            // fifteen failures.
            ASSERT_EQ(0, std::memcmp(got, want, 3)) << "pixel " << x << "," << y;
        }
}

}  // namespace

// Every indexed variant must land on the same upright pattern: run-length storage, bit planes,
// packed nibbles, and reversed row or column order. 1-bit BMP uses 2 colours and the rest use 8.
TEST(KitReaders, PaletteVariantsDecodeToTheirColours)
{
    struct Case {
        const char* name;
        Reader read;
        Bytes file;
        std::uint32_t colours;
    } cases[] = {
        {"BMP 1 bit", Of(ReadBmp), kit_test::BmpIndexed(1, false, false), 2},
        {"BMP 4 bit", Of(ReadBmp), kit_test::BmpIndexed(4, false, false), 8},
        {"BMP 8 bit top-down", Of(ReadBmp), kit_test::BmpIndexed(8, false, true), 8},
        {"BMP RLE8", Of(ReadBmp), kit_test::BmpIndexed(8, true, false), 8},
        {"BMP RLE4", Of(ReadBmp), kit_test::BmpIndexed(4, true, false), 8},
        {"PCX 8 bit", Of(ReadPcx), kit_test::PcxIndexed(8, 1), 8},
        {"PCX 4 bit packed", Of(ReadPcx), kit_test::PcxIndexed(4, 1), 8},
        {"PCX 1 bit x 3 planes", Of(ReadPcx), kit_test::PcxIndexed(1, 3), 8},
        {"TGA mapped", Of(ReadTga), kit_test::TgaIndexed(false, false, false), 8},
        {"TGA mapped RLE top-down", Of(ReadTga), kit_test::TgaIndexed(true, true, false), 8},
        {"TGA mapped right-to-left", Of(ReadTga), kit_test::TgaIndexed(false, false, true), 8},
        {"PSD indexed PackBits", Of(ReadPsd), kit_test::PsdIndexed(), 8},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags every failure inside the loop with the case name, including failures
        // raised in the helpers.
        SCOPED_TRACE(c.name);
        ExpectIndexedPattern(Decode24(c.read, c.file), c.colours);
    }
}

// Writes one 13 x 7 image with four writers and reads each back. The odd width gives 39-byte rows,
// so any row padding a format adds must be dropped on read to match the packed source.
TEST(KitReaders, TrueColourRoundTripsThroughTheKitsWriters)
{
    const Bytes rgb = kit_test::Pattern(13, 7);
    const ImageView view = kit_test::View24(rgb, 13, 7);
    Bytes bmp, pcx, tga, psd;
    ASSERT_EQ(WriteBmp(view, Resolution{2835, 2835, 0}, bmp), KitOk);
    ASSERT_EQ(WritePcx(view, Resolution{72, 72, 0}, pcx), KitOk);
    ASSERT_EQ(WriteTga(view, tga), KitOk);
    ASSERT_EQ(WritePsd(view, psd), KitOk);
    const struct {
        const char* name;
        Reader read;
        const Bytes& file;
        FileFormat format;
    } cases[] = {{"BMP", Of(ReadBmp), bmp, FileFormat::Bmp},
                 {"PCX", Of(ReadPcx), pcx, FileFormat::Pcx},
                 {"TGA", Of(ReadTga), tga, FileFormat::Tga},
                 {"PSD", Of(ReadPsd), psd, FileFormat::Psd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectFormat(c.file.data(), c.file.size()), c.format);
        DecodedImage image = Decode24(c.read, c.file);
        ASSERT_EQ(image.width, 13u);
        ASSERT_EQ(image.height, 7u);
        // Equality over all 13 * 7 * 3 = 273 bytes also proves the reader restores both the
        // source's channel order and its row order.
        EXPECT_EQ(0, std::memcmp(image.pixels.Get(), rgb.data(), rgb.size()));
    }
}

TEST(KitReaders, WbmpKeepsWhiteAndBlack)
{
    // Indices 0 black, 1 white, 10 pixels wide: two bytes per row.
    const std::uint8_t indices[] = {1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    ImageView view;
    view.pixels = indices;
    view.width = 10;
    view.height = 2;
    view.bitsPerPixel = 8;
    Bytes file;
    ASSERT_EQ(WriteWbmp(view, file), KitOk);
    // At one bit a pixel, 10 pixels need 2 bytes a row. The 8 bytes expected are therefore 4 of
    // header and 4 of pixels.
    EXPECT_EQ(file.size(), 4u + 4u);
    EXPECT_EQ(DetectFormat(file.data(), file.size()), FileFormat::Wbmp);
    DecodedImage image;
    ASSERT_EQ(ReadWbmp(file.data(), file.size(), HeapAllocator(), image), KitOk);
    // Converting to 8 bits gives one palette index per byte, so the decoded indices can be
    // compared with the written ones directly.
    ASSERT_EQ(ConvertToDepth(image, 8, HeapAllocator()), KitOk);
    EXPECT_EQ(0, std::memcmp(image.pixels.Get(), indices, sizeof indices));
    EXPECT_EQ(image.paletteCount, 2u);
    EXPECT_EQ(image.palette[1].red, 255);
    EXPECT_EQ(image.palette[0].red, 0);
}

TEST(KitReaders, PsdColourModesComposeToRgb)
{
    // 2 x 1 pixels, raw data, planar channels.
    auto psd = [](std::uint16_t mode, std::uint16_t channels, std::uint16_t depth, const Bytes& planes) {
        // Builds the PSD header field by field: signature, version 1, six reserved bytes, then the
        // channel count. Height 1 comes before width 2, followed by depth and colour mode.
        ByteWriter w;
        w.Bytes("8BPS", 4);
        w.U16be(1);
        w.Fill(0, 6);
        w.U16be(channels);
        w.U32be(1);
        w.U32be(2);
        w.U16be(depth);
        w.U16be(mode);
        // The three zero lengths leave the colour mode data, image resources and layer sections
        // empty. The final zero word selects raw, uncompressed planes.
        w.U32be(0);
        w.U32be(0);
        w.U32be(0);
        w.U16be(0);
        // Planes follow one after another, each holding width * height samples. For RGB, {10, 20}
        // is red, {30, 40} green and {50, 60} blue, so pixel 0 is 10, 30, 50.
        w.Bytes(planes.data(), planes.size());
        return w.Bytes();
    };
    // The 16-bit case keeps the high byte of each big-endian sample (10 from 10, 1), and the alpha
    // plane is dropped. In bitmap mode 0x40 gives bits 0 then 1, and a set bit comes out black.
    struct Case {
        const char* name;
        Bytes file;
        std::uint8_t want[6];
    } cases[] = {
        {"RGB", psd(3, 3, 8, {10, 20, 30, 40, 50, 60}), {10, 30, 50, 20, 40, 60}},
        {"RGB with alpha", psd(3, 4, 8, {10, 20, 30, 40, 50, 60, 0, 0}), {10, 30, 50, 20, 40, 60}},
        {"RGB 16 bit", psd(3, 3, 16, {10, 1, 20, 2, 30, 3, 40, 4, 50, 5, 60, 6}), {10, 30, 50, 20, 40, 60}},
        {"grey", psd(1, 1, 8, {0, 200}), {0, 0, 0, 200, 200, 200}},
        // Inverted inks: no ink (255) is white, full black ink (0) is black.
        {"CMYK", psd(4, 4, 8, {255, 255, 255, 255, 255, 255, 255, 0}), {255, 255, 255, 0, 0, 0}},
        {"bitmap", psd(0, 1, 1, {0x40}), {255, 255, 255, 0, 0, 0}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image = Decode24(Of(ReadPsd), c.file);
        ASSERT_EQ(image.width, 2u);
        EXPECT_EQ(0, std::memcmp(image.pixels.Get(), c.want, 6));
    }
}

TEST(KitReaders, MonochromePcxIsBlackAndWhite)
{
    // Single-plane 1-bit PCX has two colours. A pixel whose pattern index is non-zero must be
    // white (255) and zero must be black, judged from its first byte.
    DecodedImage image = Decode24(Of(ReadPcx), kit_test::PcxIndexed(1, 1));
    ASSERT_EQ(image.width, 5u);
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixels.Get()[(y * 5 + x) * 3], kit_test::IndexAt(x, y, 2) ? 255 : 0);
}

TEST(KitReaders, TgaGreyAndThirtyTwoBitTopDown)
{
    // Writes an 18-byte TGA header: no image ID, no colour map, the image type, and nine zero
    // bytes for the colour map spec and origin. Then come width 2, height 1, depth and the
    // descriptor byte.
    auto header = [](std::uint8_t type, std::uint8_t depth, std::uint8_t descriptor) {
        ByteWriter w;
        w.U8(0);
        w.U8(0);
        w.U8(type);
        w.Fill(0, 9);
        w.U16le(2);
        w.U16le(1);
        w.U8(depth);
        w.U8(descriptor);
        return w;
    };
    // Type 3 is uncompressed grey, so each byte becomes equal red, green and blue values.
    ByteWriter grey = header(3, 8, 0);
    grey.U8(40);
    grey.U8(220);
    DecodedImage image = Decode24(Of(ReadTga), grey.Bytes());
    const std::uint8_t greyWant[] = {40, 40, 40, 220, 220, 220};
    EXPECT_EQ(0, std::memcmp(image.pixels.Get(), greyWant, 6));

    // 32 bits, blue green red alpha, stored top-down and right to left.
    ByteWriter colour = header(2, 32, 0x20 | 0x10 | 8);
    // Descriptor 0x20 sets top-down rows, 0x10 right-to-left columns, and 8 counts the alpha bits.
    // The first stored pixel (blue 1, green 2, red 3) is the rightmost, so the left output pixel
    // is 6, 5, 4 and the right is 3, 2, 1, with alpha dropped.
    for (std::uint8_t v : {1, 2, 3, 255, 4, 5, 6, 0})
        colour.U8(v);
    image = Decode24(Of(ReadTga), colour.Bytes());
    const std::uint8_t colourWant[] = {6, 5, 4, 3, 2, 1};
    EXPECT_EQ(0, std::memcmp(image.pixels.Get(), colourWant, 6));
}

TEST(KitReaders, TgaHighColourAndBitFieldBmp)
{
    // TGA 16 bits: 0x7C00 pure red, 0x001F pure blue, bottom-up.
    ByteWriter tga;
    // 0, 0, 2 means no ID, no colour map and uncompressed true colour. The rest is the same 2 x 1
    // layout as above, with depth 16 and descriptor 0.
    for (std::uint32_t v : {0u, 0u, 2u})
        tga.U8(v);
    tga.Fill(0, 9);
    tga.U16le(2);
    tga.U16le(1);
    tga.U8(16);
    tga.U8(0);
    // 16-bit TGA holds 5 bits each of red, green and blue, from bit 14 down. 0x7C00 fills every
    // red bit and 0x001F every blue bit, and each scales to 255.
    tga.U16le(0x7C00);
    tga.U16le(0x001F);
    const std::uint8_t tgaWant[] = {255, 0, 0, 0, 0, 255};
    DecodedImage image = Decode24(Of(ReadTga), tga.Bytes());
    EXPECT_EQ(0, std::memcmp(image.pixels.Get(), tgaWant, 6));

    // BMP 16 bits with 5-6-5 masks.
    ByteWriter bmp;
    bmp.U8('B');
    bmp.U8('M');
    // The file size is 14 + 40 + 12 + 4 = 70: file header, info header, three 4-byte masks, and
    // one 4-byte row of two 16-bit pixels.
    bmp.U32le(14 + 40 + 12 + 4);
    bmp.U32le(0);
    // Pixel data starts right after the masks, at byte 66.
    bmp.U32le(14 + 40 + 12);
    bmp.U32le(40);
    bmp.U32le(2);
    bmp.U32le(1);
    bmp.U16le(1);
    bmp.U16le(16);
    // Compression 3 is bit fields. The three masks after the info header place red in the top 5
    // bits, green in the middle 6 and blue in the low 5.
    bmp.U32le(3);
    bmp.Fill(0, 20);
    bmp.U32le(0xF800);
    bmp.U32le(0x07E0);
    bmp.U32le(0x001F);
    // 0x07E0 fills only the green field and 0xFFFF fills every field. After scaling each field to
    // 8 bits, this gives pure green and then white.
    bmp.U16le(0x07E0);
    bmp.U16le(0xFFFF);
    const std::uint8_t bmpWant[] = {0, 255, 0, 255, 255, 255};
    image = Decode24(Of(ReadBmp), bmp.Bytes());
    EXPECT_EQ(0, std::memcmp(image.pixels.Get(), bmpWant, 6));
}

TEST(KitReaders, PhotoCdBaseImageIsTurnedUpright)
{
    // A pack of neutral grey (luma 100): Base at sector 96, orientation code
    // 1 (stored turned), so the upright picture is 512 x 768.
    Bytes pack(96 * 2048 + 768 * 512 * 3 / 2, 0);
    std::memcpy(&pack[0x800], "PCD_IPI", 7);
    pack[0x0E02] = 1;
    // Data comes in pairs of rows: two rows of 768 luma, then 384 bytes of each chroma channel
    // shared by both rows. 256 pairs make 512 stored rows of 768.
    for (std::size_t pair = 0; pair < 256; ++pair) {
        std::uint8_t* block = &pack[96 * 2048 + pair * 768 * 3];
        std::memset(block, 100, 768 * 2);
        std::memset(block + 768 * 2, 156, 384);
        std::memset(block + 768 * 2 + 384, 137, 384);
    }
    EXPECT_EQ(DetectFormat(pack.data(), pack.size()), FileFormat::PhotoCd);
    ImageInfo info;
    ASSERT_EQ(QueryPhotoCd(pack.data(), pack.size(), info), KitOk);
    EXPECT_EQ(info.width, 512u);
    EXPECT_EQ(info.height, 768u);
    DecodedImage image;
    ASSERT_EQ(ReadPhotoCd(pack.data(), pack.size(), 3, HeapAllocator(), image), KitOk);
    EXPECT_EQ(image.width, 512u);
    EXPECT_EQ(image.height, 768u);
    // Neutral chroma gives grey: 1.3584 x 100.
    EXPECT_EQ(image.pixels.Get()[0], 136);
    EXPECT_EQ(image.pixels.Get()[1], 136);
    EXPECT_EQ(image.pixels.Get()[2], 136);
    EXPECT_EQ(ReadPhotoCd(pack.data(), pack.size(), 4, HeapAllocator(), image), KitUnsupported);
    // Losing the last byte of the Base image turns the same read into a truncation error, so the
    // reader needs every byte of that image.
    pack.resize(pack.size() - 1);
    EXPECT_EQ(ReadPhotoCd(pack.data(), pack.size(), 3, HeapAllocator(), image), KitTruncated);
}

TEST(KitReaders, DamagedFilesAreRefusedNotInvented)
{
    const Bytes rgb = kit_test::Pattern(40, 30);
    Bytes bmp, pcx, tga, psd;
    WriteBmp(kit_test::View24(rgb, 40, 30), Resolution(), bmp);
    WritePcx(kit_test::View24(rgb, 40, 30), Resolution(), pcx);
    WriteTga(kit_test::View24(rgb, 40, 30), tga);
    WritePsd(kit_test::View24(rgb, 40, 30), psd);
    // The TGA copy first drops 26 bytes, the size of a TGA 2.0 footer. This makes even the
    // one-byte cut remove bytes the image needs, not an optional trailer.
    const struct {
        const char* name;
        Reader read;
        Bytes file;
    } cases[] = {{"BMP", Of(ReadBmp), bmp}, {"PCX", Of(ReadPcx), pcx},
                 {"TGA", Of(ReadTga), Bytes(tga.begin(), tga.end() - 26)}, {"PSD", Of(ReadPsd), psd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every cut of the file is an error or a whole image, never a crash.
        for (std::size_t cut : {std::size_t(0), std::size_t(10), std::size_t(60), c.file.size() / 2, c.file.size() - 1}) {
            DecodedImage image;
            // Cuts at 0, 10 and 60 are fixed offsets, while size / 2 and size - 1 scale with each
            // file.
            const Bytes part(c.file.begin(), c.file.begin() + cut);
            const KitError err = c.read(part, image);
            EXPECT_NE(err, KitOk) << "cut at " << cut;
            // A refused read must leave no pixel block behind in the output image.
            EXPECT_EQ(image.pixels.Get(), nullptr);
        }
    }
}

TEST(KitReaders, HostileSizesAreRefusedBeforeAllocating)
{
    CountingAllocator counting;

    // Builds a BMP with a 40-byte info header and any width, height, depth and compression. It is
    // followed by a zeroed palette and only 64 zero bytes of pixel data, so any size claimed
    // beyond that is unbacked.
    auto header = [](std::uint32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression) {
        ByteWriter w;
        w.U8('B');
        w.U8('M');
        w.U32le(0);
        w.U32le(0);
        // The data offset counts 4 bytes for each of the 2^bits palette entries: 4 << 8 = 1024
        // bytes for 8 bits, and none above 8.
        w.U32le(14 + 40 + (bits <= 8 ? (4u << bits) : 0));
        w.U32le(40);
        w.U32le(width);
        // The signed height is stored by its bit pattern, so a negative value reaches the reader
        // as a top-down height. INT_MIN has no positive counterpart in 32 bits.
        w.U32le(std::uint32_t(height));
        w.U16le(1);
        w.U16le(bits);
        w.U32le(compression);
        w.Fill(0, 20);
        if (bits <= 8)
            w.Fill(0, 4u << bits);
        w.Fill(0, 64);
        return w.Bytes();
    };
    // 65535 x 65535 at 3 bytes a pixel would need about 12.9 GB. 1000 x 1000 at 24 bits needs
    // 3000-byte rows, or 3,000,000 bytes, against 64 present. With compression 1 (RLE8), 64 zero
    // bytes cannot describe 30000 x 30000 pixels.
    const struct {
        const char* name;
        Bytes file;
        KitError want;
    } cases[] = {
        {"BMP 65535 x 65535 in 100 bytes", header(65535, 65535, 24, 0), KitTooLarge},
        {"BMP wider than the kit accepts", header(70000, 1, 24, 0), KitTooLarge},
        {"BMP zero width", header(0, 5, 24, 0), KitBadData},
        {"BMP height INT_MIN", header(4, std::int32_t(0x80000000), 24, 0), KitTooLarge},
        {"BMP RLE8 bomb", header(30000, 30000, 8, 1), KitBadData},
        {"BMP uncompressed, data missing", header(1000, 1000, 24, 0), KitTruncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is reset for each case, so each case on its own must allocate nothing.
        counting.calls = 0;
        DecodedImage image;
        const KitError err = ReadBmp(c.file.data(), c.file.size(), counting, image);
        EXPECT_EQ(err, c.want);
        EXPECT_EQ(counting.calls, 0);
    }

    // PCX: a line too short for its pixels is refused, not rounded.
    Bytes pcx = kit_test::PcxIndexed(8, 1);
    // The PCX header keeps bytes per line as a little-endian 16-bit value at offset 66. At 8 bits
    // a pixel, a 5-wide image needs at least 5.
    pcx[66] = 2;   // bytes per line 2 for a width of 5
    pcx[67] = 0;
    DecodedImage image;
    EXPECT_EQ(ReadPcx(pcx.data(), pcx.size(), counting, image), KitBadData);

    // TGA RLE claiming 65535 x 65535 from a few bytes.
    Bytes tga = kit_test::TgaIndexed(true, false, false);
    // Width and height sit as little-endian 16-bit values at offsets 12 and 14. Setting all four
    // bytes to 0xFF makes both 65535.
    tga[12] = tga[13] = tga[14] = tga[15] = 0xFF;
    counting.calls = 0;
    EXPECT_EQ(ReadTga(tga.data(), tga.size(), counting, image), KitBadData);
    EXPECT_EQ(counting.calls, 0);

    // PSD whose row byte counts point past the end.
    Bytes psd = kit_test::PsdIndexed();
    // The offset adds up the 26-byte header, the colour mode section (a 4-byte length and 768
    // bytes of colours), two empty section lengths and the 2-byte compression word. It lands on
    // the high byte of the first row's byte count.
    psd[26 + 4 + 768 + 8 + 2] = 0x7F;
    EXPECT_EQ(ReadPsd(psd.data(), psd.size(), counting, image), KitTruncated);
}

TEST(KitReaders, SignaturesTellFormatsApart)
{
    // JPEG starts FF D8 FF, PNG with its 8-byte signature, GIF with GIF89a, and big-endian TIFF
    // with MM then 42. WMF starts with the placeable-header key, and the trailing zeros pad each
    // array.
    const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0};
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0};
    const std::uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 0};
    const std::uint8_t tiff[] = {'M', 'M', 0, '*', 0, 0, 0, 8};
    const std::uint8_t wmf[] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
    // An EMF begins with a header record of type 1 and carries " EMF" at byte 40, so 64 bytes with
    // only those two set are enough.
    Bytes emf(64, 0);
    emf[0] = 1;
    std::memcpy(&emf[40], " EMF", 4);
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    const struct {
        const std::uint8_t* data;
        std::size_t size;
        FileFormat want;
    } cases[] = {
        {jpeg, sizeof jpeg, FileFormat::Jpeg},   {png, sizeof png, FileFormat::Png},
        {gif, sizeof gif, FileFormat::Gif},      {tiff, sizeof tiff, FileFormat::Tiff},
        {wmf, sizeof wmf, FileFormat::Wmf},      {emf.data(), emf.size(), FileFormat::Emf},
        {text.data(), text.size(), FileFormat::Unknown}, {nullptr, 0, FileFormat::Unknown},
    };
    // The null pointer with size 0 must be answered with Unknown.
    for (const auto& c : cases)
        EXPECT_EQ(DetectFormat(c.data, c.size), c.want);
    // TGA has no signature of its own: version 1 files are not claimed.
    Bytes tga = kit_test::TgaIndexed(false, false, false);
    EXPECT_EQ(DetectFormat(tga.data(), tga.size()), FileFormat::Unknown);
}

namespace {

// The most memory the process has held so far.
SIZE_T PeakMemory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    // cb must hold the structure's size before GetProcessMemoryInfo fills it.
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // The peak working set only rises. A difference taken across a read therefore shows the
    // largest rise it caused, including memory a library takes outside any PixelAllocator.
    return counters.PeakWorkingSetSize;
}

// Standard reflected CRC-32, as PNG uses: start at all ones, fold in each byte low bit first with
// polynomial 0xEDB88320, and invert at the end.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Writes the low bytes of v big-endian starting at offset at. For example, PutBe(b, 16, 18000, 4)
// stores 00 00 46 50.
void PutBe(Bytes& b, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = std::uint8_t(v >> (8 * (bytes - 1 - i)));
}

}  // namespace

TEST(KitReaders, LibraryFormatsRefuseSizesTheirDataCannotFill)
{
    CountingAllocator counting;
    const Bytes rgb = kit_test::Pattern(4, 4);
    const ImageView view = kit_test::View24(rgb, 4, 4);
    DecodedImage image;

    // PNG: IHDR of 18000 x 18000 with a valid checksum, a few bytes of data.
    Bytes png;
    ASSERT_EQ(WritePng(view, PngWriteOptions(), png), KitOk);
    // IHDR width and height sit at offsets 16 and 20, after the 8-byte signature, the chunk length
    // and the chunk type.
    PutBe(png, 16, 18000, 4);
    PutBe(png, 20, 18000, 4);
    // The CRC covers the 4-byte type and 13 bytes of IHDR data, 17 bytes from offset 12, and is
    // stored at 29. Recomputing it means the reader must refuse on the size, not on the checksum.
    PutBe(png, 29, Crc32(&png[12], 17), 4);
    EXPECT_EQ(ReadPng(png.data(), png.size(), counting, image), KitBadData);

    // JPEG: a frame header of 18000 x 18000 in front of 4 x 4 pixels of data.
    Bytes jpeg;
    ASSERT_EQ(WriteJpeg(view, JpegWriteOptions(), jpeg), KitOk);
    // Scans for the baseline frame marker FF C0. After the marker come a 2-byte length and 1-byte
    // precision, then height at i + 5 and width at i + 7, both big-endian; the i + 8 bound keeps
    // both writes inside the file.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            PutBe(jpeg, i + 5, 18000, 2);
            PutBe(jpeg, i + 7, 18000, 2);
            break;
        }
    EXPECT_EQ(ReadJpeg(jpeg.data(), jpeg.size(), 1, 24, counting, image), KitBadData);

    // GIF: a 16000 x 16000 screen around a 4 x 4 frame.
    std::uint8_t indices[16] = {};
    PaletteEntry palette[2] = {};
    ImageView indexed;
    indexed.pixels = indices;
    indexed.width = indexed.height = 4;
    indexed.bitsPerPixel = 8;
    indexed.palette = palette;
    indexed.paletteCount = 2;
    Bytes gif;
    ASSERT_EQ(WriteGif(indexed, gif), KitOk);
    // GIF's logical screen width and height are little-endian 16-bit values at 6 and 8, just after
    // the 6-byte signature. 16000 is split into its low and high bytes.
    gif[6] = gif[8] = 16000 & 0xFF;
    gif[7] = gif[9] = 16000 >> 8;
    EXPECT_EQ(ReadGif(gif.data(), gif.size(), counting, image), KitBadData);

    // Checked once after all three reads, so the total over PNG, JPEG and GIF must still be zero.
    EXPECT_EQ(counting.calls, 0);
}

namespace {

using kit_test::TiffEntry;
using kit_test::kTiffDataOffset;

// A one-page grey or RGB TIFF of width x height, 8 bits a sample, stored
// in one strip or in tiles of tile x tile, with byteCount bytes stated for
// every strip or tile and data of its own.
Bytes Tiff(std::uint32_t width, std::uint32_t height, std::uint32_t samples, std::uint32_t tile,
           std::uint32_t byteCount, const Bytes& data, std::uint16_t compression = 1)
{
    // TIFF tags 256 and 257 are width and height, 258 bits per sample (8 for each sample), 259
    // compression, and 262 photometric (2 for RGB, 1 for grey).
    std::vector<TiffEntry> entries = {{256, 4, {width}}, {257, 4, {height}},
                                      {258, 3, std::vector<std::uint32_t>(samples, 8)}, {259, 3, {compression}},
                                      {262, 3, {samples == 3 ? 2u : 1u}}};
    if (!tile) {
        // For a single strip: 273 is the strip offset, 277 samples per pixel, 278 rows per strip
        // covering the whole height, and 279 the stated byte count.
        entries.push_back({273, 4, {kTiffDataOffset}});
        entries.push_back({277, 3, {samples}});
        entries.push_back({278, 4, {height}});
        entries.push_back({279, 4, {byteCount}});
    } else {
        entries.push_back({277, 3, {samples}});
        // Tiles across times tiles down, each rounded up. 16 x 16 in tiles of 2^20 is 1 tile, and
        // 1024 x 1024 in tiles of 16 is 64 * 64 = 4096.
        const std::uint32_t tiles = ((width + tile - 1) / tile) * ((height + tile - 1) / tile);
        entries.push_back({322, 4, {tile}});
        entries.push_back({323, 4, {tile}});
        // Tags 322 and 323 set the tile width and length. Tags 324 and 325 give every tile the
        // same offset and byte count, so all tiles point at the one data block.
        entries.push_back({324, 4, std::vector<std::uint32_t>(tiles, kTiffDataOffset)});
        entries.push_back({325, 4, std::vector<std::uint32_t>(tiles, byteCount)});
    }
    return kit_test::TiffFile(entries, data);
}

}  // namespace

TEST(KitReaders, TiffAndPsdSizesTheirDataCannotFillAreRefused)
{
    // Each file declares far more than its bytes could hold: refused before
    // the image, a tile or a strip is allocated, by the kit or by libtiff.
    const Bytes four(4, 0x11);
    const struct {
        const char* name;
        Bytes file;
        // A null read sends the case to ReadTiff, so only the PSD rows need a function.
        KitError (*read)(const Bytes&, PixelAllocator&, DecodedImage&);
    } cases[] = {
        {"TIFF tiles of 2^20 x 2^20 in a few bytes", Tiff(16, 16, 1, 1u << 20, 4, four), nullptr},
        {"TIFF tiles of 65536 x 65536", Tiff(16, 16, 1, 65536, 4, four), nullptr},
        {"TIFF RGB tiles of 2^20 x 2^20", Tiff(16, 16, 3, 1u << 20, 4, four), nullptr},
        {"TIFF 18000 x 18000 RGB in one strip of 4 bytes", Tiff(18000, 18000, 3, 0, 4, four), nullptr},
        {"TIFF 18000 x 18000 grey, PackBits strip of 4 bytes", Tiff(18000, 18000, 1, 0, 4, four, 32773), nullptr},
        {"TIFF grey strip one byte short", Tiff(16, 16, 1, 0, 255, Bytes(255, 7)), nullptr},
        {"TIFF of 4096 tiles that all share one tile's bytes", Tiff(1024, 1024, 1, 16, 256, Bytes(256, 7)), nullptr},
        {"PSD 18000 x 18000 RGB with empty packed rows", kit_test::PsdPackBits(18000, 18000, 3, 0),
         [](const Bytes& b, PixelAllocator& a, DecodedImage& out) { return ReadPsd(b.data(), b.size(), a, out); }},
        {"PSD rows one byte short of their runs", kit_test::PsdPackBits(256, 2, 1, 3),
         [](const Bytes& b, PixelAllocator& a, DecodedImage& out) { return ReadPsd(b.data(), b.size(), a, out); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh allocator per case keeps its count independent of earlier cases.
        CountingAllocator counting;
        DecodedImage image;
        const SIZE_T peakBefore = PeakMemory();
        const KitError err = c.read ? c.read(c.file, counting, image)
                                    : ReadTiff(c.file.data(), c.file.size(), 0, counting, image);
        EXPECT_NE(err, KitOk);
        EXPECT_EQ(counting.calls, 0);
        // Memory a library takes outside the PixelAllocator is caught by the peak working set,
        // which must rise by less than 64 MB. An 18000 x 18000 RGB image alone would need
        // 972,000,000 bytes.
        EXPECT_LT(PeakMemory() - peakBefore, SIZE_T(64) << 20);
    }
}

TEST(KitReaders, TiffAndPsdDataThatFillsTheImageStillReads)
{
    // The checks above stop at what the data could hold, not short of it: a
    // small image in one large standard tile, a strip of exactly its bytes,
    // packed rows of exactly the runs they need.
    Bytes tile(256 * 256, 0);
    // Only the top-left 10 x 10 of the 256 x 256 tile is image, and pixel (x, y) holds 10 * y + x.
    // So (4, 3) holds 34, checked at byte (3 * 10 + 4) * 3 of the result.
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 10; ++x)
            tile[y * 256 + x] = std::uint8_t(10 * y + x);
    // 16 * 16 * 3 = 768 bytes, where byte i holds i modulo 256. Result byte 100 therefore stays
    // 100 when RGB is read unchanged.
    Bytes strip(16 * 16 * 3);
    for (std::size_t i = 0; i < strip.size(); ++i)
        strip[i] = std::uint8_t(i);
    const struct {
        const char* name;
        Bytes file;
        std::uint32_t width;
        std::size_t at;   // a byte of the 24-bit result
        std::uint8_t value;
    } cases[] = {
        {"10 x 10 grey in a 256 x 256 tile", Tiff(10, 10, 1, 256, std::uint32_t(tile.size()), tile), 10, (3 * 10 + 4) * 3, 34},
        {"16 x 16 RGB strip of its exact size", Tiff(16, 16, 3, 0, std::uint32_t(strip.size()), strip), 16, 100, 100},
        {"PSD rows of exactly their runs", kit_test::PsdPackBits(256, 2, 1, 4), 256, 3 * 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        const bool psd = c.file[0] == '8';
        const KitError err = psd ? ReadPsd(c.file.data(), c.file.size(), HeapAllocator(), image)
                                 : ReadTiff(c.file.data(), c.file.size(), 0, HeapAllocator(), image);
        ASSERT_EQ(err, KitOk);
        ASSERT_EQ(ConvertToDepth(image, 24, HeapAllocator()), KitOk);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.pixels.Get()[c.at], c.value);
    }
}

TEST(KitReaders, AFailedAllocationInsideAReadIsOutOfMemory)
{
    // Whatever throws for want of memory while a file is read comes back as
    // the out-of-memory code, never as an exception.
    class Throwing : public PixelAllocator {
    public:
        // Every allocation throws, so the reader's first request for memory through this allocator
        // raises std::bad_alloc.
        std::uint8_t* Allocate(std::size_t) override { throw std::bad_alloc(); }
        void Release(std::uint8_t*) override {}
    } throwing;
    const Bytes rgb = kit_test::Pattern(4, 4);
    Bytes png;
    ASSERT_EQ(WritePng(kit_test::View24(rgb, 4, 4), PngWriteOptions(), png), KitOk);
    DecodedImage image;
    KitError err = KitOk;
    // ReadFormat must turn the bad_alloc into KitOutOfMemory. EXPECT_NO_THROW reports an escaping
    // exception without ending the test.
    EXPECT_NO_THROW(err = ReadFormat(png.data(), png.size(), FileFormat::Png, 24, 0, 1, throwing, image));
    EXPECT_EQ(err, KitOutOfMemory);
}

TEST(KitReaders, PngChunkLongerThanTheFileIsRefused)
{
    // A text chunk that claims 2 GB in a file of a few dozen bytes (found by
    // fuzzing: libpng allocated and cleared the claimed length before
    // reading it). Refused as truncated, quickly and without the memory.
    const Bytes rgb = kit_test::Pattern(4, 4);
    Bytes png;
    ASSERT_EQ(WritePng(kit_test::View24(rgb, 4, 4), PngWriteOptions(), png), KitOk);
    // 8 bytes of signature plus IHDR: 4 bytes of length, 4 of type, 13 of data and 4 of CRC,
    // giving 25. Everything after, including the image data and IEND, is dropped.
    png.resize(8 + 25);   // signature and IHDR
    // The chunk's big-endian length 0x7A000025 is followed by the type tEXt and only a few bytes
    // of keyword and text.
    const std::uint8_t chunk[] = {0x7A, 0x00, 0x00, 0x25, 't', 'E', 'X', 't', 'k', 'e', 'y', 0, 'v'};
    png.insert(png.end(), chunk, chunk + sizeof chunk);
    const SIZE_T peakBefore = PeakMemory();
    ImageInfo info;
    EXPECT_EQ(QueryPng(png.data(), png.size(), info), KitTruncated);
    DecodedImage image;
    EXPECT_EQ(ReadPng(png.data(), png.size(), HeapAllocator(), image), KitTruncated);
    // 256 MB is far below the claimed length, so a reader that allocated the whole chunk would
    // break this bound.
    EXPECT_LT(PeakMemory() - peakBefore, SIZE_T(256) << 20);
}

TEST(KitReaders, EmptyAndTinyInputsAreErrors)
{
    // An empty source once made libjpeg jump to a return point not yet set.
    const std::uint8_t bytes[] = {0xFF, 0xD8, 0xFF};
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(3)}) {
        SCOPED_TRACE(size);
        DecodedImage image;
        ImageInfo info;
        EXPECT_NE(QueryJpeg(bytes, size, info), KitOk);
        EXPECT_NE(ReadJpeg(bytes, size, 1, 24, HeapAllocator(), image), KitOk);
        EXPECT_NE(ReadJpeg(bytes, size, 8, 8, HeapAllocator(), image), KitOk);
        EXPECT_NE(ReadPng(bytes, size, HeapAllocator(), image), KitOk);
        EXPECT_NE(ReadTiff(bytes, size, 0, HeapAllocator(), image), KitOk);
        EXPECT_NE(ReadGif(bytes, size, HeapAllocator(), image), KitOk);
        // The five kit readers each get a copy of the same prefix, and every one must refuse it.
        for (const Reader& read : {Of(ReadBmp), Of(ReadPcx), Of(ReadTga), Of(ReadPsd), Of(ReadWbmp)})
            EXPECT_NE(read(Bytes(bytes, bytes + size), image), KitOk);
        // Checked once after all readers, so no reader may leave pixels in the shared image.
        EXPECT_EQ(image.pixels.Get(), nullptr);
    }
}

TEST(KitReaders, TiffSamplesMaySpanBytes)
{
    // 5 x 2 grey pixels of 3 bits, value (x + y) % 8, rows packed to whole
    // bytes: the second sample of each row spans two bytes.
    const std::uint32_t width = 5, height = 2, rowBytes = (width * 3 + 7) / 8;
    Bytes strip(rowBytes * height, 0);
    // Sample x takes bits 3x to 3x + 2 of its row, most significant first within each byte. Bit b
    // of the value, high to low, goes to bit position x * 3 + b, so x = 2 ends in the row's second
    // byte.
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (std::uint32_t b = 0; b < 3; ++b)
                if (((x + y) % 8) >> (2 - b) & 1)
                    strip[y * rowBytes + (x * 3 + b) / 8] |= std::uint8_t(0x80 >> ((x * 3 + b) % 8));
    ByteWriter w;
    // Little-endian TIFF header: II, 42, then the first directory at offset 8.
    w.Bytes("II*\0", 4);
    w.U32le(8);
    // Each pair is a tag and its value. 273, the strip offset, holds 0 here and is written as
    // dataAt below, once the directory size is known.
    const std::uint16_t tags[][2] = {{256, width}, {257, height}, {258, 3}, {259, 1}, {262, 1},
                                     {273, 0}, {277, 1}, {278, height}, {279, std::uint16_t(strip.size())}};
    const std::uint32_t entries = sizeof tags / sizeof tags[0];
    // The strip follows the directory: 8 header bytes, 2 for the entry count, 9 entries of 12
    // bytes, and 4 for the next-directory offset, so 8 + 2 + 108 + 4 = 122.
    const std::uint32_t dataAt = 8 + 2 + entries * 12 + 4;
    w.U16le(entries);
    for (const auto& tag : tags) {
        w.U16le(tag[0]);
        w.U16le(tag[0] == 273 || tag[0] == 279 ? 4 : 3);   // LONG or SHORT
        w.U32le(1);
        // A count of 1 keeps each value inside its own 12-byte entry.
        w.U32le(tag[0] == 273 ? dataAt : tag[1]);
    }
    // A next-directory offset of 0 ends the chain after one page.
    w.U32le(0);
    w.Bytes(strip.data(), strip.size());

    DecodedImage image;
    ASSERT_EQ(ReadTiff(w.Bytes().data(), w.Size(), 0, HeapAllocator(), image), KitOk);
    // The 3-bit samples come back widened to one byte a pixel, as indices into a palette.
    ASSERT_EQ(image.bitsPerPixel, 8u);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            EXPECT_EQ(image.pixels.Get()[y * width + x], (x + y) % 8) << x << "," << y;
    // Index 7, the largest 3-bit value, must map to white.
    EXPECT_EQ(image.palette[7].red, 255);
}
