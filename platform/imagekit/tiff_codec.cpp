#include "tiff_codec.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include <tiffio.h>

#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

// A file in memory behind libtiff's client procedures: reading a fixed
// buffer, or writing into a growing one.
struct MemoryFile {
    const std::uint8_t* data = nullptr;
    std::vector<std::uint8_t>* sink = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;

    const std::uint8_t* Bytes() const { return sink ? sink->data() : data; }
    std::size_t Length() const { return sink ? sink->size() : size; }
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t count)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (count < 0 || f->pos >= f->Length())
        return 0;
    std::size_t n = std::size_t(count) < f->Length() - f->pos ? std::size_t(count) : f->Length() - f->pos;
    std::memcpy(buf, f->Bytes() + f->pos, n);
    f->pos += n;
    return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t count)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (!f->sink || count < 0)
        return 0;
    // A growth that fails is a short write, which libtiff reports as an error.
    try {
        if (f->pos + std::size_t(count) > f->sink->size())
            f->sink->resize(f->pos + std::size_t(count));
    } catch (const std::exception&) {
        return 0;
    }
    std::memcpy(f->sink->data() + f->pos, buf, std::size_t(count));
    f->pos += std::size_t(count);
    return count;
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(h);
    std::uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->Length() : 0;
    std::uint64_t target = base + offset;
    if (target > kMaxImageBytes * 4)
        return toff_t(-1);
    f->pos = std::size_t(target);
    return target;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->Length(); }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// libtiff's own allocations (directory arrays, strip and tile buffers) are
// held to the kit's largest image buffer.
TiffHandle Open(MemoryFile& file, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxImageBytes));
    TiffHandle tif(TIFFClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                     MapProc, UnmapProc, options));
    TIFFOpenOptionsFree(options);
    return tif;
}

// libtiff's default handlers print to the standard error stream; the kit
// reports through its error codes instead.
void Silence()
{
    static const bool once = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)once;
}

struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 1, samples = 1, photometric = 0, planar = 1;
};

KitError OpenPage(const std::uint8_t* data, std::size_t size, int page, MemoryFile& file,
                  TiffHandle& tif, Layout& l)
{
    Silence();
    if (!data || page < 0)
        return KitBadArgument;
    file.data = data;
    file.size = size;
    tif = Open(file, "rm");
    if (!tif)
        return KitBadData;
    if (!TIFFSetDirectory(tif.get(), tdir_t(page)))
        return KitBadArgument;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &l.planar);
    if (!TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (!ValidDimensions(l.width, l.height))
        return l.width && l.height ? KitTooLarge : KitBadData;
    if (l.bits == 0 || l.samples == 0)
        return KitBadData;
    return KitOk;
}

// How many bytes of decoded data one byte of a compression scheme can give
// at most, for rows of rowBytes bytes: nothing for raw data, 128 from a
// PackBits pair, a 4096-byte string from a 12-bit LZW code, 1032 for
// deflate, a block of 64 samples from a bit of JPEG; a fax row costs at
// least one bit.
// Schemes without a firm bound (LZMA, ZSTD and the rarer ones) get a
// generous one.
std::uint64_t MaxExpansion(std::uint16_t compression, std::uint64_t rowBytes)
{
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_LZW: return 4096 * 8 / 12 + 1;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: return 2048;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return 8 * (rowBytes ? rowBytes : 1);
    default: return std::uint64_t(1) << 15;
    }
}

