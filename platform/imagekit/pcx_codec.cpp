/*
 * Reads and writes ZSoft PCX. ParseHeader reads the 128-byte header for both the size query and
 * the decoder. ReadPcx checks that the remaining data could cover every line before it allocates,
 * then builds the palette from the header, the trailing 256-colour block or a grey ramp. It then
 * decodes each row through one RunDecoder whose state carries across rows, and unpacks it to 8-bit
 * indices or 24-bit RGB. WritePcx emits a fixed header followed by three run-length planes per
 * row.
 */
#include "pcx_codec.h"

#include <vector>
#include <utility>

#include "byte_reader.h"
#include "byte_writer.h"
#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

struct PcxHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t planes = 0;
    std::uint32_t bytesPerLine = 0;
    bool encoded = false;
    std::uint32_t hDpi = 0;
    std::uint32_t vDpi = 0;
    PaletteEntry headerPalette[16];
};

KitError ParseHeader(ByteReader& in, PcxHeader& h)
{
    // The first byte must be 0x0A. Individual reads are not checked; the Seek to offset 128 below
    // judges truncation once for the whole header.
    if (in.U8() != 0x0A)
        return KitBadData;
    in.U8();   // version
    std::uint8_t encoding = in.U8();
    h.bits = in.U8();
    std::uint32_t xMin = in.U16le(), yMin = in.U16le(), xMax = in.U16le(), yMax = in.U16le();
    h.hDpi = in.U16le();
    h.vDpi = in.U16le();
    for (auto& c : h.headerPalette) {
        c.red = in.U8();
        c.green = in.U8();
        c.blue = in.U8();
    }
    // Reserved byte.
    in.U8();
    h.planes = in.U8();
    h.bytesPerLine = in.U16le();
    if (!in.Seek(128))
        return KitTruncated;
    // Encoding 0 is uncompressed and 1 is run-length. The window bounds are inclusive, so xMin 0
    // and xMax 639 give a width of 640.
    if (encoding > 1 || xMax < xMin || yMax < yMin)
        return KitBadData;
    h.encoded = encoding == 1;
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    if (!ValidDimensions(h.width, h.height))
        return KitTooLarge;

    // Accepted layouts: 1 bit in 1 to 4 planes, 2 or 4 bits packed in one plane, and 8 bits in 1,
    // 3 or 4 planes.
    const bool supported = (h.bits == 1 && h.planes >= 1 && h.planes <= 4) ||
                           ((h.bits == 2 || h.bits == 4) && h.planes == 1) ||
                           (h.bits == 8 && (h.planes == 1 || h.planes == 3 || h.planes == 4));
    if (!supported)
        return KitUnsupported;
    // A line must hold all of its pixels; a shorter one is not rounded away.
    std::size_t need;
    // need is the byte count of one plane's row at h.bits per pixel. bytesPerLine may exceed it as
    // padding but may not fall short of it.
    RowBytesFor(h.width, h.bits, need);
    if (h.bytesPerLine < need)
        return KitBadData;
    return KitOk;
}

// Run-length state kept for one image: a run may end in the next row.
class RunDecoder {
public:
    RunDecoder(ByteReader& in, bool encoded) : m_in(in), m_encoded(encoded) {}

    // Fills count bytes; false when the data ends first.
    bool Fill(std::uint8_t* out, std::size_t count)
    {
        // Uncompressed data is copied straight from the reader.
        if (!m_encoded)
            return m_in.Read(out, count);
        std::size_t done = 0;
        while (done < count) {
            if (m_left == 0) {
                std::uint8_t b = m_in.U8();
                // A byte with both top bits set is a count in its low six bits, followed by the
                // value to repeat; any other byte is a single literal. A count of 0 (0xC0) leaves
                // m_left at 0, so the loop reads another control byte.
                if ((b & 0xC0) == 0xC0) {
                    m_left = b & 0x3F;
                    m_value = m_in.U8();
                } else {
                    m_left = 1;
                    m_value = b;
                }
                // Checked after both reads, so a run cut off after its count byte fails too.
                if (!m_in.Ok())
                    return false;
                continue;
            }
            // Takes the smaller of what the run has left and what the row still needs; any
            // leftover stays in m_left for the next Fill call, which is how a run continues into
            // the next row.
            std::size_t n = m_left < count - done ? m_left : count - done;
            for (std::size_t i = 0; i < n; ++i)
                out[done + i] = m_value;
            done += n;
            m_left -= n;
        }
        return true;
    }

private:
    ByteReader& m_in;
    bool m_encoded;
    std::size_t m_left = 0;
    std::uint8_t m_value = 0;
};

