// A 32-bit top-down DIB section selected into a memory CDC, for tests that
// draw through the framework and read the pixels back.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"

// The header of a top-down 32-bit DIB.
inline BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class DibFixture {
public:
    DibFixture(int width, int height, COLORREF background = RGB(255, 255, 255)) : m_width(width)
    {
        BITMAPINFO info = TopDown32(width, height);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const DWORD*>(bits);
        dc.CreateCompatibleDC(nullptr);
        m_old = SelectObject(dc.GetSafeHdc(), m_bitmap);
        dc.FillSolidRect(0, 0, width, height, background);
    }
    ~DibFixture()
    {
        SelectObject(dc.GetSafeHdc(), m_old);
        dc.DeleteDC();
        DeleteObject(m_bitmap);
    }

    // The pixel at (x, y) as a COLORREF.
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    // How many pixels of the rectangle have the colour.
    int Count(const RECT& r, COLORREF colour) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == colour;
        return n;
    }

    CDC dc;

private:
    int m_width;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    const DWORD* m_bits;
};
