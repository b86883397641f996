/*
 * Paints into a memory bitmap the size of the rectangle, at least 1 by 1 pixel. The origin is
 * moved so callers draw in the target's coordinates. The destructor copies the bitmap to that
 * rectangle of the target, then selects the original bitmap back before deleting the DC.
 */
#include "platform/toolkit/buffered_dc.h"

#include <algorithm>

CBufferedDC::CBufferedDC(CDC* target, const CRect& rect) : m_target(target), m_rect(rect)
{
    CreateCompatibleDC(target);
    m_bitmap.CreateCompatibleBitmap(target, std::max(1, rect.Width()), std::max(1, rect.Height()));
    m_previousBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
    SetWindowOrg(rect.left, rect.top);
    // Text and drawing start from the target's settings.
    ::SelectObject(m_hDC, ::GetCurrentObject(target->GetSafeHdc(), OBJ_FONT));
}

CBufferedDC::~CBufferedDC()
{
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                     m_rect.top, SRCCOPY);
    ::SelectObject(m_hDC, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(m_hDC, m_previousBitmap);
    DeleteDC();
}
