/*
 * Fills a rectangle with a two-colour linear gradient through GDI's gradient fill, and falls back
 * to a solid fill when both colours are equal.
 */
#include "platform/toolkit/gradient.h"

void FillGradient(CDC* dc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    if (from == to) {
        dc->FillSolidRect(&rect, from);
        return;
    }
    // Channels of TRIVERTEX are 16-bit: the 8-bit value in the high byte.
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, COLOR16(GetRValue(from) << 8), COLOR16(GetGValue(from) << 8),
         COLOR16(GetBValue(from) << 8), 0},
        {rect.right, rect.bottom, COLOR16(GetRValue(to) << 8), COLOR16(GetGValue(to) << 8),
         COLOR16(GetBValue(to) << 8), 0},
    };
    // One rectangle runs from vertex 0 at the top-left, carrying `from`, to vertex 1 at the
    // bottom-right, carrying `to`; the mode flag decides whether the colour varies along x or
    // along y.
    GRADIENT_RECT mesh = {0, 1};
    ::GdiGradientFill(dc->GetSafeHdc(), vertices, 2, &mesh, 1,
                      horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}
