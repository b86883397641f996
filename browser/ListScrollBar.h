// CListScrollBar: the pointer side of the scroll bar an owner-drawn list
// draws inside itself (the preset grid, the folder list, the thumbnail
// browser). It holds whether the pointer is over the bar, whether the thumb
// is being dragged and where the thumb was grabbed, and turns presses and
// moves into scroll offsets. Each list hands in where its bar lies and how
// long its track is; the arithmetic is TrackToOffset's (BrowserGeometry.h).
#pragma once

#include <windows.h>

class CListScrollBar {
public:
    // Where the bar lies for the current size, in client coordinates.
    struct Track {
        RECT zone;   // where the pointer counts as over the bar
        int top;     // the track's top: offsets are measured from here
        int height;  // the track's length
    };

    // minThumb: the shortest thumb the list draws.
    explicit CListScrollBar(int minThumb) : m_minThumb(minThumb) {}

    // Ends any drag; a list calls it first thing on a press that goes
    // elsewhere (Press does it too).
    void CancelDrag()
    {
        m_dragging = false;
        m_grab = 0;
    }
    // A press at point: when the list scrolls (limit < 0) and the point lies
    // in the zone, the drag starts (and the bar is hovered); on the thumb the
    // grab is kept so the thumb does not jump, elsewhere offset jumps to put
    // the thumb's middle under the point. FALSE (no drag) otherwise.
    bool Press(POINT point, const Track& track, int& offset, int limit);
    // The offset for the pointer at point during a drag.
    int DragTo(POINT point, const Track& track, int offset, int limit) const;
    // The pointer moving without a press: whether it is over the bar (the
    // list scrolls and the point lies in the zone). While it is, the window
    // is asked once for the leave message.
    bool Hover(HWND wnd, POINT point, const Track& track, int limit);
    // The button released: no drag, no hover.
    void Release() { m_hover = m_dragging = false; }
    // The pointer left the window: no hover, and the next hover asks for the
    // leave message again.
    void Leave() { m_hover = m_leaveTracked = false; }
    void ClearHover() { m_hover = false; }

    // The thumb as the list painted it (empty when there is none).
    void SetThumb(const RECT& thumb) { m_thumb = thumb; }

    bool IsHovered() const { return m_hover; }
    bool IsDragging() const { return m_dragging; }
    // Hovered or dragged: the bar is drawn active.
    bool IsActive() const { return m_hover || m_dragging; }

private:
    int m_minThumb;
    bool m_hover = false;
    bool m_dragging = false;
    bool m_leaveTracked = false;
    int m_grab = 0;  // thumb middle - pointer at the press on the thumb
    RECT m_thumb = {};
};