// Strip and tile sizes are checked against the image, the kit's largest
// buffer and what the file's bytes could hold before anything is allocated
// for them: a strip or tile decodes to at most its stored bytes (within the
// file) times the scheme's expansion, and the whole image to at most all of
// them, which together are never more than the file (strips may share
// bytes). So a file of a few bytes that declares huge tiles, or a large
// picture with no data behind it, is refused at once.
KitError CheckData(TIFF* tif, const Layout& l, std::size_t fileSize)
{
    const bool tiled = TIFFIsTiled(tif);
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    std::uint64_t unitBytes, unitRowBytes;
    if (tiled) {
        std::uint32_t tw = 0, th = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
        // A tile may pass the image's edge by its padding to a multiple of
        // 16, or be one of the common fixed sizes (up to 1024) on a small image.
        auto fits = [](std::uint64_t tile, std::uint64_t image) {
            return tile >= 1 && (tile <= (image + 15) / 16 * 16 || tile <= 1024);
        };
        if (!fits(tw, l.width) || !fits(th, l.height))
            return KitBadData;
        unitBytes = std::uint64_t(TIFFTileSize64(tif));
        unitRowBytes = std::uint64_t(TIFFTileRowSize64(tif));
    } else {
        unitBytes = std::uint64_t(TIFFStripSize64(tif));
        unitRowBytes = std::uint64_t(TIFFScanlineSize64(tif));
    }
    std::uint64_t imageBytes = std::uint64_t(TIFFVStripSize64(tif, l.height));
    if (l.planar == PLANARCONFIG_SEPARATE)
        imageBytes *= l.samples;
    if (unitBytes == 0 || imageBytes == 0)
        return KitBadData;
    if (unitBytes > kMaxImageBytes)
        return KitTooLarge;

    // Old-style JPEG may keep its tables and data outside the strips.
    const std::uint32_t units = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    std::uint64_t total = 0, largest = 0;
    for (std::uint32_t i = 0; i < units; ++i) {
        const std::uint64_t at = TIFFGetStrileOffset(tif, i), count = TIFFGetStrileByteCount(tif, i);
        const std::uint64_t held = at < fileSize ? std::min<std::uint64_t>(count, fileSize - at) : 0;
        total += held;
        largest = std::max(largest, held);
    }
    total = std::min<std::uint64_t>(total, fileSize);
    if (compression == COMPRESSION_OJPEG)
        total = largest = fileSize;
    const std::uint64_t expansion = MaxExpansion(compression, unitRowBytes);
    if (unitBytes / expansion > largest || imageBytes / expansion > total)
        return KitBadData;
    return KitOk;
}

// One-sample images of up to 8 bits are read as stored (strips or tiles).
bool IsIndexed(const Layout& l)
{
    return l.samples == 1 && l.bits <= 8 &&
           (l.photometric == PHOTOMETRIC_MINISWHITE || l.photometric == PHOTOMETRIC_MINISBLACK ||
            l.photometric == PHOTOMETRIC_PALETTE);
}

// Copies pixel x of a packed source row (1 to 8 bits, most significant
// first; samples of 3, 5, 6 or 7 bits may span two bytes) into an 8-bit or
// 1-bit row.
void Unpack(const std::uint8_t* src, std::uint32_t srcX, std::uint32_t bits, std::uint8_t* dst,
            std::uint32_t dstX, std::uint32_t outBits)
{
    const std::uint32_t bit = srcX * bits, offset = bit & 7;
    std::uint32_t window = std::uint32_t(src[bit >> 3]) << 8;
    if (offset + bits > 8)
        window |= src[(bit >> 3) + 1];
    const std::uint8_t v = std::uint8_t((window >> (16 - bits - offset)) & ((1u << bits) - 1));
    if (outBits == 8)
        dst[dstX] = v;
    else if (v)
        dst[dstX >> 3] |= std::uint8_t(0x80 >> (dstX & 7));
    else
        dst[dstX >> 3] &= std::uint8_t(~(0x80 >> (dstX & 7)));
}

