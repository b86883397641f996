/*
 * Implements small GDI helpers; only CPenSelector holds state, creating, selecting, restoring and
 * deleting a pen around a scope. FillRectGradient screens its input and hands true gradients to
 * PaintGradient, which blends each line with BlendColors.
 */
#include "controls/Drawing.h"

#include <algorithm>

#include "platform/framework/wnd.h"

// Initialisers run in member declaration order, so the pen exists before it is selected and the
// previous pen comes from that call.
CPenSelector::CPenSelector(HDC hdc, COLORREF colour)
    : m_pen(::CreatePen(PS_SOLID, 1, colour)), m_dc(hdc), m_previousPen(::SelectObject(hdc, m_pen))
{
}

// The old pen goes back first so the new one is out of the DC when deleted.
CPenSelector::~CPenSelector()
{
    ::SelectObject(m_dc, m_previousPen);
    ::DeleteObject(m_pen);
}

COLORREF BlendColors(COLORREF a, COLORREF b, float t)
{
    auto channel = [t](int x, int y) {
        // With t 0.5, channels 200 and 100 give 150; t 1 yields a, t 0 yields b.
        float v = t * float(x) + (1.0f - t) * float(y);
        return BYTE(std::min(int(v), 255));
    };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

void PaintGradient(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal)
{
    // Sizes of at least 1 keep the divisions below defined for empty rects.
    const int width = std::max<int>(rect->right - rect->left, 1);
    const int height = std::max<int>(rect->bottom - rect->top, 1);
    CRect visible;
    dc->GetClipBox(&visible);
    if (visible.IsRectEmpty())
        visible = *rect;
    else
        visible &= *rect;
    if (horizontal) {
        for (int x = visible.left; x < visible.right; ++x) {
            // t falls from 1 by 1/width per line: for width 4 it is 1, 0.75, 0.5, 0.25.
            float t = 1.0f - float(x - rect->left) / float(width);
            dc->FillSolidRect(x, visible.top, 1, visible.Height(), BlendColors(from, to, t));
        }
    } else {
        for (int y = visible.top; y < visible.bottom; ++y) {
            float t = 1.0f - float(y - rect->top) / float(height);
            dc->FillSolidRect(visible.left, y, visible.Width(), 1, BlendColors(from, to, t));
        }
    }
}

void FillRectGradient(CDC* dc, const RECT* rect, COLORREF from, COLORREF to, BOOL horizontal)
{
    if (!rect || ::IsRectEmpty(rect))
        return;
    if (from == to)
        dc->FillSolidRect(rect, from);
    else
        PaintGradient(dc, rect, from, to, horizontal);
}

void ExcludeCorners(CDC* dc, int left, int top, int right, int bottom)
{
    dc->ExcludeClipRect(left, top, left + 1, top + 1);
    dc->ExcludeClipRect(right - 1, top, right, top + 1);
    dc->ExcludeClipRect(left, bottom - 1, left + 1, bottom + 1);
    dc->ExcludeClipRect(right - 1, bottom - 1, right, bottom + 1);
}

void DrawFilledCircle(CDC* dc, int diameter, int cx, int cy, COLORREF colour)
{
    // In half-pixel units the centre of pixel (c, r) is (2c + 1, 2r + 1), the
    // circle's centre (d, d) and its radius d.
    const int x0 = cx - diameter / 2;
    const int y0 = cy - diameter / 2;
    const int limit = diameter * diameter;
    for (int r = 0; r < diameter; ++r) {
        // For diameter 4 the limit is 16 and each corner pixel scores 9 + 9 = 18, so a 4 x 4
        // square without its corners is drawn.
        int dy = 2 * r + 1 - diameter;
        for (int c = 0; c < diameter; ++c) {
            int dx = 2 * c + 1 - diameter;
            if (dx * dx + dy * dy <= limit)
                dc->SetPixel(x0 + c, y0 + r, colour);
        }
    }
}

void DrawArrowGlyph(CDC* dc, const RECT* rect, int direction, COLORREF colour)
{
    // Column 0 covers rows 0 to 4, column 1 rows 1 to 3, column 2 row 2; direction 1 grows right
    // from x, otherwise left from x + 1 to x − 1.
    const int x = (rect->left + rect->right - 2) / 2;
    const int y = (rect->top + rect->bottom - 4) / 2;
    // Columns of 5, 3 and 1 pixels from the base towards the tip.
    const int base = direction == 1 ? x : x + 1;
    const int step = direction == 1 ? 1 : -1;
    for (int column = 0; column < 3; ++column)
        for (int row = column; row < 5 - column; ++row)
            dc->SetPixel(base + step * column, y + row, colour);
}

BOOL IsWindowValid(CWnd* wnd)
{
    return wnd && ::IsWindow(wnd->GetSafeHwnd());
}

void DrawFrame(CDC* dc, const RECT& rect, COLORREF colour)
{
    dc->Draw3dRect(&rect, colour, colour);
}

void RepaintNow(CWnd* wnd)
{
    // A null wnd or one without a handle is ignored.
    if (wnd && wnd->m_hWnd)
        ::RedrawWindow(wnd->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
