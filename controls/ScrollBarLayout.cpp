/*
 * Lays out and paints a custom scroll bar. Compute turns the bar's rectangle and its SCROLLINFO
 * into positions along the bar (arrows, track, thumb) and across it, with the same fields serving
 * both orientations. HitTest, PosFromPixel, Span, SnapRect and PaintScrollBar read only those
 * fields. So Compute must run first, and again after any change of size or range.
 */
#include "controls/ScrollBarLayout.h"

#include <algorithm>

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"
#include "platform/framework/gdi_objects.h"

namespace {

const COLORREF kTroughFrom = RGB(115, 117, 132);
const COLORREF kTroughTo = RGB(156, 158, 173);
const COLORREF kArrowFrom = RGB(173, 182, 189);
const COLORREF kArrowTo = RGB(140, 150, 156);
const COLORREF kArrowInner = RGB(156, 158, 173);
const COLORREF kGlyph = RGB(64, 64, 64);
const COLORREF kGlyphDisabled = RGB(70, 75, 100);
const COLORREF kThumbCorner = RGB(115, 125, 140);

// One Marlett arrow glyph centred in rect.
void DrawArrow(CDC* dc, const CRect& rect, BOOL horizontal, BOOL first, BOOL enabled)
{
    const int s = std::min(rect.Width(), rect.Height());
    if (s < 6)
        return;
    CFont font;
    font.CreateFont(s - 4, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                    "MARLETT");
    CFont* old = dc->SelectObject(&font);
    dc->SetTextColor(enabled ? kGlyph : kGlyphDisabled);
    dc->SetBkMode(TRANSPARENT);
    // In the Marlett font, 3 and 4 are the left and right arrows and 5 and 6 up and down.
    // PaintScrollBar passes the inverse of its vertical flag.
    const char* glyph = horizontal ? (first ? "3" : "4") : (first ? "5" : "6");
    // The font is 4 smaller than s, so the glyph starts 2 pixels in. Example: a 16 by 16 arrow
    // gets a 12-high font at (left + 2, top + 2).
    dc->TextOut(rect.left + (rect.Width() - s) / 2 + 2, rect.top + (rect.Height() - s) / 2 + 2,
                glyph, 1);
    dc->SelectObject(old);
}

}  // namespace

ScrollBarMetrics ScrollBarMetrics::FromSystem()
{
    return {GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CXHSCROLL),
            GetSystemMetrics(SM_CYVTHUMB), GetSystemMetrics(SM_CXHTHUMB)};
}

void ScrollBarLayout::Compute(const RECT& rect, BOOL isVertical, const SCROLLINFO& info,
                              int arrowMetric)
{
    client = rect;
    vertical = isVertical ? 1 : 0;
    if (vertical) {
        alongStart = rect.top, alongEnd = rect.bottom;
        crossStart = rect.left, crossEnd = rect.right;
    } else {
        alongStart = rect.left, alongEnd = rect.right;
        crossStart = rect.top, crossEnd = rect.bottom;
    }
    thumbLength = 2 * arrowMetric;
    min = info.nMin;
    max = info.nMax;
    page = int(info.nPage);
    position = info.nPos;
    const int range = max - min + 1;
    const int arrow = std::min(arrowMetric, (alongEnd - alongStart) / 2);
    firstArrowEnd = alongStart + arrow;
    secondArrowStart = alongEnd - arrow;
    // Example: vertical, 100 long, arrowMetric 16, range 0 to 99, page 10, position 45. The arrows
    // end at 16 and start at 84, the length 7 is raised to 16, travel is 52, steps 90, and the
    // thumb spans 42 to 58.
    if (page != 0 && range != 0)
        thumbLength = std::max(arrowMetric, MulDiv(secondArrowStart - firstArrowEnd, page, range));
    trackStart = alongStart + arrow;
    travel = (alongEnd - arrow) - trackStart - thumbLength;
    // Page 0 counts as one position. When the page covers the whole range, steps is 0 and the
    // thumb is placed one pixel before the track; PaintScrollBar then treats the bar as disabled.
    const int steps = range - (page ? page : 1);
    thumbStart = steps == 0 ? trackStart - 1 : trackStart + MulDiv(position - min, travel, steps);
    thumbEnd = thumbStart + thumbLength;
}

int ScrollBarLayout::HitTest(POINT point) const
{
    if (!::PtInRect(&client, point))
        return ScrollPartNone;
    const int a = Along(point);
    if (a < firstArrowEnd)
        return ScrollPartFirstArrow;
    if (a >= secondArrowStart)
        return ScrollPartSecondArrow;
    if (a < thumbStart)
        return ScrollPartPageBefore;
    if (a < thumbEnd)
        return ScrollPartThumb;
    return ScrollPartPageAfter;
}

