#include "bmp_codec.h"
#include "decoded_image.h"
#include "gif_codec.h"
#include "imagekit.h"
#include "jpeg_codec.h"
#include "kit_internal.h"
#include "pcx_codec.h"
#include "photocd_codec.h"
#include "png_codec.h"
#include "psd_codec.h"
#include "tga_codec.h"
#include "tiff_codec.h"
#include "wbmp_codec.h"

namespace imagekit {

namespace {

class GlobalMemoryAllocator : public PixelAllocator {
public:
    std::uint8_t* Allocate(std::size_t bytes) override
    {
        return static_cast<std::uint8_t*>(GlobalAlloc(GMEM_FIXED, bytes));
    }
    void Release(std::uint8_t* block) override { GlobalFree(block); }
};

KitError ReadNatural(const Source& s, FileFormat format, std::uint32_t bits, int extra, DecodedImage& out)
{
    PixelAllocator& a = GlobalAllocator();
    switch (format) {
    case FileFormat::Jpeg: return ReadJpeg(s.Data(), s.Size(), GetJpegScale(), bits == 8 ? 8 : 24, a, out);
    case FileFormat::Bmp: return ReadBmp(s.Data(), s.Size(), a, out);
    case FileFormat::Pcx: return ReadPcx(s.Data(), s.Size(), a, out);
    case FileFormat::Png: return ReadPng(s.Data(), s.Size(), a, out);
    case FileFormat::Tiff: return ReadTiff(s.Data(), s.Size(), extra, a, out);
    case FileFormat::Tga: return ReadTga(s.Data(), s.Size(), a, out);
    case FileFormat::Psd: return ReadPsd(s.Data(), s.Size(), a, out);
    case FileFormat::Wbmp: return ReadWbmp(s.Data(), s.Size(), a, out);
    case FileFormat::Gif: return ReadGif(s.Data(), s.Size(), a, out);
    case FileFormat::PhotoCd: return ReadPhotoCd(s.Data(), s.Size(), extra, a, out);
    default: return KitBadArgument;
    }
}

}  // namespace

PixelAllocator& GlobalAllocator()
{
    static GlobalMemoryAllocator allocator;
    return allocator;
}

FileFormat DetectSignature(const Source& source)
{
    SetKitError(KitOk);
    return DetectFormat(source.Data(), source.Size());
}

bool QueryInfo(const Source& s, FileFormat format, ImageInfo& info, int page)
{
    KitError err;
    switch (format) {
    case FileFormat::Jpeg: err = QueryJpeg(s.Data(), s.Size(), info); break;
    case FileFormat::Bmp: err = QueryBmp(s.Data(), s.Size(), info); break;
    case FileFormat::Pcx: err = QueryPcx(s.Data(), s.Size(), info); break;
    case FileFormat::Png: err = QueryPng(s.Data(), s.Size(), info); break;
    case FileFormat::Tiff: err = QueryTiff(s.Data(), s.Size(), page, info); break;
    case FileFormat::Tga: err = QueryTga(s.Data(), s.Size(), info); break;
    case FileFormat::Psd: err = QueryPsd(s.Data(), s.Size(), info); break;
    case FileFormat::Wbmp: err = QueryWbmp(s.Data(), s.Size(), info); break;
    case FileFormat::Gif: err = QueryGif(s.Data(), s.Size(), info); break;
    case FileFormat::PhotoCd: err = QueryPhotoCd(s.Data(), s.Size(), info); break;
    default: err = KitBadArgument;
    }
    return SetKitError(err);
}

bool ReadImage(const Source& source, FileFormat format, std::uint32_t bits, KitImage& out, int extra)
{
    if (bits != 1 && bits != 8 && bits != 24)
        return SetKitError(KitBadArgument);
    DecodedImage image;
    KitError err = ReadNatural(source, format, bits, extra, image);
    if (err == KitOk)
        err = ConvertToDepth(image, bits, GlobalAllocator());
    if (err != KitOk)
        return SetKitError(err);
    out.width = image.width;
    out.height = image.height;
    out.bitsPerPixel = image.bitsPerPixel;
    out.paletteCount = image.paletteCount;
    for (int i = 0; i < 256; ++i)
        out.palette[i] = image.palette[i];
    out.pixels = image.pixels.Detach();
    return SetKitError(KitOk);
}

bool WriteImage(Destination& destination, FileFormat format, const ImageView& image, const WriteOptions& options)
{
    std::vector<std::uint8_t> bytes;
    KitError err;
    switch (format) {
    case FileFormat::Jpeg: {
        JpegWriteOptions o;
        o.quality = options.jpegQuality;
        o.progressive = options.jpegProgressive;
        o.density = options.resolution;
        o.comments = PendingJpegComments();
        o.markers = PendingJpegMarkers();
        err = WriteJpeg(image, o, bytes);
        break;
    }
    case FileFormat::Png: {
        PngWriteOptions o;
        o.colorType = options.pngColorType;
        o.gamma = options.pngGamma;
        o.physical = options.resolution;
        o.texts = PendingPngTexts();
        err = WritePng(image, o, bytes);
        break;
    }
    case FileFormat::Tiff: {
        TiffWriteOptions o;
        o.compression = options.tiffCompression;
        o.resolution = options.resolution;
        err = WriteTiff(image, o, bytes);
        break;
    }
    case FileFormat::Bmp: err = WriteBmp(image, options.resolution, bytes); break;
    case FileFormat::Pcx: err = WritePcx(image, options.resolution, bytes); break;
    case FileFormat::Tga: err = WriteTga(image, bytes); break;
    case FileFormat::Psd: err = WritePsd(image, bytes); break;
    case FileFormat::Wbmp: err = WriteWbmp(image, bytes); break;
    case FileFormat::Gif: err = WriteGif(image, bytes); break;
    case FileFormat::Wmf:
    case FileFormat::Emf: err = EncodeMetafile(image, format == FileFormat::Emf, bytes); break;
    default: err = KitBadArgument;
    }
    if (err != KitOk)
        return SetKitError(err);
    return destination.Write(bytes);
}

}  // namespace imagekit
