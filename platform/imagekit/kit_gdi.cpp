/*
 * Moves pixels between the kit's 24-bit RGB rows and GDI, swapping to GDI's BGR order at each
 * crossing. A metafile is opened as an enhanced metafile, played on white into a 32-bit DIB
 * section and copied out. Writing a metafile records one StretchDIBits call and saves the
 * recording, adding a placeable header for WMF. Text is drawn by loading the image into the same
 * kind of canvas, drawing on it and storing it back. Drawing to a caller's DC first builds a
 * padded BGR DIB, and bitmaps are read back with GetDIBits.
 */
#include <cstring>

#include "imagekit.h"
#include "kit_internal.h"
#include "size_math.h"

namespace imagekit {

namespace {

// The header of a top-down DIB of width x height at bits per pixel.
BITMAPINFO TopDownDib(std::uint32_t width, std::uint32_t height, WORD bits)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = LONG(width);
    // A negative height makes row 0 the top row, matching the kit's row order.
    bmi.bmiHeader.biHeight = -LONG(height);
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = bits;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

// A screen-compatible memory DC with a top-down 32-bit DIB section selected.
class DibCanvas {
public:
    // The DC, the section and the selection can each fail. Ok reports whether the bitmap was
    // selected and has memory, and the destructor undoes only the steps that succeeded.
    DibCanvas(std::uint32_t width, std::uint32_t height) : m_width(width), m_height(height)
    {
        BITMAPINFO bmi = TopDownDib(width, height, 32);
        HDC screen = GetDC(nullptr);
        // The memory DC only needs the screen DC while it is created, so the screen DC is released
        // at once.
        m_dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        // m_bits points at the section's own memory, which Load and Store read and write directly.
        m_bitmap = CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        if (m_dc && m_bitmap)
            m_old = SelectObject(m_dc, m_bitmap);
    }
    ~DibCanvas()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_dc)
            DeleteDC(m_dc);
    }
    bool Ok() const { return m_old && m_bits; }
    HDC Dc() const { return m_dc; }

    void Load(const std::uint8_t* rgb)
    {
        // GdiFlush lets pending GDI drawing on the section finish before its memory is touched
        // directly.
        GdiFlush();
        // A 32-bit section has no row padding, so pixel i sits at byte 4 * i. It takes the RGB
        // triple in BGR order, with a zero fourth byte.
        for (std::size_t i = 0, n = std::size_t(m_width) * m_height; i < n; ++i) {
            m_bits[4 * i] = rgb[3 * i + 2];
            m_bits[4 * i + 1] = rgb[3 * i + 1];
            m_bits[4 * i + 2] = rgb[3 * i];
            m_bits[4 * i + 3] = 0;
        }
    }
    void Store(std::uint8_t* rgb)
    {
        // Flushing here makes drawn text or a played metafile land in the memory before it is
        // copied out.
        GdiFlush();
        for (std::size_t i = 0, n = std::size_t(m_width) * m_height; i < n; ++i) {
            rgb[3 * i] = m_bits[4 * i + 2];
            rgb[3 * i + 1] = m_bits[4 * i + 1];
            rgb[3 * i + 2] = m_bits[4 * i];
        }
    }

private:
    std::uint32_t m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    std::uint8_t* m_bits = nullptr;
};

