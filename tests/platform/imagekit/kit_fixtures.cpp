/*
 * Builds the inputs for the imaging kit tests: an RGB test pattern with a 24-bit view onto it, and
 * whole TIFF, Photoshop, BMP, PCX and TGA files assembled byte by byte through ByteWriter. The
 * palette builders share the 5 x 3 size in kW and kH, take each pixel's index from IndexAt and
 * each palette entry from PaletteColour, so a test can work out every decoded pixel in advance.
 * WriteFileBytes puts any of these buffers on disk through the Win32 file API.
 */
#include "kit_fixtures.h"

#include <windows.h>

#include "byte_writer.h"

namespace kit_test {

using imagekit::ByteWriter;

namespace {

// An odd width makes row padding matter: an 8-bit BMP row holds 5 index bytes in a stride of 8.
const std::uint32_t kW = 5, kH = 3;

}  // namespace

Bytes Pattern(std::uint32_t width, std::uint32_t height)
{
    // The size is widened to size_t before the multiply, so a large width x height does not wrap
    // in 32 bits.
    Bytes rgb(std::size_t(width) * height * 3);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
            // Each channel wraps modulo 256 through the uint8_t cast; at x = 2, y = 1 the pixel is
            // (85, 60, 187).
            p[0] = std::uint8_t(x * 37 + y * 11);
            p[1] = std::uint8_t(y * 53 + 7);
            p[2] = std::uint8_t((x ^ y) * 29 + 100);
        }
    return rgb;
}

// The view points into rgb's storage, so rgb must outlive it and must not be resized while it is
// in use.
imagekit::ImageView View24(const Bytes& rgb, std::uint32_t width, std::uint32_t height)
{
    imagekit::ImageView view;
    view.pixels = rgb.data();
    view.width = width;
    view.height = height;
    view.bitsPerPixel = 24;
    return view;
}

Bytes TiffFile(const std::vector<TiffEntry>& entries, const Bytes& data)
{
    // 8 header bytes, a 2-byte entry count, 12 bytes per entry and the 4-byte next-directory
    // offset; three entries end at 50.
    const std::uint32_t directoryEnd = 8 + 2 + std::uint32_t(entries.size()) * 12 + 4;
    Bytes extra;   // values that do not fit in their entry
    // Byte length of an entry's values: 2 per SHORT, 4 for any other type.
    auto size = [](const TiffEntry& e) { return std::uint32_t(e.values.size()) * (e.type == 3 ? 2 : 4); };
    // Only the total length of the values that go outside their entries is needed, so that the
    // data can be placed after them.
    for (const TiffEntry& e : entries)
        if (size(e) > 4)
            extra.resize(extra.size() + size(e));
    // With 3 entries and one LONG entry of 3 values (12 bytes) stored outside, the data starts at
    // 50 + 12 = 62.
    const std::uint32_t dataAt = directoryEnd + std::uint32_t(extra.size());
    ByteWriter w, outside;
    // "II" marks little-endian and 42 is the TIFF marker; the first directory follows at offset 8.
    w.Bytes("II*\0", 4);
    w.U32le(8);
    w.U16le(std::uint32_t(entries.size()));
    for (const TiffEntry& e : entries) {
        w.U16le(e.tag);
        w.U16le(e.type);
        w.U32le(std::uint32_t(e.values.size()));
        // Values of more than 4 bytes go to the outside writer, and the entry holds the offset
        // where they will land. That offset follows from outside's current size because outside is
        // appended straight after the directory, in entry order.
        ByteWriter& into = size(e) > 4 ? outside : w;
        if (size(e) > 4)
            w.U32le(directoryEnd + std::uint32_t(outside.Size()));
        for (std::uint32_t v : e.values) {
            // Any value equal to kTiffDataOffset is written as dataAt, whether it is stored in the
            // entry or outside it.
            v = v == kTiffDataOffset ? dataAt : v;
            if (e.type == 3)
                into.U16le(v);
            else
                into.U32le(v);
        }
        // Pads a short value field to 4 bytes: one SHORT leaves 2 zero bytes, and an entry with no
        // values leaves 4.
        if (size(e) < 4)
            w.Fill(0, 4 - size(e));
    }
    // A next-directory offset of 0 ends the chain after the single page.
    w.U32le(0);
    w.Bytes(outside.Bytes().data(), outside.Size());
    w.Bytes(data.data(), data.size());
    return w.Bytes();
}

