#include "RawDecoderCore.h"

#include <omp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <libraw/libraw.h>

namespace rawcore {

namespace {

// Photos of fewer pixels are processed on one thread: starting and waking
// the others costs more than they save.
const std::size_t kThreadedPixels = std::size_t(1) << 20;

// Address space reserved with no access on each side of the library's
// object. LibRaw indexes the tables in its object (its tone curve among
// them) with int values worked out from the file; an index of a 16-bit
// table out of range reaches at most 4 GiB either side of it, so such a read
// faults, like any other fault of the library on a hostile file, whatever
// the process has mapped near the object (a helper worker's warm heap), and
// never becomes a picture made of other memory.
const std::size_t kFenceBytes = std::size_t(4) << 30;

// The bytes of the object's own pages.
std::size_t PageRounded(std::size_t size)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

// size bytes in the middle of a fenced reservation; null when there is no
// room for it.
void* MapFenced(std::size_t size) noexcept
{
    const std::size_t body = PageRounded(size);
    void* reserved =
        mmap(nullptr, body + 2 * kFenceBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return nullptr;
    char* at = static_cast<char*>(reserved) + kFenceBytes;
    if (mprotect(at, body, PROT_READ | PROT_WRITE) != 0) {
        munmap(reserved, body + 2 * kFenceBytes);
        return nullptr;
    }
    return at;
}

void UnmapFenced(void* at, std::size_t size) noexcept
{
    if (at)
        munmap(static_cast<char*>(at) - kFenceBytes, PageRounded(size) + 2 * kFenceBytes);
}

// Whether the process has begun a decode (Decoder::Decode). LibRaw keeps
// state from a decode outside its object that changes the picture of the
// next decode in the process, on whatever decoder: a process decodes once.
std::atomic<bool> g_decodeBegun{false};

// The least data a photo's pixels take, in bits for every so many pixels.
struct DataFloor {
    std::uint64_t bits;
    std::uint64_t pixels;
};

// The routines LibRaw reads a photo's data with that take a known least
// number of bits for each pixel, and that number (0: the file's bits per
// sample): every sample of a lossless-JPEG stream is a Huffman code of at
// least one bit; the others store samples uncompressed, in the file's bits
// per sample, in 16-bit words or in bytes.
struct RoutineFloor {
    const char* routine;
    unsigned bitsPerPixel;
};
const RoutineFloor kRoutineFloors[] = {
    {"lossless_jpeg_load_raw()", 1}, {"lossless_dng_load_raw()", 1}, {"packed_dng_load_raw()", 0},
    {"packed_load_raw()", 0},        {"unpacked_load_raw()", 16},    {"eight_bit_load_raw()", 8},
};
// Every other way of storing a photo (transform, adaptive and dictionary
// codes, DCT blocks of lossy JPEG, which also come in DNG files of
// compression 7) is given a bit for every 64 pixels: a DCT block of 64
// samples takes at least its DC code and its end, and no camera stores a
// photo, whose sensor noise alone takes more than a bit a sample, in less.
const DataFloor kLooseFloor = {1, 64};

// Whether the JPEG stream at offset at of data has a frame of DCT blocks
// (SOF1, which LibRaw's DNG reader decodes as such) rather than a lossless
// one; false too when no frame is found before the scan, as LibRaw looks for
// one: its SOF0, SOF1 or SOF3 segment.
bool DctFrame(const unsigned char* data, std::size_t size, std::uint64_t at)
{
    if (at > size || size - at < 2 || data[at] != 0xFF || data[at + 1] != 0xD8)
        return false;
    for (at += 2; at + 4 <= size && data[at] == 0xFF; at += 2 + (unsigned(data[at + 2]) << 8 | data[at + 3])) {
        const unsigned char marker = data[at + 1];
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC3 || marker == 0xDA)
            return marker == 0xC1;
    }
    return false;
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

}  // namespace

// LibRaw with access to its JPEG preview writer, which (like dcraw's) puts an
// EXIF block made from the raw file's metadata in front of a stored preview
// that has none.
class Decoder::Library final : public LibRaw {
public:
    Library() : LibRaw(LIBRAW_OPTIONS_NONE), fresh_(imgdata.params) {}

    // Each object lies alone between its fences (kFenceBytes).
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return MapFenced(size); }
    static void operator delete(void* at, std::size_t size) noexcept { UnmapFenced(at, size); }
    static void operator delete(void* at, const std::nothrow_t&) noexcept { UnmapFenced(at, sizeof(Library)); }

