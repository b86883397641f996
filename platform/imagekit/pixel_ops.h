// The kit's pixel work on unpadded top-down rows: palette expansion, 1-bit
// unpacking, quantisation to 256 colours, filtered resizing, right-angle
// rotation, sharpening, fills and lines. Plain C++ without Win32.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit_image.h"

namespace imagekit {

// 1-bit or 8-bit indices to 24-bit colour through the palette; indices
// beyond count show entry 0.
void ExpandIndexed(const std::uint8_t* src, std::uint32_t bits, std::uint32_t width, std::uint32_t height,
                   const PaletteEntry* palette, std::uint32_t count, std::uint8_t* dst);

// 1-bit rows to one byte (0 or 1) per pixel.
void UnpackBits(const std::uint8_t* src, std::uint32_t width, std::uint32_t height, std::uint8_t* dst);

// Reduces a 24-bit image to 8-bit indices with a palette of 256 colours
// chosen by median cut (unused entries black).
KitError Quantize(const std::uint8_t* src, std::uint32_t width, std::uint32_t height, std::uint8_t* dst,
                  PaletteEntry* palette);

// True when the squared distance between the colours is at most tolerance.
inline bool ColourWithin(int r1, int g1, int b1, int r2, int g2, int b2, long tolerance)
{
    long dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return dr * dr + dg * dg + db * db <= tolerance;
}

enum ResizeFilter : int {
    ResizeBox = 0,       // support 0.5
    ResizeTriangle = 1,  // support 1
    ResizeBicubic = 17,  // Keys cubic, a = -0.5, support 2
};

// Filtered resize of an image with `channels` bytes per pixel. KitBadArgument
// for an unknown filter or an empty size.
KitError Resize(const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight, std::uint8_t* dst,
                std::uint32_t dstWidth, std::uint32_t dstHeight, int filter, int channels);

// Turns the image in its own buffer by 90 (clockwise), 180 or 270 degrees;
// width and height swap for a quarter turn.
KitError RotateInPlace(std::uint8_t* pixels, std::uint32_t& width, std::uint32_t& height, int degrees,
                       int bytesPerPixel);

// dst = src + strength x (8 src - sum of the 8 neighbours), per channel of a
// 24-bit image; edge pixels use their nearest neighbours inside the image.
void Sharpen(const std::uint8_t* src, std::uint32_t width, std::uint32_t height, double strength,
             std::uint8_t* dst);

struct PixelRect {
    int left, top, right, bottom;   // right and bottom exclusive
};

// Fills the part of rect inside a 24-bit image with one colour.
void FillRect(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, PixelRect rect,
              std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A one-pixel line from (x0, y0) to (x1, y1), both ends included, clipped to
// the image.
void DrawLine(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, int x0, int y0, int x1,
              int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace imagekit