KitError ReadIndexed(TIFF* tif, const Layout& l, DecodedImage& out)
{
    std::size_t outRow;
    RowBytesFor(l.width, out.bitsPerPixel, outRow);
    if (TIFFIsTiled(tif)) {
        std::uint32_t tw = 0, th = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
        const tmsize_t tileBytes = TIFFTileSize(tif);
        std::size_t tileRow;
        if (!tw || !th || tileBytes <= 0 || !RowBytesFor(tw, l.bits, tileRow))
            return KitBadData;
        std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileBytes));
        for (std::uint32_t ty = 0; ty < l.height; ty += th)
            for (std::uint32_t tx = 0; tx < l.width; tx += tw) {
                if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0)
                    return KitBadData;
                for (std::uint32_t y = 0; y < th && ty + y < l.height; ++y)
                    for (std::uint32_t x = 0; x < tw && tx + x < l.width; ++x)
                        Unpack(tile.data() + tileRow * y, x, l.bits,
                               out.pixels.Get() + outRow * (ty + y), tx + x, out.bitsPerPixel);
            }
        return KitOk;
    }
    const tmsize_t scanBytes = TIFFScanlineSize(tif);
    if (scanBytes <= 0)
        return KitBadData;
    std::vector<std::uint8_t> scan(static_cast<std::size_t>(scanBytes));
    for (std::uint32_t y = 0; y < l.height; ++y) {
        if (TIFFReadScanline(tif, scan.data(), y, 0) < 0)
            return KitBadData;
        std::uint8_t* dst = out.pixels.Get() + outRow * y;
        // Rows stored at the depth they are read at are taken as they are.
        if (l.bits == out.bitsPerPixel && std::size_t(scanBytes) >= outRow)
            std::memcpy(dst, scan.data(), outRow);
        else
            for (std::uint32_t x = 0; x < l.width; ++x)
                Unpack(scan.data(), x, l.bits, dst, x, out.bitsPerPixel);
    }
    return KitOk;
}

// Rows per call of the RGBA reader: at least 64, and whole strips or rows of
// tiles, since every call decodes each strip or tile it touches in full.
std::uint32_t BandRows(TIFF* tif, const Layout& l)
{
    std::uint32_t unit = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    if (unit == 0 || unit >= l.height)
        return l.height;
    const std::uint32_t band = (64 + unit - 1) / unit * unit;
    return band < l.height ? band : l.height;
}

// Every other layout through libtiff's RGBA reader, a band of rows at a time
// so that no raster of the whole image is needed beside the result (unless
// the image is one strip).
KitError ReadColour(TIFF* tif, const Layout& l, DecodedImage& out)
{
    char message[1024];
    TIFFRGBAImage img;
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&img, tif, 0, message))
        return KitUnsupported;
    img.req_orientation = ORIENTATION_TOPLEFT;
    const std::uint32_t band = BandRows(tif, l);
    // The band's raster of 4 bytes a pixel is held to the kit's largest buffer.
    if (std::uint64_t(l.width) * band * 4 > kMaxImageBytes) {
        TIFFRGBAImageEnd(&img);
        return KitTooLarge;
    }
    std::vector<std::uint32_t> raster(std::size_t(l.width) * band);
    KitError result = KitOk;
    for (std::uint32_t y = 0; y < l.height && result == KitOk; y += band) {
        const std::uint32_t rows = l.height - y < band ? l.height - y : band;
        img.row_offset = int(y);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), l.width, rows)) {
            result = KitBadData;
            break;
        }
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::uint8_t* dst = out.pixels.Get() + (std::size_t(y) + r) * l.width * 3;
            const std::uint32_t* src = raster.data() + std::size_t(r) * l.width;
            for (std::uint32_t x = 0; x < l.width; ++x) {
                dst[3 * x] = std::uint8_t(TIFFGetR(src[x]));
                dst[3 * x + 1] = std::uint8_t(TIFFGetG(src[x]));
                dst[3 * x + 2] = std::uint8_t(TIFFGetB(src[x]));
            }
        }
    }
    TIFFRGBAImageEnd(&img);
    return result;
}

}  // namespace

