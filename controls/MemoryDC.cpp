/*
 * The constructor fixes the covered area and, except when printing, selects a bitmap of that size
 * into a compatible DC. The destructor copies that bitmap to the target and frees it.
 */
#include "controls/MemoryDC.h"

CMemoryDC::CMemoryDC(CDC* target, const RECT* rect) : m_target(target)
{
    if (rect)
        m_rect = *rect;
    else
        target->GetClipBox(&m_rect);

    m_offScreen = !target->IsPrinting();
    if (!m_offScreen) {
        // Borrow the printer's handles; the destructor gives them back.
        m_bPrinting = TRUE;
        m_hDC = target->m_hDC;
        m_hAttribDC = target->m_hAttribDC;
        return;
    }
    CreateCompatibleDC(target);
    m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height());
    m_previousBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
    // Moves the origin so logical point (left, top) lands on the bitmap's first pixel.
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemoryDC::~CMemoryDC()
{
    if (!m_offScreen) {
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                     m_rect.top, SRCCOPY);
    ::SelectObject(m_hDC, m_previousBitmap);
    m_bitmap.DeleteObject();
    DeleteDC();
}
