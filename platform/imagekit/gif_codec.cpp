/*
 * Decodes the first GIF frame through giflib reading from memory, and encodes one 8-bit frame into
 * a byte vector. Reading hands giflib a ByteReader as user data and skips extensions to the first
 * image descriptor. It then checks the frame against the screen and paints it row by row onto a
 * background-filled canvas. Writing appends through a callback to a local vector, which replaces
 * out only on success.
 */
#include "gif_codec.h"

#include <cstring>
#include <memory>

#include <gif_lib.h>

#include "byte_reader.h"
#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

int ReadFromMemory(GifFileType* gif, GifByteType* out, int count)
{
    auto* in = static_cast<ByteReader*>(gif->UserData);
    // A negative count reads nothing, and a request past the end is cut to what remains, so the
    // ByteReader never overruns; the shorter count goes back to giflib.
    std::size_t n = count < 0 ? 0 : std::size_t(count);
    if (n > in->Remaining())
        n = in->Remaining();
    in->Read(out, n);
    return int(n);
}

int WriteToVector(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    // Every byte is appended and the full count reported, so a write never fails here.
    out->insert(out->end(), data, data + count);
    return count;
}

struct ReadCloser {
    void operator()(GifFileType* gif) const
    {
        int error;
        DGifCloseFile(gif, &error);
    }
};
using GifReader = std::unique_ptr<GifFileType, ReadCloser>;

// Moves to the first image descriptor, skipping extensions.
bool FirstFrame(GifFileType* gif)
{
    GifRecordType record;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* block;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            // Each extension's sub-blocks are drained until giflib returns a null block, leaving
            // the stream at the next record.
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
        }
    } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
    // A terminator before any image descriptor means the file has no frame.
    return record == IMAGE_DESC_RECORD_TYPE && DGifGetImageDesc(gif) != GIF_ERROR;
}

KitError OpenFirstFrame(ByteReader& in, GifReader& gif)
{
    int error = 0;
    gif.reset(DGifOpen(&in, ReadFromMemory, &error));
    if (!gif)
        return in.Remaining() ? KitBadData : KitTruncated;
    if (!FirstFrame(gif.get()))
        return KitBadData;
    if (!ValidDimensions(gif->SWidth, gif->SHeight))
        return KitBadData;
    return KitOk;
}

const ColorMapObject* FrameColours(const GifFileType* gif)
{
    // The frame's local colour map wins over the screen's global one; both may be absent.
    return gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
}

}  // namespace

KitError QueryGif(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    ByteReader in(data, size);
    GifReader gif;
    KitError err = OpenFirstFrame(in, gif);
    if (err != KitOk)
        return err;
    const ColorMapObject* colours = FrameColours(gif.get());
    info = ImageInfo(gif->SWidth, gif->SHeight, colours ? colours->BitsPerPixel : 8);
    return KitOk;
}

KitError ReadGif(const std::uint8_t* data, std::size_t size, PixelAllocator& allocator,
                 DecodedImage& out)
{
    ByteReader in(data, size);
    GifReader gif;
    KitError err = OpenFirstFrame(in, gif);
    if (err != KitOk)
        return err;
    const GifImageDesc& frame = gif->Image;
    const std::uint32_t width = gif->SWidth, height = gif->SHeight;
    // The sums are taken as unsigned 32-bit, so Left plus Width cannot overflow int. The frame
    // must lie wholly inside the screen.
    if (frame.Left < 0 || frame.Top < 0 || frame.Width < 1 || frame.Height < 1 ||
        std::uint32_t(frame.Left) + frame.Width > width || std::uint32_t(frame.Top) + frame.Height > height)
        return KitBadData;
    // One LZW code of at most 12 bits stands for at most 4096 pixels; a
    // screen far larger than the file could paint is refused before its
    // canvas is allocated.
    std::size_t pixels, limit;
    // For a 100-byte file the limit is 409,600 pixels, so a 1000 x 1000 screen is refused.
    if (!MulSize(width, height, pixels) || !MulSize(size, 4096, limit) || pixels > limit)
        return KitBadData;
    err = AllocateImage(out, width, height, 8, allocator);
    if (err != KitOk)
        return err;
    // The background index fills the parts of the screen the frame does not cover.
    std::memset(out.pixels.Get(), gif->SBackGroundColor, std::size_t(width) * height);
    const ColorMapObject* colours = FrameColours(gif.get());
    if (colours) {
        for (int i = 0; i < colours->ColorCount && i < 256; ++i) {
            const GifColorType& c = colours->Colors[i];
            out.palette[i] = PaletteEntry{c.Blue, c.Green, c.Red, 0};
        }
        out.paletteCount = colours->ColorCount < 256 ? colours->ColorCount : 256;
    } else {
        // Without any colour map, the indices are shown through a 256-level grey ramp.
        SetGreyPalette(out, 256);
    }
    // Interlaced frames store rows in four passes.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0, step = frame.Interlace ? kStep[pass] : 1;
        // With Height 5, the passes write row 0, then 4, then 2, then 1 and 3.
        for (int y = start; y < frame.Height; y += step) {
            GifPixelType* row = out.pixels.Get() + std::size_t(frame.Top + y) * width + frame.Left;
            if (DGifGetLine(gif.get(), row, frame.Width) == GIF_ERROR) {
                out.pixels.Reset();
                return in.Remaining() ? KitBadData : KitTruncated;
            }
        }
    }
    return KitOk;
}

KitError WriteGif(const ImageView& image, std::vector<std::uint8_t>& out)
{
    // Sizes above 65535 are refused because GIF screen and image descriptors hold 16-bit sizes.
    if (!image.pixels || image.bitsPerPixel != 8 || !image.palette || image.paletteCount == 0 ||
        image.paletteCount > 256 || image.width > 65535 || image.height > 65535 ||
        !ValidDimensions(image.width, image.height))
        return KitBadArgument;
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToVector, &error);
    if (!gif)
        return KitLibraryError;
    // Entries past paletteCount stay black, so the 256-entry map is always fully defined.
    GifColorType colours[256] = {};
    for (std::uint32_t i = 0; i < image.paletteCount; ++i)
        colours[i] = GifColorType{image.palette[i].red, image.palette[i].green, image.palette[i].blue};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // The screen gets colour resolution 8 and background index 0; the frame sits at the origin,
    // not interlaced, with no local map.
    bool ok = map && EGifPutScreenDesc(gif, int(image.width), int(image.height), 8, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, int(image.width), int(image.height), false, nullptr) != GIF_ERROR;
    for (std::uint32_t y = 0; ok && y < image.height; ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(image.pixels + std::size_t(y) * image.width),
                         int(image.width)) != GIF_ERROR;
    GifFreeMapObject(map);
    // The close is evaluated before ok, so the file is released even after a failed step, and out
    // is left untouched on failure.
    ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
    if (!ok)
        return KitLibraryError;
    out = std::move(bytes);
    return KitOk;
}

}  // namespace imagekit
