/*
 * Copies a rectangle of the screen DC into a top-down 32-bit DIB section once, at construction,
 * and keeps the pixels as 0x00RRGGBB words. At and Save read only that copy, never the screen
 * again. ScreenShotWhen takes fresh pictures in a loop, pausing between them, until the caller's
 * test accepts one or the time limit has passed.
 */
#include "screen_shot.h"

#include "dib_fixture.h"

#include <string>

ScreenShot::ScreenShot(const RECT& area)
    : m_area(area), m_width(area.right - area.left), m_height(area.bottom - area.top),
      m_pixels(size_t(m_width) * size_t(m_height))
{
    BITMAPINFO info = TopDown32(m_width, m_height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, m_width, m_height, screen, area.left, area.top, SRCCOPY);
    // Flushes GDI's batched drawing so the BitBlt has really reached the bits before the loop
    // reads them.
    GdiFlush();
    const DWORD* source = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < m_pixels.size(); ++i)
        m_pixels[i] = source[i] & 0xFFFFFF;
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
}

COLORREF ScreenShot::At(int x, int y) const
{
    DWORD p = m_pixels[size_t(y - m_area.top) * size_t(m_width) + size_t(x - m_area.left)];
    // The DIB word holds blue in its low byte, and RGB puts red there: a stored 0x00C81E28 becomes
    // RGB(200, 30, 40).
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void ScreenShot::Save(const char* name) const
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string path(exe);
    // When the path has no backslash, rfind gives npos and npos + 1 wraps to 0, so the file name
    // is used alone.
    path = path.substr(0, path.rfind('\\') + 1) + name;

    BITMAPINFOHEADER header = TopDown32(m_width, m_height).bmiHeader;
    std::vector<DWORD> opaque(m_pixels);
    for (DWORD& p : opaque)
        p |= 0xFF000000;  // viewers take a zero fourth byte for transparency
    DWORD bytes = DWORD(opaque.size() * sizeof(DWORD));
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + bytes;
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &header, sizeof header, &written, nullptr);
    WriteFile(out, opaque.data(), bytes, &written, nullptr);
    CloseHandle(out);
}

ScreenShot ScreenShotWhen(const RECT& area, const std::function<bool(const ScreenShot&)>& ready, DWORD limit)
{
    const DWORD start = GetTickCount();
    for (;;) {
        ScreenShot shot(area);
        // Ready is tested before the limit, so at least one picture is always taken and returned,
        // even with a limit of 0.
        if (ready(shot) || GetTickCount() - start >= limit)
            return shot;
        // Waiting here lets Wine hand what was painted to the display.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Sleep(10);
    }
}
