// The skinned scroll bar apart from its window: the geometry along the bar's
// axis, the part under a point, the position for a thumb pixel, the snap-back
// rectangle of a thumb drag, and the bar's picture. The system metrics come
// in as arguments, since they differ between systems.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"

// The parts of a bar.
enum ScrollBarPart {
    ScrollPartNone = 0,
    ScrollPartFirstArrow = 60,   // up or left
    ScrollPartSecondArrow = 61,  // down or right
    ScrollPartPageBefore = 62,   // between the first arrow and the thumb
    ScrollPartPageAfter = 63,    // between the thumb and the second arrow
    ScrollPartThumb = 64,
};

// The system values the bar is laid out with.
struct ScrollBarMetrics {
    int arrowVertical;    // SM_CYVSCROLL
    int arrowHorizontal;  // SM_CXHSCROLL
    int thumbVertical;    // SM_CYVTHUMB
    int thumbHorizontal;  // SM_CXHTHUMB

    static ScrollBarMetrics FromSystem();
    int Arrow(BOOL vertical) const { return vertical ? arrowVertical : arrowHorizontal; }
    int Thumb(BOOL vertical) const { return vertical ? thumbVertical : thumbHorizontal; }
};

// Pixels along the axis (y for a vertical bar, x for a horizontal one).
struct ScrollBarLayout {
    int min, max, page, position;  // the control's scroll info
    int alongStart, alongEnd;      // the client rectangle along the axis
    int crossStart, crossEnd;      // and across it
    int thumbLength;
    int firstArrowEnd;
    int secondArrowStart;
    int dragStart;  // the thumb start when a drag began
    int thumbEnd, thumbStart;
    int travel;  // pixels over which the thumb start can move
    int trackStart;
    RECT client;
    int hotPart;  // ScrollBarPart under the pointer or pressed
    int vertical;

    // Lays the bar out over rect with the info's range, page and position;
    // arrowMetric is the system's arrow length for the bar's direction.
    void Compute(const RECT& rect, BOOL isVertical, const SCROLLINFO& info, int arrowMetric);
    // The part at a client point; ScrollPartNone outside the bar.
    int HitTest(POINT point) const;
    // The scroll position that puts the thumb start at pixel p.
    int PosFromPixel(int p) const;
    // A point's coordinate along the axis.
    int Along(POINT point) const { return vertical ? point.y : point.x; }
    // A rectangle spanning the bar's thickness from `from` to `to` along it.
    CRect Span(int from, int to) const;
    // The area a dragged thumb follows the pointer in: two thumb metrics
    // beyond the ends, eight bar widths to each side.
    CRect SnapRect(int thumbMetric) const;
    // Whether the thumb has room to move.
    BOOL ThumbCanMove() const { return secondArrowStart - firstArrowEnd > thumbLength; }
};

// The bar's picture on dc in client coordinates. pressedPart: the part
// shown pressed (ScrollPartNone for none); dragging: a thumb drag is under
// way.
void PaintScrollBar(CDC* dc, const ScrollBarLayout& layout, BOOL windowEnabled, int pressedPart,
                    BOOL dragging);
