#include "RawDecoderCore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <libraw/libraw.h>

namespace rawcore {

namespace {

// The settings every call starts from, replacing anything a decoder object
// could carry over.
void ApplySettings(LibRaw& raw, bool fujiRotate)
{
    libraw_output_params_t& p = raw.imgdata.params;
    p.use_camera_wb = 1;
    p.use_auto_wb = 0;
    p.highlight = 0;
    p.half_size = 0;
    p.four_color_rgb = 0;
    p.output_color = 1;          // sRGB
    p.output_bps = 8;
    p.gamm[0] = 0.45;            // BT.709
    p.gamm[1] = 4.5;
    p.no_auto_bright = 0;
    p.bright = 1.0f;
    p.auto_bright_thr = 0.01f;   // white level where 1 % of pixels are brighter
    p.user_flip = -1;            // the file's own orientation
    p.use_fuji_rotate = fujiRotate ? 1 : 0;
}

// The 8-bit output stage: the white level from the histogram, the BT.709
// curve and the flip, written into out as top-down RGB rows.
bool WriteRgbToBuffer(LibRaw& raw, unsigned char* out, int width, int height)
{
    int error = 0;
    libraw_processed_image_t* image = raw.dcraw_make_mem_image(&error);
    const bool ok = image && image->type == LIBRAW_IMAGE_BITMAP && image->colors == 3 && image->bits == 8 &&
                    image->width == width && image->height == height;
    if (ok)
        std::memcpy(out, image->data, std::size_t(width) * height * 3);
    LibRaw::dcraw_clear_mem(image);
    return ok;
}

// The decoder with access to its JPEG preview writer, which (like dcraw's)
// puts an EXIF block made from the raw file's metadata in front of a stored
// preview that has none.
class Decoder : public LibRaw {
public:
    Decoder() : LibRaw(LIBRAW_OPTIONS_NONE) {}

    // What identification found as the embedded preview, before anything of
    // it is read: Jpeg when it is a JPEG stream lying whole inside the file's
    // size bytes, Other for a preview stored another way, None without one
    // or for a JPEG reaching past the end. LibRaw's readers of the other
    // kinds size their buffers from the preview's dimensions and samples but
    // read as much as its declared length, so a few changed bytes make them
    // write past the buffer; those previews are never unpacked (their pixels
    // would not be used anyway). The JPEG reader allocates the declared
    // length and reads exactly that.
    PreviewKind StoredPreview(std::size_t size) const
    {
        const INT64 offset = libraw_internal_data.internal_data.toffset;
        if (write_thumb != &Decoder::jpeg_thumb || thumb_load_raw)
            return offset ? PreviewKind::Other : PreviewKind::None;
        const INT64 length = imgdata.thumbnail.tlength;
        if (offset < 0 || length <= 0 || std::uint64_t(offset) > size || std::uint64_t(length) > size - offset)
            return PreviewKind::None;
        return PreviewKind::Jpeg;
    }

    // An upper bound of what unpacking and processing the photo allocate:
    // the raw data (up to four samples a pixel), the image being processed
    // and a second one for Fuji's rotation, the 8-bit output and its copy,
    // and the demosaicing tiles of every thread.
    std::size_t DecodeMemory() const
    {
        const libraw_image_sizes_t& s = imgdata.sizes;
        const std::size_t raw = std::size_t(s.raw_width) * s.raw_height;
        const std::size_t output = std::size_t(s.width) * s.height;
        const std::size_t image = std::max({raw, output, std::size_t(s.iwidth) * s.iheight});
        return raw * 8 + image * 8 * 2 + output * 3 * 2 + (std::size_t(256) << 20);
    }

    // An upper bound of what reading the JPEG preview allocates: the stored
    // stream, the file made of it and that file's copy.
    std::size_t PreviewMemory() const
    {
        return std::size_t(imgdata.thumbnail.tlength) * 3 + (std::size_t(64) << 20);
    }

