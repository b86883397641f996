// Operations on a raster image: resizing, scaling, rotation, sharpening,
// drawing on the image and on device contexts, bitmap import and the dimmed
// copy.
#include <cmath>
#include <new>

#include "RasterImage.h"
#include "Resampler.h"

namespace {

// Bytes per pixel the kit's pixel work takes; 0 for 1-bit images.
int BytesPerPixel(UINT bits)
{
    // Gives 1, 3 and 4 for 8, 24 and 32 bits and 0 for fewer than 8; callers refuse a depth that
    // gives 0.
    return bits >= 8 ? int(bits / 8) : 0;
}

}  // namespace

// The new pixels are built in a temporary and taken over only on success, so a failed resize
// leaves this image as it was; ResizeFrom refuses this image as its own source.
int CRasterImage::Resize(SIZE size, ResizeMethod method, int keepFlag)
{
    if (!HasPixels())
        return ImageBadArgument;
    CRasterImage resized;
    const int result = resized.ResizeFrom(*this, size.cx, size.cy, method, keepFlag);
    return result != ImageOk ? result : TakeFrom(resized);
}

// The keep flag is ignored.
int CRasterImage::ResizeFrom(const CRasterImage& source, int width, int height, ResizeMethod method, int)
{
    if (!source.HasPixels() || &source == this)
        return ImageBadArgument;
    // An equal size is a plain copy, so the resolution is not truncated; a negative width becomes
    // a large unsigned value and never matches.
    if (UINT(width) == source.m_width && UINT(height) == source.m_height)
        return CopyFrom(source);
    const int channels = BytesPerPixel(source.m_bitsPerPixel);
    // 1-bit sources give 0 channels and are refused before anything is created.
    if (channels == 0)
        return ImageBadArgument;
    // From here on, any failure releases the pixels Create made, so this image ends empty rather
    // than half-filled.
    int result = Create(width, height, int(source.m_bitsPerPixel));
    if (result != ImageOk)
        return result;
    if (method == ResizeResampler) {
        // The program's own resampler reports its own outcome; its
        // intermediate image of the new width and the old height may be
        // more than the memory can give.
        bool resized = false;
        try {
            // Only 24-bit sources are resampled; any other depth leaves resized false, and the
            // image is released with ImageBadArgument.
            resized = source.m_bitsPerPixel == 24 &&
                      CResampler().Resize(source.GetPixels(), int(source.m_width), int(source.m_height), GetPixels(),
                                          width, height);
        } catch (const std::bad_alloc&) {
            FreePixels();
            return ImageOutOfMemory;
        }
        if (!resized) {
            FreePixels();
            return ImageBadArgument;
        }
        return ImageOk;
    }
    // The channel count tells the kit how many bytes each pixel has. Its error is read before
    // FreePixels, so the code returned is the resize's.
    if (!imagekit::ResizeImage(source.View(), GetPixels(), UINT(width), UINT(height), method, channels)) {
        result = imagekit::GetLastKitError();
        FreePixels();
        return result;
    }
    CopyPaletteAndResolution(source);
    // The copied resolution is cut toward zero to whole numbers, so 299.7 becomes 299.
    m_sourceXResolution = std::trunc(m_sourceXResolution);
    m_sourceYResolution = std::trunc(m_sourceYResolution);
    return ImageOk;
}

// Unlike ResizeFrom, this always makes a 24-bit image with the bicubic filter and copies no
// palette or resolution.
int CRasterImage::ScaleFrom(SIZE size, const CRasterImage& source)
{
    if (&source == this)
        return ImageBadArgument;
    FreePixels();
    int result = Create(size.cx, size.cy, 24);
    if (result != ImageOk)
        return result;
    // A scale that fails leaves no pixels behind, like the release above.
    if (!source.HasPixels() || source.m_bitsPerPixel != 24)
        result = ImageBadArgument;
    else if (!imagekit::ResizeImage(source.View(), GetPixels(), m_width, m_height, ResizeBicubic, 3))
        result = imagekit::GetLastKitError();
    if (result != ImageOk)
        FreePixels();
    return result;
}

// A zero angle succeeds even on an empty image. Only 90, 180 and 270 are taken, so -90 or 360 give
// ImageBadArgument; the kit turns the pixels in place.
int CRasterImage::Rotate(int degrees)
{
    if (degrees == 0)
        return ImageOk;
    const int bytes = BytesPerPixel(m_bitsPerPixel);
    if (!HasPixels() || bytes == 0 || (degrees != 90 && degrees != 180 && degrees != 270))
        return ImageBadArgument;
    return imagekit::RotateImage(GetPixels(), m_width, m_height, degrees, bytes) ? ImageOk
                                                                                 : imagekit::GetLastKitError();
}