    // Every call starts from a freshly made object's state and settings,
    // whatever an earlier call (or LibRaw itself during one) changed, then
    // makes the settings of its own.
    void Begin(bool fujiRotate)
    {
        recycle();
        imgdata.params = fresh_;
        libraw_output_params_t& p = imgdata.params;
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
        if (write_thumb != &Library::jpeg_thumb || thumb_load_raw)
            return offset ? PreviewKind::Other : PreviewKind::None;
        const INT64 length = imgdata.thumbnail.tlength;
        if (offset < 0 || length <= 0 || std::uint64_t(offset) > size || std::uint64_t(length) > size - offset)
            return PreviewKind::None;
        return PreviewKind::Jpeg;
    }

    // Whether the file holds as much data as the pixels identification
    // found take at least, the way LibRaw reads them. Their data may lie
    // anywhere in the file (the offset of a striped or tiled array is that
    // of its table of offsets), so the whole file is measured.
    bool HoldsItsPixels(const unsigned char* data, std::size_t size)
    {
        libraw_decoder_info_t decoder = {};
        if (get_decoder_info(&decoder) != LIBRAW_SUCCESS || !decoder.decoder_name)
            return false;
        const DataFloor least = LeastData(decoder.decoder_name, data, size);
        const std::uint64_t pixels = std::uint64_t(imgdata.sizes.raw_width) * imgdata.sizes.raw_height;
        return std::uint64_t(size) * 8 * least.pixels >= pixels * least.bits;
    }

    // What unpacking and processing the photo need: memory for the raw data
    // (up to four samples a pixel), the image being processed and a second
    // one for Fuji's rotation, the 8-bit output and its copy, and the
    // demosaicing tiles of every thread; the pixels; the threads.
    Need DecodeNeed() const
    {
        const libraw_image_sizes_t& s = imgdata.sizes;
        const std::size_t raw = std::size_t(s.raw_width) * s.raw_height;
        const std::size_t output = std::size_t(s.width) * s.height;
        const std::size_t image = std::max({raw, output, std::size_t(s.iwidth) * s.iheight});
        Need need;
        need.bytes = raw * 8 + image * 8 * 2 + output * 3 * 2 + (std::size_t(256) << 20);
        need.pixels = std::max(raw, output);
        need.threads = need.pixels < kThreadedPixels ? 1 : std::max(omp_get_num_procs(), 1);
        return need;
    }

