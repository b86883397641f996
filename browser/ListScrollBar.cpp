/*
 * Handles the press, drag and hover side of CListScrollBar. A negative limit means the list's
 * content overflows, so the bar is live. Each offset comes from TrackToOffset, using the pointer's
 * place along the track and the shortest thumb.
 */
#include "browser/ListScrollBar.h"

#include "browser/BrowserGeometry.h"

bool CListScrollBar::Press(POINT point, const Track& track, int& offset, int limit)
{
    CancelDrag();
    if (limit >= 0 || !::PtInRect(&track.zone, point))
        return false;
    m_hover = m_dragging = true;
    if (::PtInRect(&m_thumb, point))
        m_grab = m_thumb.top + (m_thumb.bottom - m_thumb.top) / 2 - point.y;
    else
        offset = TrackToOffset(offset, limit, track.height, point.y - track.top, m_minThumb);
    return true;
}

int CListScrollBar::DragTo(POINT point, const Track& track, int offset, int limit) const
{
    // m_grab moves the point used back to where the thumb's middle was at the press, so the thumb
    // keeps its place under the pointer.
    return TrackToOffset(offset, limit, track.height, m_grab + point.y - track.top, m_minThumb);
}

bool CListScrollBar::Hover(HWND wnd, POINT point, const Track& track, int limit)
{
    m_hover = limit < 0 && ::PtInRect(&track.zone, point);
    if (m_hover && !m_leaveTracked) {
        TRACKMOUSEEVENT request = {sizeof request, TME_LEAVE, wnd, 0};
        ::TrackMouseEvent(&request);
        m_leaveTracked = true;
    }
    return m_hover;
}