// The 256-colour palette: 0x0C followed by 768 bytes at the end of the file.
bool ReadTrailingPalette(const std::uint8_t* data, std::size_t size, DecodedImage& out)
{
    // The block is 0x0C plus 768 bytes, and the file must also hold the 128-byte header. PCX
    // stores red, green, blue, while PaletteEntry is laid out blue, green, red, hence the reversed
    // offsets.
    if (size < 128 + 769 || data[size - 769] != 0x0C)
        return false;
    const std::uint8_t* p = data + size - 768;
    for (int i = 0; i < 256; ++i)
        out.palette[i] = PaletteEntry{p[3 * i + 2], p[3 * i + 1], p[3 * i], 0};
    out.paletteCount = 256;
    return true;
}

}  // namespace

KitError QueryPcx(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    ByteReader in(data, size);
    PcxHeader h;
    KitError err = ParseHeader(in, h);
    if (err != KitOk)
        return err;
    // Depth is reported as bits times planes: 8 bits in 3 planes gives 24, and 1 bit in 4 planes
    // gives 4.
    info = ImageInfo(h.width, h.height, h.bits * h.planes);
    info.xResolution = h.hDpi;
    info.yResolution = h.vDpi;
    // Unit code 2 goes with the header's dots-per-inch values.
    info.resolutionUnit = 2;
    return KitOk;
}