Bytes PsdPackBits(std::uint32_t width, std::uint32_t height, std::uint32_t mode, std::uint16_t rowBytes)
{
    // Mode 3 (RGB) has three channels; every other mode is written with one.
    const std::uint32_t channels = mode == 3 ? 3 : 1;
    ByteWriter w;
    w.Bytes("8BPS", 4);
    w.U16be(1);
    w.Fill(0, 6);
    w.U16be(channels);
    w.U32be(height);
    w.U32be(width);
    w.U16be(8);
    w.U16be(mode);
    // Empty colour mode data, image resources and layer sections, then compression 1, PackBits.
    w.U32be(0);
    w.U32be(0);
    w.U32be(0);
    w.U16be(1);
    // One big-endian byte count for every row of every channel, channel by channel.
    for (std::uint32_t r = 0; r < channels * height; ++r)
        w.U16be(rowBytes);
    for (std::uint32_t r = 0; r < channels * height; ++r)
        for (std::uint32_t i = 0; i < rowBytes; ++i)
            w.U8(i % 2 ? 0x00 : 0x81);
    return w.Bytes();
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    // CREATE_ALWAYS creates the file or truncates an existing one.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Success needs both a true WriteFile and every byte written; the handle is closed either way.
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

void PaletteColour(int index, std::uint8_t rgb[3])
{
    // Components wrap modulo 256: index 9 gives (90, 180, 14).
    rgb[0] = std::uint8_t(10 * index);
    rgb[1] = std::uint8_t(20 * index);
    rgb[2] = std::uint8_t(30 * index);
}

std::uint32_t IndexAt(std::uint32_t x, std::uint32_t y, std::uint32_t colours)
{
    // Diagonal stripes: at x = 4, y = 2 the index is 6 with 8 colours and 0 with 2.
    return (x + y) % colours;
}

Bytes BmpIndexed(int bits, bool rle, bool topDown)
{
    // One bit gives 2 colours; 4 and 8 bits both use 8, so every index stays below 8.
    const std::uint32_t colours = bits == 1 ? 2 : bits == 4 ? 8 : 8;
    // Rows are rounded up to whole 32-bit words: 4 bits needs 20 bits, which become 4 bytes, and 8
    // bits needs 40 bits, which become 8 bytes.
    const std::uint32_t stride = ((kW * bits + 31) / 32) * 4;
    ByteWriter pixels;
    if (rle) {
        // Bottom row first; one run of the first two pixels, the rest absolute
        // (RLE8) or runs (RLE4), then end of line; end of bitmap at the end.
        for (std::uint32_t r = 0; r < kH; ++r) {
            const std::uint32_t y = kH - 1 - r;
            if (bits == 8) {
                // An encoded run: count 1, then the index.
                pixels.U8(1);
                pixels.U8(IndexAt(0, y, colours));
                // An escape byte 0 followed by 4 starts absolute mode with 4 literal indices.
                pixels.U8(0);
                pixels.U8(4);   // absolute run of 4, already even
                for (std::uint32_t x = 1; x < kW; ++x)
                    pixels.U8(IndexAt(x, y, colours));
            } else {
                for (std::uint32_t x = 0; x < kW; ++x) {
                    pixels.U8(1);
                    // RLE4 keeps the pixel in the high nibble; a count of 1 uses only that nibble.
                    pixels.U8(IndexAt(x, y, colours) << 4);
                }
            }
            // 0, 0 ends the line; 0, 1 at the end ends the bitmap.
            pixels.U8(0);
            pixels.U8(0);
        }
        pixels.U8(0);
        pixels.U8(1);
    } else {
        for (std::uint32_t r = 0; r < kH; ++r) {
            const std::uint32_t y = topDown ? r : kH - 1 - r;
            std::vector<std::uint8_t> row(stride, 0);
            for (std::uint32_t x = 0; x < kW; ++x) {
                const std::uint32_t v = IndexAt(x, y, colours);
                const std::uint32_t bit = x * bits;
                // Packs pixels from the high bits down: at 4 bits, x = 1 shifts by 0 into the low
                // nibble of byte 0, and at 1 bit, x = 3 shifts by 4.
                row[bit / 8] |= std::uint8_t(v << (8 - bits - bit % 8));
            }
            pixels.Bytes(row.data(), row.size());
        }
    }
    // A full table of 2^bits entries of 4 bytes each; 8 bits gives 1024 bytes, although only 8
    // entries are used.
    const std::uint32_t paletteBytes = (1u << bits) * 4;
    ByteWriter w;
    w.U8('B');
    w.U8('M');
    // The file size is the 14-byte file header, the 40-byte info header, the palette and the
    // pixels; the offset written next skips the first three.
    w.U32le(14 + 40 + paletteBytes + std::uint32_t(pixels.Size()));
    w.U32le(0);
    w.U32le(14 + 40 + paletteBytes);
    w.U32le(40);
    w.U32le(kW);
    // A negative height marks a top-down image; -3 is stored as its two's-complement pattern.
    w.U32le(topDown ? std::uint32_t(-std::int32_t(kH)) : kH);
    w.U16le(1);
    w.U16le(bits);
    // Compression 1 is RLE8, 2 is RLE4 and 0 is uncompressed.
    w.U32le(rle ? (bits == 8 ? 1 : 2) : 0);
    w.U32le(std::uint32_t(pixels.Size()));
    // 2835 pixels per metre, about 72 dpi.
    w.U32le(2835);
    w.U32le(2835);
    w.U32le(0);
    w.U32le(0);
    for (std::uint32_t i = 0; i < (1u << bits); ++i) {
        std::uint8_t c[3];
        PaletteColour(int(i), c);
        // Palette entries are stored blue, green, red, then a reserved byte.
        w.U8(c[2]);
        w.U8(c[1]);
        w.U8(c[0]);
        w.U8(0);
    }
    w.Bytes(pixels.Bytes().data(), pixels.Size());
    return w.Bytes();
}

Bytes PcxIndexed(int bitsPerPlane, int planes)
{
    // Colours are capped at 8: 1 bit x 1 plane gives 2, and 1 bit x 4 planes gives 16, which is
    // cut to 8.
    const std::uint32_t colours = std::min(1u << (bitsPerPlane * planes), 8u);
    // Bytes per plane line, rounded up to even: 1 bit gives 1, which becomes 2; 8 bits gives 5,
    // which becomes 6.
    const std::uint32_t bytesPerLine = ((kW * bitsPerPlane + 7) / 8 + 1) & ~1u;
    ByteWriter w;
    // Manufacturer 0x0A, version 5, run-length encoding 1.
    w.U8(0x0A);
    w.U8(5);
    w.U8(1);
    w.U8(bitsPerPlane);
    w.U16le(0);
    w.U16le(0);
    // The window's right and bottom are inclusive, hence the - 1.
    w.U16le(kW - 1);
    w.U16le(kH - 1);
    w.U16le(72);
    w.U16le(72);
    // The 16-entry header palette, 48 bytes of RGB.
    for (int i = 0; i < 16; ++i) {
        std::uint8_t c[3];
        PaletteColour(i, c);
        w.Bytes(c, 3);
    }
    w.U8(0);
    w.U8(planes);
    w.U16le(bytesPerLine);
    w.U16le(1);
    // The 58 filler bytes bring the header to 128 bytes.
    w.Fill(0, 58);
    for (std::uint32_t y = 0; y < kH; ++y)
        for (int p = 0; p < planes; ++p) {
            std::vector<std::uint8_t> line(bytesPerLine, 0);
            for (std::uint32_t x = 0; x < kW; ++x) {
                std::uint32_t v = IndexAt(x, y, colours);
                // With several planes, plane p carries bit p of each index.
                if (planes > 1)
                    v = (v >> p) & 1;
                const std::uint32_t bit = x * bitsPerPlane;
                line[bit / 8] |= std::uint8_t(v << (8 - bitsPerPlane - bit % 8));
            }
            for (std::uint8_t b : line) {
                // Every byte as a run of one, so the encoded form is exercised.
                w.U8(0xC1);
                w.U8(b);
            }
        }
    if (bitsPerPlane == 8) {
        // 8-bit files end with a 0x0C marker and a 256-entry RGB palette.
        w.U8(0x0C);
        for (int i = 0; i < 256; ++i) {
            std::uint8_t c[3];
            PaletteColour(i, c);
            w.Bytes(c, 3);
        }
    }
    return w.Bytes();
}

Bytes TgaIndexed(bool rle, bool topDown, bool rightToLeft)
{
    const std::uint32_t colours = 8;
    ByteWriter w;
    // No ID field, a colour map present, and image type 1 (colour-mapped) or 9 (the same with
    // run-length encoding).
    w.U8(0);
    w.U8(1);
    w.U8(rle ? 9 : 1);
    // The map starts at entry 0 and holds 8 entries of 24 bits each.
    w.U16le(0);
    w.U16le(colours);
    w.U8(24);
    w.U16le(0);
    w.U16le(0);
    w.U16le(kW);
    w.U16le(kH);
    w.U8(8);
    // Bit 5 of the descriptor marks top-down rows; bit 4 marks right-to-left columns.
    w.U8((topDown ? 0x20 : 0) | (rightToLeft ? 0x10 : 0));
    for (std::uint32_t i = 0; i < colours; ++i) {
        std::uint8_t c[3];
        PaletteColour(int(i), c);
        w.U8(c[2]);
        w.U8(c[1]);
        w.U8(c[0]);
    }
    std::vector<std::uint8_t> order;
    for (std::uint32_t r = 0; r < kH; ++r)
        for (std::uint32_t c = 0; c < kW; ++c) {
            // Pixels go in stored order: bottom row first unless topDown, and each row reversed
            // for rightToLeft.
            const std::uint32_t y = topDown ? r : kH - 1 - r, x = rightToLeft ? kW - 1 - c : c;
            order.push_back(std::uint8_t(IndexAt(x, y, colours)));
        }
    if (!rle) {
        w.Bytes(order.data(), order.size());
    } else {
        // One raw packet of two pixels, then a run packet for every pixel
        // left: runs and raw packets both cross row ends.
        w.U8(1);
        w.U8(order[0]);
        w.U8(order[1]);
        for (std::size_t i = 2; i < order.size(); ++i) {
            // 0x80 is a run packet of one pixel.
            w.U8(0x80);
            w.U8(order[i]);
        }
    }
    return w.Bytes();
}

Bytes PsdIndexed()
{
    const std::uint32_t colours = 8;
    ByteWriter w;
    w.Bytes("8BPS", 4);
    w.U16be(1);
    w.Fill(0, 6);
    // One channel in mode 2, indexed colour.
    w.U16be(1);
    w.U32be(kH);
    w.U32be(kW);
    w.U16be(8);
    w.U16be(2);
    // 768 bytes of colour mode data: all 256 reds, then all greens, then all blues.
    w.U32be(768);
    std::uint8_t table[768] = {};
    for (int i = 0; i < 256; ++i) {
        std::uint8_t c[3];
        PaletteColour(i, c);
        table[i] = c[0];
        table[256 + i] = c[1];
        table[512 + i] = c[2];
    }
    w.Bytes(table, sizeof table);
    // Empty image resources and layer sections.
    w.U32be(0);
    w.U32be(0);
    // PackBits: each row as one literal packet of all five bytes.
    w.U16be(1);
    for (std::uint32_t y = 0; y < kH; ++y)
        w.U16be(1 + kW);
    for (std::uint32_t y = 0; y < kH; ++y) {
        // Header 4 is a literal packet of 4 + 1 = 5 bytes.
        w.U8(kW - 1);
        for (std::uint32_t x = 0; x < kW; ++x)
            w.U8(IndexAt(x, y, colours));
    }
    return w.Bytes();
}

}  // namespace kit_test
