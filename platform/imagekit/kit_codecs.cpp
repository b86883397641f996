/*
 * Connects the kit's public calls to the per-format codecs. Detection, size queries and reads hand
 * a Source's bytes to shared dispatchers. A read decodes into a DecodedImage whose pixels come
 * from the global-memory allocator, then moves that block into the caller's KitImage, so the
 * caller frees it with GlobalFree. A write picks an encoder by format, builds its options from
 * WriteOptions and the thread's pending JPEG or PNG text, produces the whole file in memory and
 * only then passes it to the Destination. Each call records its outcome as the thread's last
 * error.
 */
#include "bmp_codec.h"
#include "format_reader.h"
#include "gif_codec.h"
#include "imagekit.h"
#include "jpeg_codec.h"
#include "kit_internal.h"
#include "pcx_codec.h"
#include "png_codec.h"
#include "psd_codec.h"
#include "tga_codec.h"
#include "tiff_codec.h"
#include "wbmp_codec.h"

namespace imagekit {

namespace {

// Hands out GMEM_FIXED blocks, whose pointer is also the handle, so Release and a caller's
// GlobalFree free the same kind of block.
class GlobalMemoryAllocator : public PixelAllocator {
public:
    std::uint8_t* Allocate(std::size_t bytes) override
    {
        return static_cast<std::uint8_t*>(GlobalAlloc(GMEM_FIXED, bytes));
    }
    void Release(std::uint8_t* block) override { GlobalFree(block); }
};

}  // namespace

// A function-local static, built on the first call; it holds no state, so every caller shares the
// one object.
PixelAllocator& GlobalAllocator()
{
    static GlobalMemoryAllocator allocator;
    return allocator;
}

FileFormat DetectSignature(const Source& source)
{
    // Detection yields only a format, so the last error is cleared here instead of being taken
    // from a result code.
    SetKitError(KitOk);
    return DetectFormat(source.Data(), source.Size());
}

bool QueryInfo(const Source& s, FileFormat format, ImageInfo& info, int page)
{
    // The dispatcher's code becomes the thread's last error, and SetKitError's result is the flag
    // returned.
    return SetKitError(QueryFormat(s.Data(), s.Size(), format, page, info));
}

bool ReadImage(const Source& source, FileFormat format, std::uint32_t bits, KitImage& out, int extra)
{
    DecodedImage image;
    // Every format receives the thread's JPEG scale; extra carries the TIFF page or the Photo CD
    // resolution.
    const KitError err =
        ReadFormat(source.Data(), source.Size(), format, bits, extra, GetJpegScale(), GlobalAllocator(), image);
    if (err != KitOk)
        return SetKitError(err);
    out.width = image.width;
    out.height = image.height;
    out.bitsPerPixel = image.bitsPerPixel;
    out.paletteCount = image.paletteCount;
    // All 256 entries are copied whatever paletteCount is, so out.palette always mirrors the
    // decoded palette array.
    for (int i = 0; i < 256; ++i)
        out.palette[i] = image.palette[i];
    // Detach runs last, after every other field is set, and moves the pixel block into the
    // KitImage.
    out.pixels = image.pixels.Detach();
    return SetKitError(KitOk);
}

bool WriteImage(Destination& destination, FileFormat format, const ImageView& image, const WriteOptions& options)
{
    std::vector<std::uint8_t> bytes;
    // The encoders run inside WithoutExceptions because building their options copies the pending
    // text lists and the output grows as bytes are produced.
    const KitError err = WithoutExceptions([&]() -> KitError {
        switch (format) {
        case FileFormat::Jpeg: {
            JpegWriteOptions o;
            o.quality = options.jpegQuality;
            o.progressive = options.jpegProgressive;
            o.density = options.resolution;
            // Pending text is copied for this write and stays pending for later writes until it is
            // cleared.
            o.comments = PendingJpegComments();
            o.markers = PendingJpegMarkers();
            return WriteJpeg(image, o, bytes);
        }
        case FileFormat::Png: {
            PngWriteOptions o;
            o.colorType = options.pngColorType;
            o.srgb = options.pngSrgb;
            o.physical = options.resolution;
            o.texts = PendingPngTexts();
            return WritePng(image, o, bytes);
        }
        case FileFormat::Tiff: {
            TiffWriteOptions o;
            o.compression = options.tiffCompression;
            o.resolution = options.resolution;
            return WriteTiff(image, o, bytes);
        }
        case FileFormat::Bmp: return WriteBmp(image, options.resolution, bytes);
        case FileFormat::Pcx: return WritePcx(image, options.resolution, bytes);
        case FileFormat::Tga: return WriteTga(image, bytes);
        case FileFormat::Psd: return WritePsd(image, bytes);
        case FileFormat::Wbmp: return WriteWbmp(image, bytes);
        case FileFormat::Gif: return WriteGif(image, bytes);
        case FileFormat::Wmf:
        // Both metafile kinds go through EncodeMetafile; the flag selects EMF output over WMF.
        case FileFormat::Emf: return EncodeMetafile(image, format == FileFormat::Emf, bytes);
        default: return KitBadArgument;
        }
    });
    if (err != KitOk)
        return SetKitError(err);
    // Nothing reaches the Destination when encoding fails. No commit happens here, so the target
    // is replaced only when the caller commits.
    return destination.Write(bytes);
}

}  // namespace imagekit