KitError ReadPcx(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out)
{
    ByteReader in(data, size);
    PcxHeader h;
    KitError err = ParseHeader(in, h);
    if (err != KitOk)
        return err;
    std::size_t line, pixels;
    // line holds every plane of one row. Its overflow result is ignored, since at most 4 planes of
    // at most 65535 bytes always fit.
    MulSize(h.planes, h.bytesPerLine, line);
    if (!MulSize(line, h.height, pixels))
        return KitTooLarge;
    // Two bytes of a run give at most 63 bytes; uncompressed data needs them all.
    std::size_t available;
    // One count byte and one value byte expand to at most 63 bytes, under 32 per input byte. So
    // 1000 encoded bytes can never give more than 32000 bytes, and a larger need is rejected
    // before allocating.
    if (!MulSize(in.Remaining(), h.encoded ? 32 : 1, available) || pixels > available)
        return h.encoded ? KitBadData : KitTruncated;

    // 8 bits in 3 or 4 planes becomes 24-bit RGB; only planes 0 to 2 are copied, so a fourth plane
    // is dropped.
    const bool colour = h.bits == 8 && h.planes >= 3;
    err = AllocateImage(out, h.width, h.height, colour ? 24 : 8, allocator);
    if (err != KitOk)
        return err;
    if (!colour) {
        if (h.bits == 8) {
            // Without the trailing palette block, 8-bit indices are shown as a 256-level grey
            // ramp.
            if (!ReadTrailingPalette(data, size, out))
                SetGreyPalette(out, 256);
        } else if (h.bits * h.planes == 1) {
            // One bit in one plane is always black and white, whatever the header palette holds.
            out.palette[0] = PaletteEntry{0, 0, 0, 0};
            out.palette[1] = PaletteEntry{255, 255, 255, 0};
            out.paletteCount = 2;
        } else {
            // Packed 2-bit and 4-bit images and 1-bit images with 2 to 4 planes use the 16-entry
            // header palette. The count is 1 << (bits x planes), so 4 planes give 16 and 2 bits
            // give 4.
            for (int i = 0; i < 16; ++i)
                out.palette[i] = h.headerPalette[i];
            out.paletteCount = 1u << (h.bits * h.planes);
        }
    }

    std::vector<std::uint8_t> scan(line);
    RunDecoder runs(in, h.encoded);
    for (std::uint32_t y = 0; y < h.height; ++y) {
        if (!runs.Fill(scan.data(), scan.size())) {
            // The partly filled block is released, so a failed read hands back no pixels.
            out.pixels.Reset();
            return KitTruncated;
        }
        // Output rows are unpadded, width times 1 or 3 bytes apart, while input planes are
        // bytesPerLine apart.
        std::uint8_t* dst = out.pixels.Get() + std::size_t(y) * h.width * (colour ? 3 : 1);
        for (std::uint32_t x = 0; x < h.width; ++x) {
            if (colour) {
                // Plane c holds channel c for the whole row, so red, green and blue come from
                // three slices of the scan line.
                for (int c = 0; c < 3; ++c)
                    dst[3 * x + c] = scan[std::size_t(c) * h.bytesPerLine + x];
            } else if (h.bits == 8) {
                dst[x] = scan[x];
            } else if (h.bits == 1) {
                std::uint8_t index = 0;
                for (std::uint32_t p = 0; p < h.planes; ++p)
                    index |= ((scan[std::size_t(p) * h.bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
                dst[x] = index;
            } else {
                const std::uint32_t perByte = 8 / h.bits;
                // With 4 bits, two pixels share a byte and x = 3 gives shift 0, the low nibble.
                // With 2 bits, x = 1 gives shift 4.
                const std::uint32_t shift = 8 - h.bits * (x % perByte + 1);
                dst[x] = (scan[x / perByte] >> shift) & ((1u << h.bits) - 1);
            }
        }
    }
    return KitOk;
}

KitError WritePcx(const ImageView& image, const Resolution& resolution, std::vector<std::uint8_t>& out)
{
    if (!image.pixels || image.bitsPerPixel != 24 || !ValidDimensions(image.width, image.height))
        return KitBadArgument;
    // Rows are rounded up to an even byte count, so a width of 101 gives 102. The pad byte stays 0
    // because only the first width bytes of plane are ever overwritten.
    const std::uint32_t bytesPerLine = (image.width + 1) & ~1u;
    ByteWriter w;
    // Header fields in order: marker, version 5, run-length encoding, 8 bits, the window
    // 0..width-1 by 0..height-1, resolution limited to 16 bits, a zeroed 48-byte palette,
    // reserved, 3 planes, line bytes, palette info 1 and 58 bytes of filler, 128 bytes in all.
    w.U8(0x0A);
    w.U8(5);
    w.U8(1);
    w.U8(8);
    w.U16le(0);
    w.U16le(0);
    w.U16le(image.width - 1);
    w.U16le(image.height - 1);
    w.U16le(WholeResolution(resolution.x, 0xFFFF));
    w.U16le(WholeResolution(resolution.y, 0xFFFF));
    w.Fill(0, 48);
    w.U8(0);
    w.U8(3);
    w.U16le(bytesPerLine);
    w.U16le(1);
    w.Fill(0, 58);
    std::vector<std::uint8_t> plane(bytesPerLine, 0);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* src = image.pixels + std::size_t(y) * image.width * 3;
        for (int c = 0; c < 3; ++c) {
            for (std::uint32_t x = 0; x < image.width; ++x)
                plane[x] = src[3 * x + c];
            // Runs stay inside one plane of one row.
            for (std::size_t x = 0; x < plane.size();) {
                // Runs are capped at 63, the largest six-bit count.
                std::size_t run = 1;
                while (x + run < plane.size() && run < 63 && plane[x + run] == plane[x])
                    ++run;
                // A lone byte with both top bits set must be written as a run of one, or the
                // reader would take it for a count.
                if (run > 1 || (plane[x] & 0xC0) == 0xC0)
                    w.U8(0xC0 | run);
                w.U8(plane[x]);
                x += run;
            }
        }
    }
    out = std::move(w.Bytes());
    return KitOk;
}

}  // namespace imagekit
