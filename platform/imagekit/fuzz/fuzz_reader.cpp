// libFuzzer target for one hand-written reader, chosen at compile time with
// VT_FUZZ_READER (bmp, pcx, tga, psd, wbmp or photocd). Each input runs the
// size query, the decoder and both depth conversions the kit offers.
#include <cstddef>
#include <cstdint>

#include "bmp_codec.h"
#include "decoded_image.h"
#include "pcx_codec.h"
#include "photocd_codec.h"
#include "psd_codec.h"
#include "tga_codec.h"
#include "wbmp_codec.h"

namespace {

using namespace imagekit;

#define VT_READER_bmp 1
#define VT_READER_pcx 2
#define VT_READER_tga 3
#define VT_READER_psd 4
#define VT_READER_wbmp 5
#define VT_READER_photocd 6
#define VT_JOIN(a, b) a##b
#define VT_READER_ID(name) VT_JOIN(VT_READER_, name)

KitError Query(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
#if VT_READER_ID(VT_FUZZ_READER) == VT_READER_bmp
    return QueryBmp(data, size, info);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_pcx
    return QueryPcx(data, size, info);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_tga
    return QueryTga(data, size, info);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_psd
    return QueryPsd(data, size, info);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_wbmp
    return QueryWbmp(data, size, info);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_photocd
    return QueryPhotoCd(data, size, info);
#else
#error "VT_FUZZ_READER must name a reader"
#endif
}

KitError Read(const std::uint8_t* data, std::size_t size, DecodedImage& out)
{
#if VT_READER_ID(VT_FUZZ_READER) == VT_READER_bmp
    return ReadBmp(data, size, HeapAllocator(), out);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_pcx
    return ReadPcx(data, size, HeapAllocator(), out);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_tga
    return ReadTga(data, size, HeapAllocator(), out);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_psd
    return ReadPsd(data, size, HeapAllocator(), out);
#elif VT_READER_ID(VT_FUZZ_READER) == VT_READER_wbmp
    return ReadWbmp(data, size, HeapAllocator(), out);
#else
    // The first byte picks the resolution, so all three paths are fuzzed.
    return size ? ReadPhotoCd(data + 1, size - 1, 1 + data[0] % 3, HeapAllocator(), out) : KitBadData;
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImageInfo info;
    Query(data, size, info);
    for (std::uint32_t bits : {8u, 24u}) {
        DecodedImage image;
        if (Read(data, size, image) == KitOk)
            ConvertToDepth(image, bits, HeapAllocator());
    }
    return 0;
}
