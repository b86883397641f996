/*
 * Each table holds its own copy. Entries copied in LoadDefaults stay unchanged after the manager
 * refreshes, until LoadDefaults runs again.
 */
#include "platform/toolkit/color_table.h"

void CColorTable::LoadDefaults()
{
    const CColorManager& manager = CColorManager::Instance();
    for (int i = 0; i < kToolkitColorCount; ++i)
        m_colors[i] = manager.GetColor(i);
}

COLORREF CColorTable::Get(int index) const
{
    return index >= 0 && index < kToolkitColorCount ? m_colors[index] : RGB(0, 0, 0);
}

void CColorTable::Set(int index, COLORREF colour)
{
    if (index >= 0 && index < kToolkitColorCount)
        m_colors[index] = colour;
}
