/*
 * GDI helpers for the thumbnail browser and folder list that draw into a caller's device context:
 * a menu font, solid frames and fills, a short display name, a capsule-shaped thumb and a soft
 * shadow that darkens the pixels already drawn, in place.
 */
#include "browser/BrowserDrawing.h"

#include <algorithm>
#include <cmath>

#include "controls/Drawing.h"
#include "platform/framework/gdi_objects.h"

// The system menu font at a given height, for one paint.
void CreateMenuFont(CFont& font, int height)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Only the height is replaced, and every other attribute of the system menu font is kept.
    metrics.lfMenuFont.lfHeight = height;
    font.CreateFontIndirect(&metrics.lfMenuFont);
}

void FrameSolid(CDC* dc, const RECT& r, COLORREF colour)
{
    // The brush lives only for this call.
    CBrush brush(colour);
    dc->FrameRect(&r, &brush);
}

void FillSolid(CDC* dc, const RECT& r, COLORREF colour)
{
    dc->FillSolidRect(&r, colour);
}

// A name to show: the path without a trailing backslash, from its last
// backslash on ("C:" for a drive).
CString ShortName(CString path)
{
    // "C:\" becomes "C:", which has no backslash left and is returned whole, and "C:\pics\"
    // becomes "pics".
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        path = path.Left(path.GetLength() - 1);
    int cut = path.ReverseFind('\\');
    return cut >= 0 ? path.Mid(cut + 1) : path;
}

// A vertical capsule: two discs joined by a rectangle.
void DrawCapsule(CDC* dc, RECT r, COLORREF colour)
{
    int d = r.right - r.left;
    // An odd width is widened by one pixel on the right so that d / 2 is exact: width 7 becomes 8.
    if (d % 2)
        ++d, ++r.right;
    if (d > 3) {
        RECT middle = {r.left, r.top + d, r.right, r.bottom - d};
        // The middle is skipped when the rectangle is shorter than twice the disc size.
        if (middle.bottom > middle.top)
            FillSolid(dc, middle, colour);
        DrawFilledCircle(dc, d, r.left + d / 2, r.top + d - 1, colour);
        DrawFilledCircle(dc, d, r.left + d / 2, r.bottom - d + 1, colour);
    } else {
        FillSolid(dc, r, colour);
    }
}


void DrawSoftShadow(CDC* dc, const RECT& r, int n)
{
    if (n <= 0)
        return;
    // 255 / n is integer division. With n = 5 it is 51, so band 0 gets 102 and band 4 gets int(4 ×
    // 51 × 0.6) + 102 = 224. Each channel is scaled by factor / 256, and the result is capped at
    // 255.
    auto factor = [n](double d) { return std::min(255, int(d * (255 / n) * 0.6) + 102); };
    auto shade = [dc](int x, int y, int f) {
        COLORREF c = dc->GetPixel(x, y);
        // A pixel outside the clip returns CLR_INVALID and is left alone.
        if (c == CLR_INVALID)
            return;
        dc->SetPixelV(x, y, RGB(GetRValue(c) * f >> 8, GetGValue(c) * f >> 8, GetBValue(c) * f >> 8));
    };
    for (int d = 0; d < n; ++d) {
        // The edge bands start n pixels in from the left and top, leaving the three corner squares
        // to the loop below.
        for (int x = r.left + n; x < r.right; ++x)
            shade(x, r.bottom + d, factor(d));
        for (int y = r.top + n; y < r.bottom; ++y)
            shade(r.right + d, y, factor(d));
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Corners fade by distance from their inner point, which rounds them. The bottom-left
            // and top-right squares mirror i or j so they fade outward.
            int f = factor(std::sqrt(double(i * i + j * j)));
            shade(r.right + i, r.bottom + j, f);
            shade(r.left + n - 1 - i, r.bottom + j, f);
            shade(r.right + i, r.top + n - 1 - j, f);
        }
}

