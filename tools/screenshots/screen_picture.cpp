/*
 * Copies the on-screen part of a screen rectangle from the screen's device context into a bitmap,
 * turns it into the program's raster image, scales it down when wider than maxWidth, and saves it
 * as PNG.
 */
#include "screen_picture.h"

#include "RasterImage.h"

bool SaveScreenArea(const RECT& wanted, int maxWidth, const std::string& path)
{
    // A maximised window reaches past the screen by its border.
    const RECT screenRect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT area;
    // Clips to the primary screen, so an area wholly off it returns false.
    if (!IntersectRect(&area, &wanted, &screenRect))
        return false;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const BOOL copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // The bitmap is deselected from the memory DC before FromHBITMAP reads it.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    CRasterImage image;
    int result = copied ? image.FromHBITMAP(bitmap) : ImageBadArgument;
    DeleteObject(bitmap);
    if (result == ImageOk && width > maxWidth) {
        // The height keeps the aspect ratio: 1280x800 with maxWidth 720 gives 720x450.
        const SIZE scaled = {maxWidth, MulDiv(height, maxWidth, width)};
        result = image.Resize(scaled, ResizeResampler, 0);
    }
    return result == ImageOk && image.Save(path.c_str(), FileTypePng) == ImageOk;
}
