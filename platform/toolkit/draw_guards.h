// Scoped selections of GDI objects: each selects an object into a device
// context and selects the previous one back when it goes out of scope.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"

// Selects a font (not owned) for the guard's lifetime.
class CFontSelection {
public:
    CFontSelection(CDC* dc, HFONT font);
    ~CFontSelection();
    CFontSelection(const CFontSelection&) = delete;
    CFontSelection& operator=(const CFontSelection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// Creates a solid pen of a colour and width, selects it, and deletes it
// after selecting the previous pen back.
class CPenSelection {
public:
    CPenSelection(CDC* dc, COLORREF colour, int width = 1);
    ~CPenSelection();
    CPenSelection(const CPenSelection&) = delete;
    CPenSelection& operator=(const CPenSelection&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_previous;
};
