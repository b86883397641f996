// libFuzzer target for one reader, chosen at compile time with
// VT_FUZZ_READER: a hand-written one (bmp, pcx, tga, psd, wbmp, photocd) or
// the kit's code around a library (jpeg, png, tiff, gif). Each input takes
// the road a loaded file takes in the program: the format's size query, then
// its read at every depth the program reads that format at, each followed by
// the expansion to 24 bits that every load ends with. There is no size or
// input filter here beyond the kit's own.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "decoded_image.h"
#include "format_reader.h"

namespace {

using namespace imagekit;

struct Target {
    FileFormat format;
    std::initializer_list<std::uint32_t> depths;   // the depths the program asks for
    int extra;                                     // the TIFF page, the Photo CD resolution
};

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

#if VT_READER == VT_READER_bmp
const Target kTarget = {FileFormat::Bmp, {24, 8, 1}, 0};
#elif VT_READER == VT_READER_pcx
const Target kTarget = {FileFormat::Pcx, {24, 8}, 0};
#elif VT_READER == VT_READER_tga
const Target kTarget = {FileFormat::Tga, {24, 8}, 0};
#elif VT_READER == VT_READER_psd
const Target kTarget = {FileFormat::Psd, {24, 8}, 0};
#elif VT_READER == VT_READER_wbmp
const Target kTarget = {FileFormat::Wbmp, {8}, 0};
#elif VT_READER == VT_READER_photocd
const Target kTarget = {FileFormat::PhotoCd, {24}, 3};
#elif VT_READER == VT_READER_jpeg
const Target kTarget = {FileFormat::Jpeg, {24, 8}, 0};
#elif VT_READER == VT_READER_png
const Target kTarget = {FileFormat::Png, {24, 8, 1}, 0};
#elif VT_READER == VT_READER_tiff
const Target kTarget = {FileFormat::Tiff, {24, 8, 1}, 0};
#elif VT_READER == VT_READER_gif
const Target kTarget = {FileFormat::Gif, {8}, 0};
#else
#error "VT_FUZZ_READER must name a reader"
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImageInfo info;
    QueryFormat(data, size, kTarget.format, kTarget.extra, info);
    // The program sets the JPEG scale from the size it wants; the input's
    // length picks it here, so that every reduced size is fuzzed.
    const int jpegScale = 1 << (size % 4);
    for (std::uint32_t bits : kTarget.depths) {
        DecodedImage image;
        if (ReadFormat(data, size, kTarget.format, bits, kTarget.extra, jpegScale, HeapAllocator(), image) != KitOk)
            continue;
        // 1-bit images become 8-bit ones first, as the program converts them.
        if (image.bitsPerPixel == 1 && ConvertToDepth(image, 8, HeapAllocator()) != KitOk)
            continue;
        ConvertToDepth(image, 24, HeapAllocator());
    }
    return 0;
}
