/*
 * Scoped GDI selections: each constructor selects an object into the device context and keeps the
 * one it displaced, and the destructor selects that one back before deleting any pen it created.
 */
#include "platform/toolkit/draw_guards.h"

CFontSelection::CFontSelection(CDC* dc, HFONT font)
    : m_dc(dc->GetSafeHdc()), m_previous(::SelectObject(m_dc, font))
{
}

CFontSelection::~CFontSelection()
{
    ::SelectObject(m_dc, m_previous);
}

CPenSelection::CPenSelection(CDC* dc, COLORREF colour, int width)
    : m_dc(dc->GetSafeHdc()), m_pen(::CreatePen(PS_SOLID, width, colour)),
      m_previous(::SelectObject(m_dc, m_pen))
{
}

CPenSelection::~CPenSelection()
{
    ::SelectObject(m_dc, m_previous);
    ::DeleteObject(m_pen);
}
