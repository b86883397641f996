/*
 * Reads picture files into thumbnails that fit a box, prepares the spinner bitmap, and places a
 * picture in a cell or draws a cell whose thumbnail is still loading.
 */
#include "browser/ThumbnailImages.h"

#include <algorithm>

BOOL LoadFittedThumbnail(LPCSTR path, int decodeWidth, int decodeHeight, int boxWidth, int boxHeight,
                         CRasterImage& thumb)
{
    // Freed first, so every FALSE return leaves thumb empty.
    thumb.FreePixels();
    CRasterImage loaded;
    loaded.SetDecodeSize(decodeWidth, decodeHeight);
    const ImageFileType type = FileTypeFromExtension(path);
    // An extension with no file type goes through LoadRaw; any other goes through Load with that
    // type.
    const int result = type == FileTypeUndetermined ? loaded.LoadRaw(path) : loaded.Load(path, type, 0);
    const int w = int(loaded.GetWidth()), h = int(loaded.GetHeight());
    if (result != ImageOk || w <= 0 || h <= 0)
        return FALSE;
    int done;
    if (w > boxWidth || h > boxHeight) {
        // The larger ratio decides the scale. A 4000x3000 picture in a 100x100 box gives max(40,
        // 30) = 40, so the thumbnail is 100x75.
        const float scale = std::max(float(w) / float(boxWidth), float(h) / float(boxHeight));
        // The minimum of 1 keeps a very thin picture from scaling to zero width or height.
        SIZE size = {std::max(int(float(w) / scale), 1), std::max(int(float(h) / scale), 1)};
        done = thumb.ScaleFrom(size, loaded);
    } else {
        done = thumb.CopyFrom(loaded);
    }
    if (done != ImageOk) {
        thumb.FreePixels();
        return FALSE;
    }
    return TRUE;
}

void LoadSpinnerImage(CRasterImage& spinner, UINT bitmapId)
{
    HBITMAP bitmap = HBITMAP(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0,
                                        LR_CREATEDIBSECTION));
    if (!bitmap)
        return;
    if (spinner.FromHBITMAP(bitmap) == ImageOk && spinner.GetBitsPerPixel() == 24) {
        // Each byte is multiplied by the factor its index modulo 3 selects, then 16 is added and
        // the result is capped at 255.
        const double factors[3] = {0.3846153846153846, 0.5263157894736842, 0.6666666666666666};
        BYTE* p = spinner.GetPixels();
        const size_t bytes = size_t(spinner.GetRowBytes()) * spinner.GetHeight();
        for (size_t i = 0; i < bytes; ++i)
            p[i] = BYTE(std::min(255, int(p[i] * factors[i % 3] + 16)));
    }
    // The bitmap is deleted whether or not the conversion succeeded.
    DeleteObject(bitmap);
}

RECT FitIntoBox(const RECT& box, int width, int height)
{
    const int bw = box.right - box.left, bh = box.bottom - box.top;
    // A height of 0 is treated as 1, so the division is always valid.
    const float aspect = float(width) / float(height ? height : 1);
    int fw = bw, fh = int(float(bw) / aspect);
    // First fit the box width; if the height then overflows, fit the height instead. For a 200x100
    // box and a 400x100 picture, the aspect is 4, giving 200x50 placed 25+1 pixels below the box
    // top.
    if (fh > bh) {
        fh = bh;
        fw = int(float(bh) * aspect);
    }
    RECT target;
    target.left = std::max<LONG>(box.left + (bw - fw) / 2, box.left);
    target.top = std::max<LONG>(box.top + (bh - fh) / 2 + 1, box.top);
    target.right = target.left + fw;
    target.bottom = target.top + fh;
    return target;
}

void DrawLoadingCell(CDC* dc, const RECT& area, CRasterImage& spinner)
{
    dc->FillSolidRect(&area, RGB(16, 16, 16));
    if (spinner.HasPixels()) {
        // Centres the spinner. A spinner larger than the area starts left of or above it.
        POINT at = {area.left + (area.right - area.left) / 2 - int(spinner.GetWidth()) / 2,
                    area.top + (area.bottom - area.top) / 2 - int(spinner.GetHeight()) / 2};
        spinner.Draw(dc, at, nullptr);
    }
}
