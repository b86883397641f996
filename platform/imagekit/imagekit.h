// The imaging kit: file formats and pixel work behind the raster image.
// Every call records the calling thread's last error (0 none, KitError
// values otherwise); the JPEG decoding scale and the pending JPEG and PNG
// text are per thread as well, so threads calling at once never see each
// other's state. Pixel buffers the kit hands out are global-memory blocks
// (GMEM_FIXED, the pointer is the handle) that the caller frees with
// GlobalFree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "kit_image.h"
#include "platform/files/replacing_writer.h"
#include "signature.h"

namespace imagekit {

// Start and stop mark the span in which the program uses the kit. The kit
// holds no global resources, so they only count starts (IsStarted).
void Startup();
void Shutdown();
bool IsStarted();

// The calling thread's error code of its last kit call.
int GetLastKitError();

// JPEG reduced-size decoding for later JPEG reads of this thread: 1, 2, 4 or 8.
bool SetJpegScale(int scale);
int GetJpegScale();

// Text that every JPEG or PNG write of this thread stores, until cleared.
void AddJpegComment(const std::string& text);
void AddJpegMarker(int code, const std::vector<std::uint8_t>& bytes);
void AddPngText(const std::string& keyword, const std::string& text);
void ClearJpegText();
void ClearPngText();

// A file opened for reading: its bytes, read once, also from a path longer
// than MAX_PATH characters.
class Source {
public:
    // Null (and the error set) when the file cannot be opened or read.
    static std::unique_ptr<Source> Open(const char* path);
    const std::uint8_t* Data() const { return m_bytes.data(); }
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// A file being written, as a files::ReplacingWriter: its bytes go to a side
// file beside the target, which replaces the target only when Commit
// succeeds; without a commit the side file is removed and an existing target
// stays as it was. A target marked read-only is never replaced (the commit
// fails).
class Destination {
public:
    static std::unique_ptr<Destination> Create(const char* path);
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    bool Write(const std::vector<std::uint8_t>& bytes);
    bool Commit();

private:
    Destination() = default;
    files::ReplacingWriter m_file;
    bool m_failed = false;
};

// Pixels handed out by a read or render, in global memory.
struct KitImage {
    std::uint8_t* pixels = nullptr;   // GlobalFree when done
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t paletteCount = 0;
    PaletteEntry palette[256];
};

// Allocator of global-memory pixel blocks.
PixelAllocator& GlobalAllocator();

FileFormat DetectSignature(const Source& source);
// Size query of a format; page is the TIFF page.
bool QueryInfo(const Source& source, FileFormat format, ImageInfo& info, int page = 0);
// Reads at 1, 8 or 24 bits. extra is the TIFF page or the Photo CD
// resolution. JPEG reads use the thread's scale.
bool ReadImage(const Source& source, FileFormat format, std::uint32_t bits, KitImage& out, int extra = 0);

struct WriteOptions {
    int jpegQuality = 92;
    bool jpegProgressive = false;
    int tiffCompression = 1;
    int pngColorType = 2;
    bool pngSrgb = false;   // PNG: the pixels are sRGB (sRGB and gAMA chunks)
    Resolution resolution;   // in the unit the format's writer takes
};

// Writes a 24-bit image (JPEG, BMP, PCX, PNG, TIFF, TGA, PSD, WMF, EMF) or an
// 8-bit one (GIF with palette, WBMP with indices 0 black / 1 white, PNG
// palette). JPEG writes include the thread's pending JPEG text, PNG writes
// its pending PNG text.
bool WriteImage(Destination& destination, FileFormat format, const ImageView& image,
                const WriteOptions& options);

// Pixel work (see pixel_ops.h); each sets the last error.
bool ExpandPalette(const ImageView& image, std::uint8_t* dst24);
bool UnpackOneBit(const ImageView& image, std::uint8_t* dst8);
bool QuantizeTo256(const ImageView& image, std::uint8_t* dst8, PaletteEntry* palette);
bool ResizeImage(const ImageView& image, std::uint8_t* dst, std::uint32_t width, std::uint32_t height,
                 int mode, int channels);
bool RotateImage(std::uint8_t* pixels, std::uint32_t& width, std::uint32_t& height, int degrees,
                 int bytesPerPixel);
bool SharpenImage(const ImageView& image, std::uint8_t* dst, double strength);
bool FillSolidRect(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, const RECT& rect,
                   COLORREF colour);
bool DrawSolidLine(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, POINT from, POINT to,
                   COLORREF colour);
bool SameColourWithin(COLORREF a, COLORREF b, long tolerance);

// Device contexts and GDI.
// Draws a WMF or EMF at its own size (its frame at the screen's resolution)
// on white into a 24-bit image.
bool RenderMetafile(const Source& source, KitImage& out);
bool DrawTextOnImage(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, const char* text,
              const char* face, int fontHeight, const RECT& rect, COLORREF colour);
// Draws unscaled at (x, y); a palette, when given, is selected and realised first.
bool DrawImage(HDC dc, const ImageView& image, int x, int y, HPALETTE palette);
bool StretchImage(HDC dc, const ImageView& image, const RECT& target);
bool GetBitmapSize(HBITMAP bitmap, SIZE& size);
bool CopyBitmap(HBITMAP bitmap, HDC dc, std::uint8_t* dst24, std::uint32_t width, std::uint32_t height);

}  // namespace imagekit