// A 24-bit image as a top-down DIB: header plus BGR rows padded to
// four bytes, as SetDIBitsToDevice and StretchDIBits take them.
struct PackedDib {
    explicit PackedDib(const ImageView& image) : info(TopDownDib(image.width, image.height, 24))
    {
        // Each row is rounded up to a multiple of four bytes: width 5 gives 15 bytes, padded to
        // 16.
        const std::size_t stride = (std::size_t(image.width) * 3 + 3) & ~std::size_t(3);
        bits.assign(stride * image.height, 0);
        for (std::uint32_t y = 0; y < image.height; ++y) {
            const std::uint8_t* src = image.pixels + std::size_t(y) * image.width * 3;
            std::uint8_t* dst = &bits[stride * y];
            for (std::uint32_t x = 0; x < image.width; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        }
    }
    BITMAPINFO info;
    std::vector<std::uint8_t> bits;
};

bool Usable24(const ImageView& image)
{
    // The GDI paths accept only 24-bit images whose size ValidDimensions accepts.
    return image.pixels && image.bitsPerPixel == 24 && ValidDimensions(image.width, image.height);
}

// The metafile's natural size in screen pixels, from its frame in 0.01 mm.
SIZE NaturalSize(HENHMETAFILE emf)
{
    ENHMETAHEADER header = {};
    // The header starts zeroed, so a failed read leaves an empty frame and falls through to the
    // bounds below.
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    SIZE size;
    // The frame is in 0.01 mm, 2540 per inch. A frame 21000 wide at 96 dpi gives 21000 * 96 / 2540
    // + 0.5 = 794.2, so 794 pixels.
    size.cx = LONG(double(header.rclFrame.right - header.rclFrame.left) * dpiX / 2540.0 + 0.5);
    size.cy = LONG(double(header.rclFrame.bottom - header.rclFrame.top) * dpiY / 2540.0 + 0.5);
    // An empty or inverted frame falls back to the bounds rectangle, which is inclusive, hence the
    // + 1.
    if (size.cx <= 0 || size.cy <= 0) {
        size.cx = header.rclBounds.right - header.rclBounds.left + 1;
        size.cy = header.rclBounds.bottom - header.rclBounds.top + 1;
    }
    return size;
}

// A Windows metafile, with or without the placeable header, as an enhanced
// one. The placeable header gives the picture's size in its own units per inch.
HENHMETAFILE OpenWmf(const std::uint8_t* data, std::size_t size)
{
    // These four leading bytes mark a placeable header; its 22 bytes are skipped before the
    // metafile itself is handed to GDI.
    const std::uint8_t kPlaceable[] = {0xD7, 0xCD, 0xC6, 0x9A};
    METAFILEPICT picture = {};
    const METAFILEPICT* pictureArg = nullptr;
    if (size >= 22 && std::memcmp(data, kPlaceable, 4) == 0) {
        // Reads a signed little-endian 16-bit value at a byte offset.
        auto word = [&](int at) { return int(std::int16_t(data[at] | data[at + 1] << 8)); };
        // Units per inch, an unsigned 16-bit value at offset 14. Zero would divide by zero below,
        // so such a file is refused.
        const int inch = data[14] | data[15] << 8;
        if (inch <= 0)
            return nullptr;
        picture.mm = MM_ANISOTROPIC;
        // The extent in 0.01 mm is right minus left in file units, times 2540, over units per
        // inch; 1440 units at 1440 per inch gives 2540.
        picture.xExt = LONG(double(word(10) - word(6)) * 2540.0 / inch);
        picture.yExt = LONG(double(word(12) - word(8)) * 2540.0 / inch);
        pictureArg = &picture;
        data += 22;
        size -= 22;
    }
    // SetWinMetaFileBits takes a UINT byte count.
    if (size > 0xFFFFFFFFu)
        return nullptr;
    HDC screen = GetDC(nullptr);
    // Without a placeable header pictureArg is null, which leaves the picture's size to GDI.
    HENHMETAFILE emf = SetWinMetaFileBits(UINT(size), data, screen, pictureArg);
    ReleaseDC(nullptr, screen);
    return emf;
}

}  // namespace

