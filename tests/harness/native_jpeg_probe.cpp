/*
 * Encodes an interleaved RGB buffer into a JPEG held in memory and decodes such a JPEG back into
 * RGB, both through libjpeg. Each function creates its libjpeg object, moves the image one
 * scanline at a time and destroys the object before returning. Errors go to libjpeg's standard
 * error manager, whose default handler exits the process instead of returning.
 */
#include "native_jpeg_probe.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace vt_test {

std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // The buffer is allocated and grown by libjpeg. out and outSize are final only after
    // jpeg_finish_compress, and the buffer is released with free.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space is set first.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Row offset is next_scanline * width * 3. For example, row 2 at width 16 starts at byte
        // 96.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(cinfo.next_scanline) * width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> result(out, out + outSize);
    free(out);
    return result;
}

DecodedJpeg DecodeJpeg(const std::vector<std::uint8_t>& jpeg)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // Set between reading the header and starting, so that even a greyscale file comes out as
    // three bytes per pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    DecodedJpeg result;
    result.width = cinfo.output_width;
    result.height = cinfo.output_height;
    result.rgb.resize(size_t(result.width) * result.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &result.rgb[size_t(cinfo.output_scanline) * result.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return result;
}

}  // namespace vt_test