    // What reading the JPEG preview allocates: the stored stream, the file
    // made of it and that file's copy.
    Need PreviewNeed() const
    {
        Need need;
        need.bytes = std::size_t(imgdata.thumbnail.tlength) * 3 + (std::size_t(64) << 20);
        return need;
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

private:
    // The least data the pixels take read by routine (kRoutineFloors,
    // kLooseFloor): the DNG reader of lossless JPEG also reads DCT blocks.
    DataFloor LeastData(const char* routine, const unsigned char* data, std::size_t size) const
    {
        if (std::strcmp(routine, "lossless_dng_load_raw()") == 0 && DctFrame(data, size, FirstStream(data, size)))
            return kLooseFloor;
        for (const RoutineFloor& floor : kRoutineFloors)
            if (std::strcmp(routine, floor.routine) == 0)
                return {floor.bitsPerPixel ? floor.bitsPerPixel
                                           : std::max(libraw_internal_data.unpacker_data.tiff_bps, 1u),
                        1};
        return kLooseFloor;
    }

    // Where LibRaw's DNG readers find the (first) stream of the array: at
    // the data offset, or for a striped or tiled array at the first entry of
    // the table of offsets there, in the file's byte order; the end of the
    // file when that entry is not in it.
    std::uint64_t FirstStream(const unsigned char* data, std::size_t size) const
    {
        const unpacker_data_t& unpacker = libraw_internal_data.unpacker_data;
        const INT64 offset = unpacker.data_offset;
        if (offset < 0 || std::uint64_t(offset) > size)
            return size;
        if (unpacker.tile_length >= unsigned(INT_MAX))
            return std::uint64_t(offset);
        if (size - std::uint64_t(offset) < 4)
            return size;
        std::uint64_t entry = 0;
        for (int i = 0; i < 4; ++i)
            entry = entry << 8 | data[offset + (unpacker.order == 0x4949 ? 3 - i : i)];
        return entry;
    }

    const libraw_output_params_t fresh_;
};

namespace {

// Frees what a call of the library's left (the file's data, images,
// preview) when the call ends, however it ends.
class Recycled {
public:
    explicit Recycled(LibRaw& raw) : raw_(raw) {}
    ~Recycled() { raw_.recycle(); }
    Recycled(const Recycled&) = delete;
    Recycled& operator=(const Recycled&) = delete;

private:
    LibRaw& raw_;
};

}  // namespace

std::unique_ptr<Decoder> Decoder::Create()
{
    std::unique_ptr<Library> library(new (std::nothrow) Library);
    return library ? std::unique_ptr<Decoder>(new (std::nothrow) Decoder(std::move(library))) : nullptr;
}

Decoder::Decoder(std::unique_ptr<Library> library) : library_(std::move(library)) {}

Decoder::~Decoder() = default;

unsigned char* Decoder::Decode(const unsigned char* data, std::size_t size, int* width, int* height,
                               NeedNotice notice)
{
    if (!data || !size || !width || !height)
        return nullptr;
    Library& raw = *library_;
    raw.Begin(true);
    Recycled recycled(raw);
    // A file whose data cannot hold its pixels is refused before anything is
    // allocated for them; a process that has begun a decode begins no other.
    if (raw.open_buffer(const_cast<unsigned char*>(data), size) != LIBRAW_SUCCESS || !raw.HoldsItsPixels(data, size) ||
        g_decodeBegun.exchange(true))
        return nullptr;
    // Fuji's rotated sensors use PPG, everything else AHD; LibRaw itself
    // takes VNG for sensors of more than three colours.
    raw.imgdata.params.user_qual = raw.is_fuji_rotated() ? 2 : 3;
    const Need need = raw.DecodeNeed();
    omp_set_num_threads(need.threads);
    if (notice)
        notice(need);
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS)
        return nullptr;
    int w = 0, h = 0, colors = 0, bps = 0;
    raw.get_mem_image_format(&w, &h, &colors, &bps);
    if (w <= 0 || h <= 0 || colors != 3 || bps != 8)
        return nullptr;
    std::unique_ptr<unsigned char[]> rgb(new (std::nothrow) unsigned char[std::size_t(w) * h * 3]);
    if (!rgb || !WriteRgbToBuffer(raw, rgb.get(), w, h))
        return nullptr;
    *width = w;
    *height = h;
    return rgb.release();
}

PreviewKind Decoder::Preview(const unsigned char* data, std::size_t size, std::vector<unsigned char>& jpeg,
                             NeedNotice notice)
{
    jpeg.clear();
    if (!data || !size)
        return PreviewKind::None;
    Library& raw = *library_;
    raw.Begin(false);
    Recycled recycled(raw);
    if (raw.open_buffer(const_cast<unsigned char*>(data), size) != LIBRAW_SUCCESS)
        return PreviewKind::None;
    const PreviewKind stored = raw.StoredPreview(size);
    if (stored != PreviewKind::Jpeg)
        return stored;
    const libraw_thumbnail_t& thumb = raw.imgdata.thumbnail;
    if (notice)
        notice(raw.PreviewNeed());
    const int result = raw.unpack_thumb();
    if (result == LIBRAW_UNSUPPORTED_THUMBNAIL)
        return PreviewKind::Other;
    if (result != LIBRAW_SUCCESS)
        return PreviewKind::None;
    if (thumb.tformat != LIBRAW_THUMBNAIL_JPEG)
        return PreviewKind::Other;
    if (!thumb.thumb || thumb.tlength < 2 || static_cast<unsigned char>(thumb.thumb[0]) != 0xFF ||
        static_cast<unsigned char>(thumb.thumb[1]) != 0xD8 || !raw.PreviewFile(jpeg))
        return PreviewKind::None;
    return PreviewKind::Jpeg;
}

unsigned char* DecodeRawBuffer(const unsigned char* data, std::size_t size, int* width, int* height,
                               NeedNotice notice)
{
    std::unique_ptr<Decoder> decoder = Decoder::Create();
    return decoder ? decoder->Decode(data, size, width, height, notice) : nullptr;
}

PreviewKind ExtractPreview(const unsigned char* data, std::size_t size, std::vector<unsigned char>& jpeg,
                           NeedNotice notice)
{
    jpeg.clear();
    std::unique_ptr<Decoder> decoder = Decoder::Create();
    return decoder ? decoder->Preview(data, size, jpeg, notice) : PreviewKind::None;
}

}  // namespace rawcore