bool RenderMetafile(const Source& source, KitImage& out)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        const FileFormat format = DetectFormat(source.Data(), source.Size());
        HENHMETAFILE emf = nullptr;
        // SetEnhMetaFileBits also takes a UINT size, so larger sources are left without a metafile
        // and fail as bad data.
        if (format == FileFormat::Emf && source.Size() <= 0xFFFFFFFFu)
            emf = SetEnhMetaFileBits(UINT(source.Size()), source.Data());
        else if (format == FileFormat::Wmf)
            emf = OpenWmf(source.Data(), source.Size());
        if (!emf)
            return KitBadData;
        const SIZE size = NaturalSize(emf);
        std::size_t bytes;
        // Both checks refuse: a byte count that ImageBytesFor cannot form, or a non-positive
        // extent from the frame or bounds.
        if (!ImageBytesFor(std::uint32_t(size.cx), std::uint32_t(size.cy), 24, bytes) || size.cx <= 0 || size.cy <= 0) {
            DeleteEnhMetaFile(emf);
            return KitTooLarge;
        }
        DibCanvas canvas(std::uint32_t(size.cx), std::uint32_t(size.cy));
        // A GMEM_FIXED block, like the allocator's, so the caller frees this result with
        // GlobalFree just as a read result.
        auto* pixels = static_cast<std::uint8_t*>(GlobalAlloc(GMEM_FIXED, bytes));
        if (!canvas.Ok() || !pixels) {
            GlobalFree(pixels);
            DeleteEnhMetaFile(emf);
            return KitOutOfMemory;
        }
        RECT area = {0, 0, size.cx, size.cy};
        // The canvas is painted white first, so areas the metafile leaves unpainted come out
        // white.
        FillRect(canvas.Dc(), &area, HBRUSH(GetStockObject(WHITE_BRUSH)));
        // The metafile is played into the whole canvas, which fits it to its natural size.
        const BOOL played = PlayEnhMetaFile(canvas.Dc(), emf, &area);
        DeleteEnhMetaFile(emf);
        if (!played) {
            GlobalFree(pixels);
            return KitBadData;
        }
        canvas.Store(pixels);
        out.pixels = pixels;
        out.width = std::uint32_t(size.cx);
        out.height = std::uint32_t(size.cy);
        out.bitsPerPixel = 24;
        out.paletteCount = 0;
        return KitOk;
    }));
}

KitError EncodeMetafile(const ImageView& image, bool enhanced, std::vector<std::uint8_t>& out)
{
    if (!Usable24(image))
        return KitBadArgument;
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    // The frame in 0.01 mm that shows the image at one pixel per screen pixel.
    RECT frame = {0, 0, LONG(double(image.width) * 2540.0 / dpiX), LONG(double(image.height) * 2540.0 / dpiY)};
    // The screen DC is the recording's reference, and the frame makes one image pixel one screen
    // pixel: 800 pixels at 96 dpi gives 800 * 2540 / 96, about 21166.
    HDC recorder = CreateEnhMetaFileA(screen, nullptr, &frame, nullptr);
    KitError err = KitLibraryError;
    if (recorder) {
        PackedDib dib(image);
        // A single 1:1 StretchDIBits record holds the whole image.
        StretchDIBits(recorder, 0, 0, int(image.width), int(image.height), 0, 0, int(image.width),
                      int(image.height), dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
        HENHMETAFILE emf = CloseEnhMetaFile(recorder);
        if (emf) {
            // A first call without a buffer returns the byte count needed; the second call below
            // fills the buffer.
            UINT size = enhanced ? GetEnhMetaFileBits(emf, 0, nullptr)
                                 : GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, screen);
            std::vector<std::uint8_t> bits(size);
            if (size && (enhanced ? GetEnhMetaFileBits(emf, size, bits.data())
                                  : GetWinMetaFileBits(emf, size, bits.data(), MM_ANISOTROPIC, screen))) {
                out.clear();
                // A WMF gets a 22-byte placeable header in front, so a reader, OpenWmf included,
                // learns the picture's size.
                if (!enhanced) {
                    // Placeable header: the picture is image.width x image.height
                    // units at 96 units per inch.
                    std::uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, std::uint16_t(image.width),
                                               std::uint16_t(image.height), 96, 0, 0};
                    // The words are the signature pair, a handle, left, top, right, bottom, units
                    // per inch and a zero reserved pair. The checksum is the XOR of all ten,
                    // stored little-endian after them.
                    std::uint16_t sum = 0;
                    for (std::uint16_t w : words)
                        sum ^= w;
                    for (std::uint16_t w : words)
                        out.push_back(std::uint8_t(w)), out.push_back(std::uint8_t(w >> 8));
                    out.push_back(std::uint8_t(sum));
                    out.push_back(std::uint8_t(sum >> 8));
                }
                out.insert(out.end(), bits.begin(), bits.end());
                err = KitOk;
            }
            DeleteEnhMetaFile(emf);
        }
    }
    // The screen DC is kept to the end because GetWinMetaFileBits uses it as the reference device.
    ReleaseDC(nullptr, screen);
    return err;
}

