#include "jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return:
// it jumps back to the call that started the work. Only the caller's own
// frame is left by that jump, and it holds no object that needs destroying
// between the jump point and the jump.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void Quiet(j_common_ptr) {}

// libjpeg may report an error from its very first call (an empty source),
// so the object is made inert and opened only after the caller's setjmp.
// Destroying a zeroed or half-made object is safe.
class Decompressor {
public:
    Decompressor()
    {
        cinfo.err = jpeg_std_error(&err.base);
        err.base.error_exit = OnError;
        err.base.output_message = Quiet;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }

    void Open(const std::uint8_t* data, std::size_t size)
    {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    }

    jpeg_decompress_struct cinfo = {};
    ErrorManager err;
};

}  // namespace

KitError QueryJpeg(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    if (!data)
        return KitBadData;
    Decompressor d;
    if (setjmp(d.err.jump))
        return KitBadData;
    d.Open(data, size);
    jpeg_read_header(&d.cinfo, TRUE);
    info = ImageInfo(d.cinfo.image_width, d.cinfo.image_height, 8 * d.cinfo.num_components);
    // Without a JFIF segment (EXIF only, as cameras write) libjpeg keeps
    // its assumption of 1:1 with no unit, which is what a reader takes then.
    info.xResolution = d.cinfo.X_density;
    info.yResolution = d.cinfo.Y_density;
    info.resolutionUnit = d.cinfo.density_unit;
    return KitOk;
}

KitError ReadJpeg(const std::uint8_t* data, std::size_t size, int scale, std::uint32_t bits,
                  PixelAllocator& allocator, DecodedImage& out)
{
    if (!data || (bits != 8 && bits != 24) || (scale != 1 && scale != 2 && scale != 4 && scale != 8))
        return KitBadArgument;
    Decompressor d;
    jpeg_decompress_struct& cinfo = d.cinfo;
    if (setjmp(d.err.jump)) {
        out.pixels.Reset();
        // libjpeg's own working memory that could not be had.
        return d.err.base.msg_code == JERR_OUT_OF_MEMORY ? KitOutOfMemory : KitBadData;
    }
    d.Open(data, size);
    jpeg_read_header(&cinfo, TRUE);
    if (!ValidDimensions(cinfo.image_width, cinfo.image_height))
        return KitTooLarge;
    // Every 8 x 8 block costs at least one bit, so a whole file cannot give
    // more than about 1536 bytes of RGB per byte. libjpeg pads a stream that
    // ends early; a header whose size no data could fill is refused here,
    // before a huge empty picture is made of it.
    std::size_t fullBytes, limit;
    if (!MulSize(std::size_t(cinfo.image_width) * 3, cinfo.image_height, fullBytes) ||
        !MulSize(size, 2048, limit) || fullBytes > limit)
        return KitBadData;
    const bool inkColours = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = bits == 8 ? JCS_GRAYSCALE : inkColours ? JCS_CMYK : JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = scale;
    jpeg_calc_output_dimensions(&cinfo);
    KitError err = AllocateImage(out, cinfo.output_width, cinfo.output_height, bits, allocator);
    if (err != KitOk)
        return err;
    if (bits == 8)
        SetGreyPalette(out, 256);
    jpeg_start_decompress(&cinfo);
    const std::size_t rowBytes = std::size_t(out.width) * (bits / 8);
    // CMYK rows are decoded into a scratch row, then inverted inks applied.
    JSAMPARRAY scratch = inkColours && bits == 24
        ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, out.width * 4, 1)
        : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* dst = out.pixels.Get() + rowBytes * cinfo.output_scanline;
        JSAMPROW row = scratch ? scratch[0] : dst;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (scratch) {
            // Adobe files store inverted inks: red = c' k' / 255.
            for (std::uint32_t x = 0; x < out.width; ++x) {
                unsigned k = row[4 * x + 3];
                for (int c = 0; c < 3; ++c)
                    dst[3 * x + c] = JSAMPLE(row[4 * x + c] * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    return KitOk;
}

KitError WriteJpeg(const ImageView& image, const JpegWriteOptions& options, std::vector<std::uint8_t>& out)
{
    if (!image.pixels || image.bitsPerPixel != 24 || !ValidDimensions(image.width, image.height) ||
        options.quality < 0 || options.quality > 100)
        return KitBadArgument;
    jpeg_compress_struct cinfo = {};
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.output_message = Quiet;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return KitLibraryError;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = image.width;
    cinfo.image_height = image.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = UINT8(options.density.unit);
    cinfo.X_density = UINT16(WholeResolution(options.density.x, 0xFFFF));
    cinfo.Y_density = UINT16(WholeResolution(options.density.y, 0xFFFF));
    jpeg_start_compress(&cinfo, TRUE);
    for (const std::string& text : options.comments)
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(text.data()),
                          unsigned(text.size() < 65533 ? text.size() : 65533));
    for (const JpegMarker& marker : options.markers)
        jpeg_write_marker(&cinfo, marker.code, marker.bytes.data(),
                          unsigned(marker.bytes.size() < 65533 ? marker.bytes.size() : 65533));
    const std::size_t rowBytes = std::size_t(image.width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.pixels + rowBytes * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const KitError result = WithoutExceptions([&] {
        out.assign(buffer, buffer + length);
        return KitOk;
    });
    std::free(buffer);
    return result;
}

}  // namespace imagekit
