/*
 * Dispatches a file's bytes by format to each codec's query or reader, then converts the decoded
 * image to the depth the caller asked for. Both entry points run their work inside
 * WithoutExceptions. ReadFormat clears the output's pixels on any failure, whether it comes from
 * the reader or from the conversion.
 */
#include "format_reader.h"

#include "bmp_codec.h"
#include "decoded_image.h"
#include "gif_codec.h"
#include "jpeg_codec.h"
#include "pcx_codec.h"
#include "photocd_codec.h"
#include "png_codec.h"
#include "psd_codec.h"
#include "tga_codec.h"
#include "tiff_codec.h"
#include "wbmp_codec.h"

namespace imagekit {

namespace {

KitError ReadNatural(const std::uint8_t* d, std::size_t n, FileFormat format, std::uint32_t bits, int extra,
                     int jpegScale, PixelAllocator& a, DecodedImage& out)
{
    switch (format) {
    // JPEG decodes straight to 8 bits only when 8 are asked for. A 1-bit request reads at 24 bits,
    // and the conversion then returns KitBadArgument.
    case FileFormat::Jpeg: return ReadJpeg(d, n, jpegScale, bits == 8 ? 8 : 24, a, out);
    case FileFormat::Bmp: return ReadBmp(d, n, a, out);
    case FileFormat::Pcx: return ReadPcx(d, n, a, out);
    case FileFormat::Png: return ReadPng(d, n, a, out);
    // extra is the page for TIFF and the resolution for Photo CD; the other readers do not take
    // it.
    case FileFormat::Tiff: return ReadTiff(d, n, extra, a, out);
    case FileFormat::Tga: return ReadTga(d, n, a, out);
    case FileFormat::Psd: return ReadPsd(d, n, a, out);
    case FileFormat::Wbmp: return ReadWbmp(d, n, a, out);
    case FileFormat::Gif: return ReadGif(d, n, a, out);
    case FileFormat::PhotoCd: return ReadPhotoCd(d, n, extra, a, out);
    default: return KitBadArgument;
    }
}

}  // namespace

KitError QueryFormat(const std::uint8_t* d, std::size_t n, FileFormat format, int page, ImageInfo& info)
{
    return WithoutExceptions([&] {
        switch (format) {
        case FileFormat::Jpeg: return QueryJpeg(d, n, info);
        case FileFormat::Bmp: return QueryBmp(d, n, info);
        case FileFormat::Pcx: return QueryPcx(d, n, info);
        case FileFormat::Png: return QueryPng(d, n, info);
        case FileFormat::Tiff: return QueryTiff(d, n, page, info);
        case FileFormat::Tga: return QueryTga(d, n, info);
        case FileFormat::Psd: return QueryPsd(d, n, info);
        case FileFormat::Wbmp: return QueryWbmp(d, n, info);
        case FileFormat::Gif: return QueryGif(d, n, info);
        case FileFormat::PhotoCd: return QueryPhotoCd(d, n, info);
        default: return KitBadArgument;
        }
    });
}

KitError ReadFormat(const std::uint8_t* data, std::size_t size, FileFormat format, std::uint32_t bits, int extra,
                    int jpegScale, PixelAllocator& allocator, DecodedImage& out)
{
    // The depth is checked before any decoding, so an unsupported depth costs no allocation.
    if (bits != 1 && bits != 8 && bits != 24)
        return KitBadArgument;
    const KitError err = WithoutExceptions([&] {
        KitError read = ReadNatural(data, size, format, bits, extra, jpegScale, allocator, out);
        // The conversion runs only after a successful read, and its error then becomes the result.
        return read == KitOk ? ConvertToDepth(out, bits, allocator) : read;
    });
    if (err != KitOk)
        out.pixels.Reset();
    return err;
}

}  // namespace imagekit
