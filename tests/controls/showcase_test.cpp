// One skinned dialog holding one of each control, in typical states, taken
// from the virtual display and saved as controls_showcase.bmp beside the test
// program for a look at the whole skin; the pixels of each control's
// characteristic colour are checked on the display itself.
#include <windows.h>

#include <algorithm>
#include <iterator>


#include "controls/ColourScheme.h"
#include "controls/SkinButton.h"
#include "controls/SkinEdit.h"
#include "controls/SkinMessageBox.h"
#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "screen_shot.h"
#include "tests/controls/window_fixture.h"

namespace {

TEST(Showcase, OneOfEachControlPaintsInTheSkin)
{
    TestDialog dialog;
    // Every later step works on the dialog's controls, so the test stops at once if the dialog
    // cannot be created and shown.
    ASSERT_TRUE(dialog.CreateShown());
    dialog.CheckDlgButton(IDC_CHECK, BST_CHECKED);
    dialog.CheckDlgButton(IDC_RADIO2, BST_CHECKED);
    dialog.CheckDlgButton(IDC_BAR_CHECK, BST_CHECKED);
    dialog.SetDlgItemText(IDC_EDIT, "1920");
    dialog.SetDlgItemText(IDC_PLAIN_EDIT, "без рамки");
    for (const char* item : {"*.jpg", "*.png", "*.tif"})
        dialog.m_combo.AddString(item);
    dialog.m_combo.SetCurSel(0);
    // The slider is given the range 0 to 1000 at position 600, with a tick at 500, so the track,
    // its fill, the thumb and a tick box all appear.
    dialog.SetSliderRange(IDC_SLIDER, 0, 1000, 600, 0);
    dialog.AddSliderTick(IDC_SLIDER, 500, FALSE);
    dialog.SetSliderRange(IDC_ROLLER, 0, 1000, 300, 0);
    // This turns IDC_ROLLER into a roller, whose band has a dark outline; the entry for IDC_ROLLER
    // at (1, 3) looks for that outline colour.
    dialog.SetSliderDragMode(IDC_ROLLER, TRUE, FALSE, 1.0f);
    // The OK button is marked highlighted so that its lighter face colour can be checked next to
    // the plain Apply button.
    dynamic_cast<CSkinButton*>(dialog.FindControl(IDOK))->m_highlight = TRUE;
    // Every control is repainted at once, so the states set above reach the window before its
    // picture is taken.
    dialog.RedrawWindow(nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    // Each entry gives a control, an offset from that control's top-left corner, and the colour
    // expected at that pixel.
    const struct {
        int id, x, y;
        COLORREF colour;
    } expected[] = {
        {IDC_LABEL, 1, 1, ColourAccent},
        {IDC_CHECK, 0, 2, ColourButtonOutline},
        {IDC_CHECK, 3, 6, ColourButtonOutline},  // tick
        {IDC_APPLY, 1, 10, RGB(159, 163, 176)},
        {IDOK, 1, 10, RGB(140, 188, 230)},  // highlighted
        {IDC_PLUS, 2, 2, RGB(76, 142, 223)},
        {IDC_SLIDER, 1, 12, ColourSliderFill},
        {IDC_ROLLER, 1, 3, RGB(28, 25, 25)},
        {IDC_EDIT, 40, 3, ColourField},
    };
    // Offsets become screen positions through the control's window rectangle. For example, a
    // control with its top-left corner at (300, 200) and an offset of (1, 10) gives the pixel
    // (301, 210).
    auto at = [&](const ScreenShot& shot, int id, int x, int y) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, id), &r);
        return shot.At(r.left + x, r.top + y);
    };
    // Wine hands the window's picture to the display a moment later.
    CRect area;
    dialog.GetWindowRect(&area);
    // The picture is taken once every expected pixel matches. The checks below then report each
    // pixel that differs on its own.
    const ScreenShot shot = ScreenShotWhen(area, [&](const ScreenShot& s) {
        return std::all_of(std::begin(expected), std::end(expected),
                           [&](const auto& e) { return at(s, e.id, e.x, e.y) == e.colour; });
    });
    // The picture is saved before the checks, so it is there even when a check fails.
    shot.Save("controls_showcase.bmp");
    for (const auto& e : expected)
        EXPECT_EQ(at(shot, e.id, e.x, e.y), e.colour) << "control " << e.id << " at " << e.x << ", " << e.y;

    dialog.DestroyWindow();
    // Pumping lets the destruction messages be handled before the next test starts.
    Pump();
}

TEST(Showcase, MessageBoxLaysOutTitleBodyAndBarButtons)
{
    CWinApp app("Veltrane");
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP | WS_VISIBLE, 1000, 300, 200, 100,
                  nullptr, nullptr);
    // The box has an empty caption. MB_YESNOCANCEL gives it Yes, No and Cancel buttons, the Yes
    // button being the one checked below.
    CSkinMessageBox box(&host, "Сохранить изменения?\nФото будет экспортировано в выбранный файл.",
                        "", MB_YESNOCANCEL, 0);
    RunModal(box, [](HWND shown) {
        Pump();
        CRect area, yes;
        GetWindowRect(shown, &area);
        GetWindowRect(GetDlgItem(shown, IDYES), &yes);
        // Both the Yes button's corner and the row 37 pixels above the bottom must show the
        // surround before the picture counts.
        const ScreenShot shot = ScreenShotWhen(area, [&](const ScreenShot& s) {
            return s.At(yes.left + 1, yes.top + 1) == ColourSurround &&
                   s.At(area.left + 20, area.bottom - 37) == ColourSurround;
        });
        shot.Save("message_box_showcase.bmp");
        // The buttons sit on the bottom bar, below the panel.
        EXPECT_EQ(shot.At(yes.left + 1, yes.top + 1), ColourSurround);
        // One row black at bottom−39 and the surround at bottom−37 place the panel's lower edge
        // above the button bar.
        EXPECT_EQ(shot.At(area.left + 20, area.bottom - 39), RGB(0, 0, 0));  // panel's lower edge
        EXPECT_EQ(shot.At(area.left + 20, area.bottom - 37), ColourSurround);
        // Clicking Cancel closes the box, which lets RunModal return.
        PostMessageA(GetDlgItem(shown, IDCANCEL), BM_CLICK, 0, 0);
    });
    host.DestroyWindow();
    Pump();
}

}  // namespace
