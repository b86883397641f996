// A 32-bit top-down DIB section selected into a memory CDC, for tests that
// paint through the toolkit and read the pixels back.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"

class ToolkitDib {
public:
    ToolkitDib(int width, int height, COLORREF background = RGB(255, 255, 255))
        : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row y starts at y * width in m_bits.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const DWORD*>(bits);
        dc.CreateCompatibleDC(nullptr);
        // The previous bitmap is kept so the destructor can select it back before deleting the DC
        // and the section.
        m_old = SelectObject(dc.GetSafeHdc(), m_bitmap);
        dc.FillSolidRect(0, 0, width, height, background);
    }
    ~ToolkitDib()
    {
        SelectObject(dc.GetSafeHdc(), m_old);
        dc.DeleteDC();
        DeleteObject(m_bitmap);
    }
    ToolkitDib(const ToolkitDib&) = delete;
    ToolkitDib& operator=(const ToolkitDib&) = delete;

    COLORREF At(int x, int y) const
    {
        // GdiFlush finishes batched GDI drawing so that the read sees it.
        GdiFlush();
        DWORD p = m_bits[y * m_width + x];
        // Pixels are stored as 0x00RRGGBB, so red is in bits 16..23; for example, 0x00FF8000
        // becomes RGB(255, 128, 0).
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // How many pixels of the rectangle have the colour.
    int Count(const RECT& r, COLORREF colour) const
    {
        int n = 0;
        // Right and bottom are exclusive, and At checks no bounds, so r must lie inside the DIB.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == colour;
        return n;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    CDC dc;

private:
    int m_width, m_height;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    const DWORD* m_bits;
};