// The sharpened pixels go to a separate image that replaces this one only on success. The percent
// becomes a factor, so 150 gives 1.5.
int CRasterImage::Sharpen(unsigned percent)
{
    if (!HasPixels())
        return ImageBadArgument;
    if (m_bitsPerPixel != 24)
        return ImageWrongDepth;
    CRasterImage sharp;
    const int result = sharp.Create(int(m_width), int(m_height), 24);
    if (result != ImageOk)
        return result;
    if (!imagekit::SharpenImage(View(), sharp.GetPixels(), percent * 0.01))
        return imagekit::GetLastKitError();
    sharp.CopyPaletteAndResolution(*this);
    return TakeFrom(sharp);
}

// A null text or face, or a zero height, draws nothing and succeeds. This test comes after the
// pixel test but before the depth test, so it succeeds on an image of any depth.
int CRasterImage::DrawText(LPCSTR text, LPCSTR face, int height, int x, int y, COLORREF colour)
{
    if (!HasPixels())
        return ImageBadArgument;
    if (!text || !face || height == 0)
        return ImageOk;
    if (m_bitsPerPixel != 24)
        return ImageBadArgument;
    // The area runs from (x, y) to the image's last column and row.
    const RECT area = {x, y, LONG(m_width) - 1, LONG(m_height) - 1};
    return imagekit::DrawTextOnImage(GetPixels(), m_width, m_height, text, face, height, area, colour)
               ? ImageOk
               : imagekit::GetLastKitError();
}

int CRasterImage::Fill(COLORREF colour)
{
    if (!HasPixels() || m_bitsPerPixel != 24)
        return ImageBadArgument;
    const RECT all = {0, 0, LONG(m_width), LONG(m_height)};
    return imagekit::FillSolidRect(GetPixels(), m_width, m_height, all, colour) ? ImageOk
                                                                              : imagekit::GetLastKitError();
}

int CRasterImage::Draw(CDC* dc, POINT at, HPALETTE extra)
{
    if (!HasPixels() || !dc || m_bitsPerPixel != 24)
        return ImageBadArgument;
    return imagekit::DrawImage(dc->GetSafeHdc(), View(), at.x, at.y, extra) ? ImageOk
                                                                            : imagekit::GetLastKitError();
}

int CRasterImage::StretchDraw(CDC* dc, RECT target)
{
    if (!HasPixels() || !dc || m_bitsPerPixel != 24)
        return ImageBadArgument;
    // COLORONCOLOR is set on the caller's context and stays set after the call.
    dc->SetStretchBltMode(COLORONCOLOR);
    return imagekit::StretchImage(dc->GetSafeHdc(), View(), target) ? ImageOk : imagekit::GetLastKitError();
}

int CRasterImage::FromHBITMAP(HBITMAP bitmap)
{
    // The old pixels are released first, so a null bitmap or a failed size query or copy leaves
    // the image empty.
    FreePixels();
    if (!bitmap)
        return ImageBadArgument;
    SIZE size;
    if (!imagekit::GetBitmapSize(bitmap, size))
        return imagekit::GetLastKitError();
    int result = Create(size.cx, size.cy, 24);
    if (result != ImageOk)
        return result;
    HDC screen = GetDC(nullptr);
    const bool copied = imagekit::CopyBitmap(bitmap, screen, GetPixels(), m_width, m_height);
    // The screen context is released before the result is looked at, whether the copy succeeded or
    // failed.
    ReleaseDC(nullptr, screen);
    if (copied)
        return ImageOk;
    result = imagekit::GetLastKitError();
    FreePixels();
    return result;
}

int CRasterImage::CreateDimmed(const BYTE* source, int width, int height, int r, int g, int b)
{
    FreePixels();
    // A null source or a width below 1 gives ImageOutOfMemory, not ImageBadArgument; a bad height
    // is left to Create.
    if (!source || width < 1)
        return ImageOutOfMemory;
    const int result = Create(width, height, 24);
    if (result != ImageOk)
        return result;
    // Averages a colour with the sample and clamps the result to 0..255. Integer division
    // truncates, so 255 with 100 gives 177, and -300 with 0 gives -150, which clamps to 0.
    auto mix = [](int colour, int s) {
        const int v = (colour + s) / 2;
        return BYTE(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    BYTE* out = GetPixels();
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        // Only the first byte of each 3-byte source pixel is read, and it is mixed into all three
        // output channels.
        const int s = source[3 * i];
        out[3 * i] = mix(r, s);
        out[3 * i + 1] = mix(g, s);
        out[3 * i + 2] = mix(b, s);
    }
    return ImageOk;
}
