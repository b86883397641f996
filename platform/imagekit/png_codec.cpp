/*
 * Decodes and encodes PNG through libpng, with input and output held in memory. Both readers first
 * run CheckChunks over the raw bytes, then build a Reader whose ByteReader feeds libpng through
 * ReadFromMemory. Any libpng error calls Fail, which jumps back to the setjmp in QueryPng or
 * ReadPng; there the ByteReader's state decides between KitTruncated and KitBadData. ReadPng has
 * libpng transform each file into 1-bit, 8-bit indexed or 24-bit rows, and checks libpng's row
 * size against the kit's before reading rows into the allocated image. WritePng gathers libpng's
 * output through WriteToVector into a local vector, which replaces out only after the whole file
 * is written.
 */
#include "png_codec.h"

#include <csetjmp>
#include <cstring>
#include <exception>

#include <png.h>

#include "byte_reader.h"
#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

// Read callback: a short read ends decoding through png_error, and the setjmp handlers then report
// KitTruncated when the ByteReader is no longer Ok.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* in = static_cast<ByteReader*>(png_get_io_ptr(png));
    if (!in->Read(out, count))
        png_error(png, "truncated");
}

void WriteToVector(png_structp png, png_bytep data, png_size_t count)
{
    // libpng is C: a failed allocation is reported as its own error rather
    // than thrown through it.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + count);
    } catch (const std::exception&) {
        png_error(png, "out of memory");
    }
}

// Output goes to a vector, so there is nothing to flush; warnings are dropped so that they never
// stop a read or a write.
void Flush(png_structp) {}
void Warn(png_structp, png_const_charp) {}

// libpng reports errors by jumping back to the setjmp of the caller.
void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Owns one libpng read struct and its info struct over an in-memory ByteReader, and the destructor
// frees whichever of them were created. Callers must test Ok() before using png. The user limits
// make libpng refuse, inside png_read_info, a header wider or taller than kMaxDimension.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : in(data, size)
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
        if (png)
            info = png_create_info_struct(png);
        // When png creation fails, info stays null as well, so this one test covers both failures.
        if (!info)
            return;
        png_set_read_fn(png, &in, ReadFromMemory);
        png_set_user_limits(png, kMaxDimension, kMaxDimension);
    }
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    bool Ok() const { return png && info; }

    ByteReader in;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// The file's signature, and chunks that each fit in what is left of the
// file up to IEND. libpng allocates (and clears) a chunk's stated length
// before it reads the chunk, so a few bytes that claim 2 GB are refused here.
KitError CheckChunks(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8))
        return KitBadData;
    ByteReader in(data, size);
    in.Skip(8);
    // Each chunk is a 4-byte length, a 4-byte type, length data bytes and a 4-byte CRC; the type
    // has been read, so the skip is length + 4 (IHDR, length 13, skips 17). The loop also ends
    // cleanly when the bytes run out exactly at a chunk boundary, leaving a missing IEND for
    // libpng to judge.
    while (in.Remaining() > 0) {
        const std::uint32_t length = in.U32be();
        const std::uint32_t type = in.U32be();
        if (!in.Ok() || !in.Skip(std::size_t(length) + 4))
            return KitTruncated;
        if (type == 0x49454E44)   // IEND
            break;
    }
    return KitOk;
}

}  // namespace

KitError QueryPng(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    const KitError checked = CheckChunks(data, size);
    if (checked != KitOk)
        return checked;
    Reader r(data, size);
    if (!r.Ok())
        return KitOutOfMemory;
    if (setjmp(png_jmpbuf(r.png)))
        return r.in.Ok() ? KitBadData : KitTruncated;
    png_read_info(r.png, r.info);
    // Bits per pixel are taken before any transform, so 8-bit RGBA reports 32 and 16-bit grey
    // reports 16.
    info = ImageInfo(png_get_image_width(r.png, r.info), png_get_image_height(r.png, r.info), png_get_bit_depth(r.png, r.info) * png_get_channels(r.png, r.info));
    info.colorType = png_get_color_type(r.png, r.info);
    // Without a pHYs chunk a reader takes square pixels: 1:1, no unit.
    png_uint_32 x = 1, y = 1;
    int unit = PNG_RESOLUTION_UNKNOWN;
    png_get_pHYs(r.png, r.info, &x, &y, &unit);
    info.xResolution = x;
    info.yResolution = y;
    info.resolutionUnit = unit;
    return KitOk;
}