bool DrawTextOnImage(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, const char* text,
              const char* face, int fontHeight, const RECT& rect, COLORREF colour)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        if (!pixels || !text || !face || !ValidDimensions(width, height))
            return KitBadArgument;
        // The canvas is the image's size; text is drawn on a copy, and the whole copy is written
        // back.
        DibCanvas canvas(width, height);
        if (!canvas.Ok())
            return KitOutOfMemory;
        canvas.Load(pixels);
        // fontHeight goes straight to CreateFontA: a positive value is the cell height, a negative
        // one the character height, and 0 the default size.
        HFONT font = CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
        HGDIOBJ oldFont = SelectObject(canvas.Dc(), font);
        // A transparent background leaves the pixels between glyphs as they were.
        SetBkMode(canvas.Dc(), TRANSPARENT);
        SetTextColor(canvas.Dc(), colour);
        RECT area = rect;
        ::DrawTextA(canvas.Dc(), text, -1, &area, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(canvas.Dc(), oldFont);
        DeleteObject(font);
        // Pixels outside the text go out and back through the BGR swap unchanged.
        canvas.Store(pixels);
        return KitOk;
    }));
}

bool DrawImage(HDC dc, const ImageView& image, int x, int y, HPALETTE palette)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        if (!dc || !Usable24(image))
            return KitBadArgument;
        HPALETTE old = nullptr;
        if (palette) {
            // The palette is selected as a foreground palette and realised so that colours map to
            // it, and the previous palette is restored after drawing.
            old = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
        PackedDib dib(image);
        // All rows are copied from row 0. The call returns the number of lines drawn, and zero
        // counts as a failure.
        const int lines = SetDIBitsToDevice(dc, x, y, image.width, image.height, 0, 0, 0, image.height,
                                            dib.bits.data(), &dib.info, DIB_RGB_COLORS);
        if (old)
            SelectPalette(dc, old, FALSE);
        return lines > 0 ? KitOk : KitLibraryError;
    }));
}

bool StretchImage(HDC dc, const ImageView& image, const RECT& target)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        if (!dc || !Usable24(image))
            return KitBadArgument;
        PackedDib dib(image);
        // The whole image is stretched to fill the target rectangle.
        const int lines = StretchDIBits(dc, target.left, target.top, target.right - target.left,
                                        target.bottom - target.top, 0, 0, image.width, image.height,
                                        dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
        return lines > 0 ? KitOk : KitLibraryError;
    }));
}

bool GetBitmapSize(HBITMAP bitmap, SIZE& size)
{
    BITMAP info;
    if (!bitmap || GetObjectA(bitmap, sizeof info, &info) != sizeof info)
        return SetKitError(KitBadArgument);
    size.cx = info.bmWidth;
    // A top-down DIB section reports a negative height, so its absolute value is returned.
    size.cy = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    return SetKitError(KitOk);
}

bool CopyBitmap(HBITMAP bitmap, HDC dc, std::uint8_t* dst24, std::uint32_t width, std::uint32_t height)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        if (!bitmap || !dc || !dst24 || !ValidDimensions(width, height))
            return KitBadArgument;
        // Asks GetDIBits for a top-down 32-bit copy, so rows arrive in the kit's order without
        // padding.
        BITMAPINFO bmi = TopDownDib(width, height, 32);
        std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
        // Succeeds only when every one of the height lines was copied.
        if (GetDIBits(dc, bitmap, 0, height, bgra.data(), &bmi, DIB_RGB_COLORS) != int(height))
            return KitLibraryError;
        // The fourth byte is dropped and BGR is swapped back to RGB.
        for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i) {
            dst24[3 * i] = bgra[4 * i + 2];
            dst24[3 * i + 1] = bgra[4 * i + 1];
            dst24[3 * i + 2] = bgra[4 * i];
        }
        return KitOk;
    }));
}

}  // namespace imagekit
