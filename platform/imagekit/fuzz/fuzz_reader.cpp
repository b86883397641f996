// libFuzzer target for one reader, chosen at compile time with
// VT_FUZZ_READER: a hand-written one (bmp, pcx, tga, psd, wbmp, photocd) or
// the kit's code around a library (jpeg, png, tiff, gif). Each input runs the
// size query, the decoder and both depth conversions the kit offers.
#include <cstddef>
#include <cstdint>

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

namespace {

using namespace imagekit;

#define VT_READER_bmp 1
#define VT_READER_pcx 2
#define VT_READER_tga 3
#define VT_READER_psd 4
#define VT_READER_wbmp 5
#define VT_READER_photocd 6
#define VT_READER_jpeg 7
#define VT_READER_png 8
#define VT_READER_tiff 9
#define VT_READER_gif 10
#define VT_JOIN(a, b) a##b
#define VT_READER_ID(name) VT_JOIN(VT_READER_, name)
#define VT_READER VT_READER_ID(VT_FUZZ_READER)

KitError Query(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
#if VT_READER == VT_READER_bmp
    return QueryBmp(data, size, info);
#elif VT_READER == VT_READER_pcx
    return QueryPcx(data, size, info);
#elif VT_READER == VT_READER_tga
    return QueryTga(data, size, info);
#elif VT_READER == VT_READER_psd
    return QueryPsd(data, size, info);
#elif VT_READER == VT_READER_wbmp
    return QueryWbmp(data, size, info);
#elif VT_READER == VT_READER_photocd
    return QueryPhotoCd(data, size, info);
#elif VT_READER == VT_READER_jpeg
    return QueryJpeg(data, size, info);
#elif VT_READER == VT_READER_png
    return QueryPng(data, size, info);
#elif VT_READER == VT_READER_tiff
    return QueryTiff(data, size, 0, info);
#elif VT_READER == VT_READER_gif
    return QueryGif(data, size, info);
#else
#error "VT_FUZZ_READER must name a reader"
#endif
}

KitError Read(const std::uint8_t* data, std::size_t size, std::uint32_t bits, DecodedImage& out)
{
    PixelAllocator& heap = HeapAllocator();
    (void)bits;
#if VT_READER == VT_READER_bmp
    return ReadBmp(data, size, heap, out);
#elif VT_READER == VT_READER_pcx
    return ReadPcx(data, size, heap, out);
#elif VT_READER == VT_READER_tga
    return ReadTga(data, size, heap, out);
#elif VT_READER == VT_READER_psd
    return ReadPsd(data, size, heap, out);
#elif VT_READER == VT_READER_wbmp
    return ReadWbmp(data, size, heap, out);
#elif VT_READER == VT_READER_photocd
    // The first byte picks the resolution, so all three paths are fuzzed.
    return size ? ReadPhotoCd(data + 1, size - 1, 1 + data[0] % 3, heap, out) : KitBadData;
#elif VT_READER == VT_READER_jpeg
    // The size picks the DCT scale, so every reduced size is fuzzed.
    return ReadJpeg(data, size, 1 << (size % 4), bits, heap, out);
#elif VT_READER == VT_READER_png
    return ReadPng(data, size, heap, out);
#elif VT_READER == VT_READER_tiff
    return ReadTiff(data, size, 0, heap, out);
#else
    return ReadGif(data, size, heap, out);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The depth conversions are plain loops: they run on images of up to 16
    // million pixels, so that huge pictures from tiny files (a blank fax page
    // of 65535 rows) do not stall the run.
    const std::size_t kConvertPixels = std::size_t(1) << 24;
    ImageInfo info;
    Query(data, size, info);
    for (std::uint32_t bits : {8u, 24u}) {
        DecodedImage image;
        if (Read(data, size, bits, image) == KitOk && std::size_t(image.width) * image.height <= kConvertPixels)
            ConvertToDepth(image, bits, HeapAllocator());
    }
    return 0;
}
