/*
 * Public pixel entry points. Each validates the image description, calls the matching pixel
 * routine and records the outcome as the thread's last kit error, so the bool result is true only
 * for KitOk. Calls that allocate working buffers run inside WithoutExceptions, so a failed
 * allocation comes back as KitOutOfMemory instead of an exception.
 */
#include "imagekit.h"
#include "kit_internal.h"
#include "pixel_ops.h"
#include "size_math.h"

namespace imagekit {

namespace {

// An image is usable only with pixels present, exactly the requested depth and dimensions that
// pass ValidDimensions.
bool Usable(const ImageView& image, std::uint32_t bits)
{
    return image.pixels && image.bitsPerPixel == bits && ValidDimensions(image.width, image.height);
}

}  // namespace

bool ExpandPalette(const ImageView& image, std::uint8_t* dst24)
{
    // Both 8-bit and 1-bit images are accepted, and a palette is required for either depth.
    if (!dst24 || !image.palette || !(Usable(image, 8) || Usable(image, 1)))
        return SetKitError(KitBadArgument);
    // The count is capped at 256 to match the palette array; ExpandIndexed maps any index at or
    // beyond the count to entry 0.
    ExpandIndexed(image.pixels, image.bitsPerPixel, image.width, image.height, image.palette,
                  image.paletteCount > 256 ? 256 : image.paletteCount, dst24);
    return SetKitError(KitOk);
}

bool UnpackOneBit(const ImageView& image, std::uint8_t* dst8)
{
    if (!dst8 || !Usable(image, 1))
        return SetKitError(KitBadArgument);
    UnpackBits(image.pixels, image.width, image.height, dst8);
    return SetKitError(KitOk);
}

bool QuantizeTo256(const ImageView& image, std::uint8_t* dst8, PaletteEntry* palette)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        if (!Usable(image, 24))
            return KitBadArgument;
        return Quantize(image.pixels, image.width, image.height, dst8, palette);
    }));
}

bool ResizeImage(const ImageView& image, std::uint8_t* dst, std::uint32_t width, std::uint32_t height,
                 int mode, int channels)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        // The depth must equal channels times 8, so 3 channels need a 24-bit image; Resize checks
        // the dimensions and the mode.
        if (!image.pixels || image.bitsPerPixel != std::uint32_t(channels) * 8)
            return KitBadArgument;
        return Resize(image.pixels, image.width, image.height, dst, width, height, mode, channels);
    }));
}

bool RotateImage(std::uint8_t* pixels, std::uint32_t& width, std::uint32_t& height, int degrees,
                 int bytesPerPixel)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        // No checks here: RotateInPlace validates its arguments and, for 90 or 270 degrees, swaps
        // the caller's width and height.
        return RotateInPlace(pixels, width, height, degrees, bytesPerPixel);
    }));
}

bool SharpenImage(const ImageView& image, std::uint8_t* dst, double strength)
{
    return SetKitError(WithoutExceptions([&]() -> KitError {
        if (!dst || !Usable(image, 24))
            return KitBadArgument;
        Sharpen(image.pixels, image.width, image.height, strength, dst);
        return KitOk;
    }));
}

bool FillSolidRect(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, const RECT& rect,
                   COLORREF colour)
{
    if (!pixels || !ValidDimensions(width, height))
        return SetKitError(KitBadArgument);
    // COLORREF is split into red, green and blue bytes; FillRect clips the rectangle to the image.
    FillRect(pixels, width, height, PixelRect{rect.left, rect.top, rect.right, rect.bottom},
             GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return SetKitError(KitOk);
}

bool DrawSolidLine(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, POINT from, POINT to,
                   COLORREF colour)
{
    if (!pixels || !ValidDimensions(width, height))
        return SetKitError(KitBadArgument);
    DrawLine(pixels, width, height, from.x, from.y, to.x, to.y, GetRValue(colour), GetGValue(colour),
             GetBValue(colour));
    return SetKitError(KitOk);
}

bool SameColourWithin(COLORREF a, COLORREF b, long tolerance)
{
    // The comparison cannot fail, so the last error is always reset to KitOk.
    SetKitError(KitOk);
    return ColourWithin(GetRValue(a), GetGValue(a), GetBValue(a), GetRValue(b), GetGValue(b), GetBValue(b),
                        tolerance);
}

}  // namespace imagekit
