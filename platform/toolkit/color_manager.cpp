/*
 * Builds the process's one toolkit colour table. The constructor and RefreshColors copy system
 * colours 0 to 27 directly. The remaining entries are filled from a few system colours, either as
 * they are or mixed in 256ths.
 */
#include "platform/toolkit/color_manager.h"

namespace {

// a and b mixed: weight of a in 256ths.
COLORREF Mix(COLORREF a, COLORREF b, int weightA)
{
    auto channel = [&](int shift) {
        int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // For example, white and black at weight 128 give (255 * 128 + 0 * 128) / 256 = 127 per
        // channel.
        return (ca * weightA + cb * (256 - weightA)) / 256;
    };
    // Shifts 0, 8 and 16 select the red, green and blue bytes of a COLORREF.
    return RGB(channel(0), channel(8), channel(16));
}

}  // namespace

CColorManager& CColorManager::Instance()
{
    // Built on the first call, which also reads the system colours through the constructor.
    static CColorManager manager;
    return manager;
}

CColorManager::CColorManager()
{
    RefreshColors();
}

COLORREF CColorManager::GetColor(int index) const
{
    return index >= 0 && index < kToolkitColorCount ? m_colors[index] : RGB(0, 0, 0);
}

void CColorManager::RefreshColors()
{
    for (int i = 0; i <= 27; ++i)
        m_colors[i] = GetSysColor(i);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // The weight belongs to the first colour: 160 makes entry 30 lean toward the face colour, and
    // 40 makes entry 35 mostly the window colour.
    m_colors[28] = Mix(light, face, 128);
    m_colors[29] = face;
    m_colors[30] = Mix(face, shadow, 160);
    m_colors[31] = Mix(highlight, window, 96);
    m_colors[32] = highlight;
    m_colors[33] = Mix(highlight, window, 64);
    m_colors[34] = Mix(highlight, window, 160);
    m_colors[35] = Mix(highlight, window, 40);
    m_colors[36] = Mix(highlight, window, 128);
    m_colors[37] = highlight;
    m_colors[38] = shadow;
    m_colors[39] = shadow;
    m_colors[40] = GetSysColor(COLOR_GRAYTEXT);
    m_colors[41] = window;
    m_colors[42] = Mix(shadow, face, 96);
    m_colors[43] = Mix(shadow, dark, 128);
    m_colors[44] = GetSysColor(COLOR_MENUTEXT);
    m_colors[45] = text;
    m_colors[46] = text;
    m_colors[47] = dark;
    m_colors[48] = GetSysColor(COLOR_ACTIVECAPTION);
    m_colors[49] = GetSysColor(COLOR_CAPTIONTEXT);
    m_colors[50] = highlight;
    m_colors[51] = face;
    m_colors[52] = shadow;
    m_colors[53] = dark;
    m_colors[54] = face;
    m_colors[55] = highlight;
    m_colors[56] = Mix(highlight, window, 48);
}

COLORREF GetToolkitColor(int index)
{
    return CColorManager::Instance().GetColor(index);
}