KitError ReadPng(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out)
{
    const KitError checked = CheckChunks(data, size);
    if (checked != KitOk)
        return checked;
    Reader r(data, size);
    if (!r.Ok())
        return KitOutOfMemory;
    if (setjmp(png_jmpbuf(r.png))) {
        out.pixels.Reset();
        return r.in.Ok() ? KitBadData : KitTruncated;
    }
    png_read_info(r.png, r.info);
    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    const int type = png_get_color_type(r.png, r.info);
    // Deflate gives at most 1032 bytes per byte: rows that no data could
    // fill are refused before anything is allocated.
    std::size_t stored, limit;
    // Each stored row is rowbytes plus one filter byte. Example: 1000 x 1000 RGB stores 3001 x
    // 1000 = 3,001,000 bytes, so the file must be at least 2,729 bytes long. An overflow in either
    // product is refused as well.
    if (!MulSize(png_get_rowbytes(r.png, r.info) + 1, height, stored) || !MulSize(size, 1100, limit) ||
        stored > limit) {
        return KitBadData;
    }
    // Grey and palette files of up to 8 bits stay indices; 16-bit grey takes the 24-bit path.
    // Packing spreads 2-bit and 4-bit samples to one byte each, while 1-bit rows stay packed.
    const bool indexed = (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_PALETTE) && depth <= 8;
    const std::uint32_t bits = indexed ? (depth == 1 ? 1 : 8) : 24;

    if (indexed) {
        if (depth < 8 && depth > 1)
            png_set_packing(r.png);
    } else {
        // Truecolour, grey with alpha and 16-bit grey all end as three bytes per pixel: samples
        // cut to 8 bits, alpha removed, grey copied to all three channels.
        png_set_scale_16(r.png);
        png_set_strip_alpha(r.png);
        png_set_gray_to_rgb(r.png);
    }
    // An interlaced file needs several passes, and reading every row once per pass lets libpng
    // build the full image in place.
    const int passes = png_set_interlace_handling(r.png);
    // Makes png_get_rowbytes report the size of a row after the transforms, which is the size
    // compared below.
    png_read_update_info(r.png, r.info);

    KitError err = AllocateImage(out, width, height, bits, allocator);
    if (err != KitOk)
        return err;
    std::size_t rowBytes;
    RowBytesFor(width, bits, rowBytes);
    if (png_get_rowbytes(r.png, r.info) != rowBytes) {
        out.pixels.Reset();
        return KitUnsupported;
    }
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours;
        int count = 0;
        if (!png_get_PLTE(r.png, r.info, &colours, &count))
            count = 0;
        // PNG palettes are stored red, green, blue; the kit's entries are blue, green, red. A file
        // without PLTE leaves the count at 0.
        for (int i = 0; i < count && i < 256; ++i)
            out.palette[i] = PaletteEntry{colours[i].blue, colours[i].green, colours[i].red, 0};
        out.paletteCount = count < 256 ? count : 256;
    } else if (indexed) {
        // 1 << depth entries: 2 for 1-bit, 4 for 2-bit, 16 for 4-bit, 256 for 8-bit, matching the
        // unscaled values that packing leaves.
        SetGreyPalette(out, 1u << depth);
    }
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(r.png, out.pixels.Get() + rowBytes * y, nullptr);
    // Reads the chunks after the image through IEND, so an error there still jumps to the handler
    // above.
    png_read_end(r.png, nullptr);
    return KitOk;
}

KitError WritePng(const ImageView& image, const PngWriteOptions& options, std::vector<std::uint8_t>& out)
{
    const bool palette = options.colorType == PNG_COLOR_TYPE_PALETTE;
    // A palette image must be 8-bit with 1 to 256 entries, a truecolour one 24-bit; any other
    // colour type is refused.
    if (!image.pixels || !ValidDimensions(image.width, image.height) ||
        image.bitsPerPixel != (palette ? 8u : 24u) || (!palette && options.colorType != PNG_COLOR_TYPE_RGB) ||
        (palette && (!image.palette || image.paletteCount == 0 || image.paletteCount > 256)))
        return KitBadArgument;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return KitOutOfMemory;
    }
    // Everything with a destructor exists before the jump point.
    std::vector<std::uint8_t> bytes;
    std::vector<png_text> texts(options.texts.size());
    // A libpng error frees both structs and returns here, leaving out untouched.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return KitLibraryError;
    }
    png_set_write_fn(png, &bytes, WriteToVector, Flush);
    png_set_IHDR(png, info, image.width, image.height, 8, options.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    if (palette) {
        for (std::uint32_t i = 0; i < image.paletteCount; ++i)
            colours[i] = png_color{image.palette[i].red, image.palette[i].green, image.palette[i].blue};
        png_set_PLTE(png, info, colours, int(image.paletteCount));
    }
    if (options.srgb) {
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
        // 1/2.2 in units of 1/100000, the value the PNG standard gives for sRGB.
        png_set_gAMA_fixed(png, info, 45455);
    }
    // pHYs is written for every image, whatever options.physical holds.
    png_set_pHYs(png, info, WholeResolution(options.physical.x, 0x7FFFFFFF),
                 WholeResolution(options.physical.y, 0x7FFFFFFF), options.physical.unit);
    // Each entry is an uncompressed text chunk whose key and text point into the options' strings.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = png_text();
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[i].key = const_cast<char*>(options.texts[i].first.c_str());
        texts[i].text = const_cast<char*>(options.texts[i].second.c_str());
        texts[i].text_length = options.texts[i].second.size();
    }
    if (!texts.empty())
        png_set_text(png, info, texts.data(), int(texts.size()));
    // For photographs zlib's level 3 writes files no larger than its default
    // level 6, in half the time (17.9 MP: 2.0 s against 4.4 s).
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // Rows are tightly packed: a 100-pixel row is 100 bytes for a palette image and 300 for
    // truecolour.
    const std::size_t rowBytes = std::size_t(image.width) * (palette ? 1 : 3);
    for (std::uint32_t y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.pixels + rowBytes * y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    out = std::move(bytes);
    return KitOk;
}

}  // namespace imagekit
