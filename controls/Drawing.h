// Small GDI helpers shared by the painting code: gradients, colour blending,
// rounded corners, dots, arrow glyphs, frames, a scoped pen, and the
// repaint that happens at once.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"

class CWnd;

// Selects a one-pixel solid pen of a colour into a DC for its lifetime.
class CPenSelector {
public:
    CPenSelector(HDC hdc, COLORREF colour);
    virtual ~CPenSelector();
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;

private:
    HPEN m_pen;
    HDC m_dc;
    HGDIOBJ m_previousPen;
};

// Fills rect with a gradient from `from` (first row or column) towards `to`,
// one line of pixels at a time and only where the DC's clip box allows. The
// last line stops one step short of `to`.
void PaintGradient(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal);
// The painting code's entry: nothing for a null or empty rect, one solid
// fill for equal colours, else PaintGradient.
void FillRectGradient(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal);
// t × a + (1 − t) × b per channel, truncated and limited to 255.
COLORREF BlendColors(COLORREF a, COLORREF b, float t);
// Removes the four corner pixels of the rectangle from the DC's clipping
// region for the rest of the DC's life, so later frames look rounded.
void ExcludeCorners(CDC* dc, int left, int top, int right, int bottom);
// A disc of single pixels of the given diameter centred on (cx, cy).
void DrawFilledCircle(CDC* dc, int diameter, int cx, int cy, COLORREF colour);
// A 5-pixel-high triangle centred in rect: direction 1 points right, any
// other value left.
void DrawArrowGlyph(CDC* dc, const RECT* rect, int direction, COLORREF colour);
// Whether wnd's handle names an existing window.
BOOL IsWindowValid(CWnd* wnd);
// A one-pixel frame of one colour along the inside of rect.
void DrawFrame(CDC* dc, const RECT& rect, COLORREF colour);
// Invalidates wnd (background included) and paints it before returning;
// nothing for a window not created.
void RepaintNow(CWnd* wnd);