KitError QueryTiff(const std::uint8_t* data, std::size_t size, int page, ImageInfo& info)
{
    MemoryFile file;
    TiffHandle tif;
    Layout l;
    KitError err = OpenPage(data, size, page, file, tif, l);
    if (err != KitOk)
        return err;
    info = ImageInfo(l.width, l.height, std::uint32_t(l.bits) * l.samples);
    float x = 0, y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif.get(), TIFFTAG_YRESOLUTION, &y)) {
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
        info.xResolution = x;
        info.yResolution = y;
        info.resolutionUnit = unit;
    }
    return KitOk;
}

KitError ReadTiff(const std::uint8_t* data, std::size_t size, int page, PixelAllocator& allocator,
                  DecodedImage& out)
{
    MemoryFile file;
    TiffHandle tif;
    Layout l;
    KitError err = OpenPage(data, size, page, file, tif, l);
    if (err != KitOk)
        return err;
    err = CheckData(tif.get(), l, size);
    if (err != KitOk)
        return err;
    const bool indexed = IsIndexed(l);
    err = AllocateImage(out, l.width, l.height, indexed ? (l.bits == 1 ? 1 : 8) : 24, allocator);
    if (err != KitOk)
        return err;
    if (l.photometric == PHOTOMETRIC_PALETTE && indexed) {
        std::uint16_t *r, *g, *b;
        if (!TIFFGetField(tif.get(), TIFFTAG_COLORMAP, &r, &g, &b)) {
            out.pixels.Reset();
            return KitBadData;
        }
        const std::uint32_t count = 1u << l.bits;
        // Map entries are 16-bit: scaled to 8 bits with rounding.
        auto byte = [](std::uint16_t v) { return std::uint8_t((v * 255u + 32767u) / 65535u); };
        for (std::uint32_t i = 0; i < count; ++i)
            out.palette[i] = PaletteEntry{byte(b[i]), byte(g[i]), byte(r[i]), 0};
        out.paletteCount = count;
    } else if (indexed) {
        SetGreyPalette(out, 1u << l.bits);
        if (l.photometric == PHOTOMETRIC_MINISWHITE)
            for (std::uint32_t i = 0; i < out.paletteCount; ++i) {
                std::uint8_t v = std::uint8_t(255 - out.palette[i].red);
                out.palette[i] = PaletteEntry{v, v, v, 0};
            }
    }
    err = indexed ? ReadIndexed(tif.get(), l, out) : ReadColour(tif.get(), l, out);
    if (err != KitOk)
        out.pixels.Reset();
    return err;
}

KitError WriteTiff(const ImageView& image, const TiffWriteOptions& options, std::vector<std::uint8_t>& out)
{
    Silence();
    if (!image.pixels || image.bitsPerPixel != 24 || !ValidDimensions(image.width, image.height) ||
        !TIFFIsCODECConfigured(std::uint16_t(options.compression)))
        return KitBadArgument;
    std::vector<std::uint8_t> bytes;
    MemoryFile file;
    file.sink = &bytes;
    {
        TiffHandle tif = Open(file, "w");
        if (!tif)
            return KitLibraryError;
        TIFF* t = tif.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, image.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, image.height);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(t, TIFFTAG_COMPRESSION, options.compression);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        // Whole numbers, as every writer of the kit stores resolution.
        TIFFSetField(t, TIFFTAG_XRESOLUTION, float(WholeResolution(options.resolution.x, 0x7FFFFFFF)));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, float(WholeResolution(options.resolution.y, 0x7FFFFFFF)));
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, options.resolution.unit);
        const std::size_t rowBytes = std::size_t(image.width) * 3;
        for (std::uint32_t y = 0; y < image.height; ++y)
            if (TIFFWriteScanline(t, const_cast<std::uint8_t*>(image.pixels + rowBytes * y), y, 0) < 0)
                return KitLibraryError;
        if (!TIFFWriteDirectory(t))
            return KitLibraryError;
    }
    out = std::move(bytes);
    return KitOk;
}

}  // namespace imagekit