    // The unpacked JPEG preview as a file's bytes; false when it cannot be written.
    bool PreviewFile(std::vector<unsigned char>& out)
    {
        // The writer compares the stream with "Exif" from its offset 6;
        // LibRaw refuses JPEG previews shorter than 64 bytes when unpacking.
        const libraw_thumbnail_t& thumb = imgdata.thumbnail;
        if (!thumb.thumb)
            return false;
        char* bytes = nullptr;
        std::size_t length = 0;
        FILE* stream = open_memstream(&bytes, &length);
        if (!stream)
            return false;
        jpeg_thumb_writer(stream, thumb.thumb, int(thumb.tlength));
        const bool ok = std::fclose(stream) == 0 && bytes;
        if (ok)
            out.assign(bytes, bytes + length);
        std::free(bytes);
        return ok;
    }
};

std::unique_ptr<Decoder> NewDecoder()
{
    return std::unique_ptr<Decoder>(new (std::nothrow) Decoder);
}

}  // namespace

unsigned char* DecodeRawBuffer(const unsigned char* data, std::size_t size, int* width, int* height,
                               MemoryNeed need)
{
    if (!data || !size || !width || !height)
        return nullptr;
    std::unique_ptr<Decoder> raw = NewDecoder();
    if (!raw)
        return nullptr;
    ApplySettings(*raw, true);
    if (raw->open_buffer(const_cast<unsigned char*>(data), size) != LIBRAW_SUCCESS)
        return nullptr;
    // Fuji's rotated sensors use PPG, everything else AHD; LibRaw itself
    // takes VNG for sensors of more than three colours.
    raw->imgdata.params.user_qual = raw->is_fuji_rotated() ? 2 : 3;
    if (need)
        need(raw->DecodeMemory());
    if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
        return nullptr;
    int w = 0, h = 0, colors = 0, bps = 0;
    raw->get_mem_image_format(&w, &h, &colors, &bps);
    if (w <= 0 || h <= 0 || colors != 3 || bps != 8)
        return nullptr;
    std::unique_ptr<unsigned char[]> rgb(new (std::nothrow) unsigned char[std::size_t(w) * h * 3]);
    if (!rgb || !WriteRgbToBuffer(*raw, rgb.get(), w, h))
        return nullptr;
    *width = w;
    *height = h;
    return rgb.release();
}

PreviewKind ExtractPreview(const unsigned char* data, std::size_t size, std::vector<unsigned char>& jpeg,
                           MemoryNeed need)
{
    jpeg.clear();
    if (!data || !size)
        return PreviewKind::None;
    std::unique_ptr<Decoder> raw = NewDecoder();
    if (!raw)
        return PreviewKind::None;
    ApplySettings(*raw, false);
    if (raw->open_buffer(const_cast<unsigned char*>(data), size) != LIBRAW_SUCCESS)
        return PreviewKind::None;
    const PreviewKind stored = raw->StoredPreview(size);
    if (stored != PreviewKind::Jpeg)
        return stored;
    const libraw_thumbnail_t& thumb = raw->imgdata.thumbnail;
    if (need)
        need(raw->PreviewMemory());
    const int result = raw->unpack_thumb();
    if (result == LIBRAW_UNSUPPORTED_THUMBNAIL)
        return PreviewKind::Other;
    if (result != LIBRAW_SUCCESS)
        return PreviewKind::None;
    if (thumb.tformat != LIBRAW_THUMBNAIL_JPEG)
        return PreviewKind::Other;
    if (!thumb.thumb || thumb.tlength < 2 || static_cast<unsigned char>(thumb.thumb[0]) != 0xFF ||
        static_cast<unsigned char>(thumb.thumb[1]) != 0xD8 || !raw->PreviewFile(jpeg))
        return PreviewKind::None;
    return PreviewKind::Jpeg;
}

}  // namespace rawcore