int ScrollBarLayout::PosFromPixel(int p) const
{
    // The inverse of the thumb's placement for a thumb starting at p: with the numbers in Compute,
    // 42 gives 45. The last reachable position is max - page + 1, 90 there. MulDiv runs only when
    // travel is above 0; otherwise every p returns earlier.
    const int pageLess = page ? page - 1 : 0;
    if (p < trackStart)
        return min;
    if (p >= trackStart + travel)
        return max - pageLess;
    return min + MulDiv(max - min - pageLess, p - trackStart, travel);
}

CRect ScrollBarLayout::Span(int from, int to) const
{
    return vertical ? CRect(crossStart, from, crossEnd, to) : CRect(from, crossStart, to, crossEnd);
}

CRect ScrollBarLayout::SnapRect(int thumbMetric) const
{
    const int width = crossEnd - crossStart;
    // Example: a vertical bar 16 wide with thumbMetric 16 widens the bar's box by 128 on each side
    // and lengthens it by 32 at each end.
    const int beforeAlong = alongStart - 2 * thumbMetric, afterAlong = alongEnd + 2 * thumbMetric;
    const int beforeCross = crossStart - 8 * width, afterCross = crossEnd + 8 * width;
    return vertical ? CRect(beforeCross, beforeAlong, afterCross, afterAlong)
                    : CRect(beforeAlong, beforeCross, afterAlong, afterCross);
}

void PaintScrollBar(CDC* dc, const ScrollBarLayout& layout, BOOL windowEnabled, int pressedPart,
                    BOOL dragging)
{
    if (layout.crossEnd - layout.crossStart <= 0)
        return;
    const BOOL vertical = layout.vertical;
    // Enabled when the range holds more than a page: 0 to 99 with page 10 gives 90.
    const BOOL enabled = windowEnabled && layout.max - layout.page - layout.min + 1 > 0;
    const BOOL thumbShown = enabled && layout.thumbEnd <= layout.secondArrowStart &&
                            layout.firstArrowEnd < layout.secondArrowStart;
    // A hidden thumb collapses onto the first arrow's end, so a page highlight then fills the
    // whole track.
    const int thumbStart = thumbShown ? layout.thumbStart : layout.firstArrowEnd;
    const int thumbEnd = thumbShown ? layout.thumbEnd : layout.firstArrowEnd;
    const CRect client(layout.client);

    // Gradients run across the bar's thickness.
    FillRectGradient(dc, &client, kTroughFrom, kTroughTo, vertical);
    const CRect arrows[2] = {layout.Span(layout.alongStart, layout.firstArrowEnd),
                             layout.Span(layout.secondArrowStart, layout.alongEnd)};
    for (int i = 0; i < 2; ++i) {
        if (enabled)
            FillRectGradient(dc, &arrows[i], kArrowFrom, kArrowTo, vertical);
        DrawFrame(dc, arrows[i], ColourControlFrame);
        DrawArrow(dc, arrows[i], !vertical, i == 0, enabled);
        if (enabled) {
            CRect inner = arrows[i];
            inner.DeflateRect(1, 1);
            DrawFrame(dc, inner, kArrowInner);
        }
    }
    if (pressedPart == ScrollPartPageBefore && !dragging) {
        const CRect before = layout.Span(layout.firstArrowEnd, thumbStart);
        dc->FillSolidRect(&before, ColourDroppedButton);
    }
    if (thumbShown) {
        const CRect thumb = layout.Span(thumbStart, thumbEnd);
        if (dragging) {
            dc->FillSolidRect(&thumb, ColourDroppedButton);
        } else {
            dc->FillSolidRect(&thumb, ColourAccent);
            CRect inner = thumb;
            inner.DeflateRect(1, 1);
            dc->Draw3dRect(&inner, ColourDroppedButton, ColourAccent);
        }
        DrawFrame(dc, thumb, ColourControlFrame);
        dc->SetPixel(thumb.left + 1, thumb.top + 1, kThumbCorner);
        dc->SetPixel(thumb.left + 1, thumb.bottom - 2, kThumbCorner);
        dc->SetPixel(thumb.right - 2, thumb.bottom - 2, kThumbCorner);
        dc->SetPixel(thumb.right - 2, thumb.top + 1, kThumbCorner);
        const CPoint centre = thumb.CenterPoint();
        for (int offset = -5; offset <= 5; offset += 2) {
            for (int side = -2; side <= 2; side += 4) {
                if (vertical)
                    dc->SetPixel(centre.x + side, centre.y + offset, ColourSurround);
                else
                    dc->SetPixel(centre.x + offset, centre.y + side, ColourSurround);
            }
        }
    }
    if (pressedPart == ScrollPartPageAfter && !dragging) {
        const CRect after = layout.Span(thumbEnd, layout.secondArrowStart);
        dc->FillSolidRect(&after, ColourDroppedButton);
    }
    // The frame is drawn last, so it lies over the edges of the arrows and the thumb.
    DrawFrame(dc, client, ColourControlFrame);
}
