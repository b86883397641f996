// One skinned dialog holding one of each control, in typical states, saved
// as controls_showcase.bmp in the test's working folder for a look at the
// whole skin; the pixels of each control's characteristic colour are checked.
#include <windows.h>


#include "controls/colour_scheme.h"
#include "controls/skin_button.h"
#include "controls/skin_edit.h"
#include "gtest_wine.h"
#include "tests/controls/window_fixture.h"

namespace {

// Writes the window's picture as a 24-bit BMP file; FALSE on failure.
bool SaveWindowPicture(HWND h, const char* path)
{
    RECT r;
    GetWindowRect(h, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC window = GetWindowDC(h);
    HDC memory = CreateCompatibleDC(window);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD stride = (DWORD(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + stride * height;
    HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    bool ok = out != INVALID_HANDLE_VALUE &&
              WriteFile(out, &file, sizeof file, &written, nullptr) &&
              WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
              WriteFile(out, bits, stride * height, &written, nullptr);
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(h, window);
    return ok;
}

TEST(Showcase, OneOfEachControlPaintsInTheSkin)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.CreateShown());
    dialog.CheckDlgButton(IDC_CHECK, BST_CHECKED);
    dialog.CheckDlgButton(IDC_RADIO2, BST_CHECKED);
    dialog.CheckDlgButton(IDC_BAR_CHECK, BST_CHECKED);
    dialog.SetDlgItemText(IDC_EDIT, "1920");
    dialog.SetDlgItemText(IDC_PLAIN_EDIT, "без рамки");
    for (const char* item : {"*.jpg", "*.png", "*.tif"})
        dialog.m_combo.AddString(item);
    dialog.m_combo.SetCurSel(0);
    dialog.SetSliderRange(IDC_SLIDER, 0, 1000, 600, 0);
    dialog.AddSliderTick(IDC_SLIDER, 500, FALSE);
    dialog.SetSliderRange(IDC_ROLLER, 0, 1000, 300, 0);
    dialog.SetSliderDragMode(IDC_ROLLER, TRUE, FALSE, 1.0f);
    dynamic_cast<CSkinButton*>(dialog.FindControl(IDOK))->m_highlight = TRUE;
    dialog.RedrawWindow(nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();

    auto at = [&](int id, int x, int y) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, id), &r);
        return ScreenPixel(r.left + x, r.top + y);
    };
    EXPECT_EQ(at(IDC_LABEL, 1, 1), ColourAccent);
    EXPECT_EQ(at(IDC_CHECK, 0, 2), ColourButtonOutline);
    EXPECT_EQ(at(IDC_CHECK, 3, 6), ColourButtonOutline);  // tick
    EXPECT_EQ(at(IDC_APPLY, 1, 10), RGB(159, 163, 176));
    EXPECT_EQ(at(IDOK, 1, 10), RGB(140, 188, 230));     // highlighted
    EXPECT_EQ(at(IDC_PLUS, 2, 2), RGB(76, 142, 223));
    EXPECT_EQ(at(IDC_SLIDER, 1, 12), ColourSliderFill);
    EXPECT_EQ(at(IDC_ROLLER, 1, 3), RGB(28, 25, 25));
    EXPECT_EQ(at(IDC_EDIT, 40, 3), ColourField);

    EXPECT_TRUE(SaveWindowPicture(dialog.m_hWnd, "controls_showcase.bmp"));
    dialog.DestroyWindow();
    Pump();
}

}  // namespace
