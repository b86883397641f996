// The shell's small windows under Wine: the progress strip's placement and
// colours, the splash window's life, the name dialog, and one of each of
// the program's own windows in a skinned dialog, saved as a picture.
#include <windows.h>

#include <algorithm>
#include <iterator>

#include "Dib32.h"
#include "AboutDlg.h"
#include "NameDlg.h"
#include "NavigatorWnd.h"
#include "ProgressStrip.h"
#include "SplashWindow.h"
#include "controls/ColourScheme.h"
#include "controls/HistogramCounter.h"
#include "controls/HistogramCtrl.h"
#include "controls/ItemList.h"
#include "controls/SkinDialog.h"
#include "controls/SkinScrollBar.h"
#include "dib_fixture.h"
#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "screen_shot.h"
#include "res/resource.h"
#include "tests/app/small_windows_ids.h"
#include "tests/controls/window_fixture.h"
#include "user_input.h"

namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP | WS_VISIBLE, 1000,
                                  300, 300, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        host.DestroyWindow();
        Pump();
    }
    CRect ChildRect(CWnd& child)
    {
        CRect r;
        child.GetWindowRect(&r);
        host.ScreenToClient(&r);
        return r;
    }

    CWnd host;
};

using ProgressStripTest = HostTest;

TEST_F(ProgressStripTest, PlacedAlongTheBottomAndFilledByTheFraction)
{
    CProgressStrip strip;
    ASSERT_TRUE(strip.Create(CRect(10, 20, 110, 70), &host));
    // Create was given a 100 by 50 rectangle, and the strip sits in its bottom 6 pixels, inset 3
    // on each side: 10 + 3 = 13, 110 - 3 = 107, 70 - 6 = 64.
    EXPECT_EQ(ChildRect(strip), CRect(13, 64, 107, 70));  // 94 wide, 6 high
    EXPECT_FALSE(strip.IsWindowVisible());
    strip.Show(SW_SHOW);
    EXPECT_TRUE(strip.IsWindowVisible());

    // Each filled width is the 94-pixel width scaled by the percentage: 94 * 50 / 100 = 47 and 94
    // * 100 / 100 = 94.
    struct Case {
        int percent, filled;
    } const cases[] = {{0, 0}, {50, 47}, {100, 94}};
    for (const Case& c : cases) {
        strip.SetProgress(c.percent);
        EXPECT_EQ(strip.FilledWidth(), c.filled) << c.percent;
        DibFixture dib(94, 6);
        strip.Paint(&dib.dc);
        // Both corners keep the frame colour at every fraction, including 0 %.
        EXPECT_EQ(dib.At(0, 0), RGB(61, 66, 78));
        EXPECT_EQ(dib.At(93, 5), RGB(61, 66, 78));
        // At 100 % the fill covers the right edge's ring as well.
        EXPECT_EQ(dib.At(93, 2), c.filled == 94 ? ColourSliderFill : RGB(61, 66, 78));
        if (c.filled) {
            EXPECT_EQ(dib.At(1, 2), ColourSliderFill) << c.percent;
            // The last column of a 94-wide picture is 93, so a full strip is probed there and not
            // at 94.
            EXPECT_EQ(dib.At(std::min(c.filled, 93), 2), ColourSliderFill) << c.percent;
        }
        // The column just past the fill must show the track colour; this is skipped from 92 up,
        // because there the next column would reach the right edge's ring at 93 or beyond.
        if (c.filled < 92)
            EXPECT_EQ(dib.At(c.filled + 1, 2), RGB(90, 105, 121)) << c.percent;
    }
    // The engine writes the fraction itself.
    *strip.GetFractionTarget() = 0.3;
    // 0.3 * 94 = 28.2, truncated to 28.
    EXPECT_EQ(strip.FilledWidth(), 28);

    // Move with the same rectangle as Create insets by only 1 on each side, so the strip is 98
    // wide: 11 to 109.
    strip.Move(CRect(10, 20, 110, 70));
    EXPECT_EQ(ChildRect(strip), CRect(11, 64, 109, 70));  // 98 wide
    strip.SetProgress(50);
    // 98 * 50 / 100 = 49.
    EXPECT_EQ(strip.FilledWidth(), 49);
    strip.DestroyWindow();
}

using SplashTest = HostTest;

TEST_F(SplashTest, ShownOverTheOwnerForAboutASecondAndAHalf)
{
    CSplashWindow::ShowSplash(&host);
    // ShowSplash creates nothing while the splash is disabled.
    EXPECT_EQ(CSplashWindow::GetShown(), nullptr);  // off until enabled

    CSplashWindow::EnableSplash(TRUE);
    // The time is taken just before the visible show, so the 1.25 s below is measured from then.
    const DWORD shownAt = GetTickCount();
    CSplashWindow::ShowSplash(&host);
    CSplashWindow* splash = CSplashWindow::GetShown();
    ASSERT_NE(splash, nullptr);
    // A second call while a splash exists keeps the same window.
    CSplashWindow::ShowSplash(&host);  // one at a time
    EXPECT_EQ(CSplashWindow::GetShown(), splash);
    const HWND window = splash->m_hWnd;
    CRect r, owner;
    ::GetWindowRect(window, &r);
    host.GetWindowRect(&owner);
    EXPECT_EQ(r.Size(), CSize(519, 352));
    EXPECT_TRUE(::IsWindowVisible(window));
    // Centred over the owner, as far as the screen allows.
    EXPECT_EQ(r.CenterPoint().y, owner.CenterPoint().y);
    // The outermost corner pixels are black, while a point 100 pixels inside is not.
    EXPECT_EQ(WindowPixel(window, r.left, r.top), RGB(0, 0, 0));
    EXPECT_EQ(WindowPixel(window, r.right - 1, r.bottom - 1), RGB(0, 0, 0));
    EXPECT_NE(WindowPixel(window, r.left + 100, r.top + 100), RGB(0, 0, 0));

    // Still there 1.25 s after it was shown (its timer runs only while
    // messages are dispatched: however late this thread gets here).
    const DWORD spent = GetTickCount() - shownAt;
    // Only the remainder up to 1.25 s is pumped; a thread that arrives later pumps nothing here.
    if (spent < 1250)
        PumpWindow(nullptr, 1250 - spent);
    EXPECT_TRUE(::IsWindow(window));
    // Then messages are dispatched until the splash destroys itself.
    vt_test::DispatchUntil([&] { return !::IsWindow(window); });
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(CSplashWindow::GetShown(), nullptr);
    // EnableSplash is a class-level call, so the enabled state outlives this test unless it is
    // turned off again.
    CSplashWindow::EnableSplash(FALSE);
}

TEST(NameDialog, TitleFromTheTemplateOrTheCallerAndTheNameBackOnOk)
{
    CNameDlg dialog;
    dialog.m_name = "Вечер";
    CString title, shown;
    // The callback gets the modal dialog's handle; the posted BM_CLICK is only handled by the
    // modal loop after the callback returns.
    INT_PTR result = RunModal(dialog, [&](HWND h) {
        char text[64];
        GetWindowTextA(h, text, sizeof text);
        title = text;
        GetDlgItemTextA(h, IDC_NAME_EDIT, text, sizeof text);
        shown = text;
        SetDlgItemTextA(h, IDC_NAME_EDIT, "Закат");
        PostMessageA(GetDlgItem(h, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDOK);
    // With no m_caption set, the title comes from the dialog template.
    EXPECT_EQ(title, "Ввод имени");
    EXPECT_EQ(shown, "Вечер");
    // OK copies the edit's text back into m_name.
    EXPECT_EQ(dialog.m_name, "Закат");

    CNameDlg named;
    named.m_caption = "Новый пресет";
    named.m_name = "Вечер";
    result = RunModal(named, [&](HWND h) {
        char text[64];
        GetWindowTextA(h, text, sizeof text);
        title = text;
        SetDlgItemTextA(h, IDC_NAME_EDIT, "Закат");
        PostMessageA(GetDlgItem(h, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(title, "Новый пресет");
    // Cancel leaves m_name as it was, although the edit was changed.
    EXPECT_EQ(named.m_name, "Вечер");
}

TEST(NameDialog, TakesATypedNameIntact)
{
    // Typed on the keyboard as a Cyrillic layout gives it, with a character
    // of three UTF-8 bytes.
    const char* typed = "Мой пресет €";
    CNameDlg dialog;
    dialog.m_name = "Вечер";
    // The typing is armed with the edit's id, the text and the button to press before DoModal
    // enters its loop, and it is stopped once the loop has ended.
    vt_test::DialogTyping::Start(IDC_NAME_EDIT, typed, IDOK);
    INT_PTR result = dialog.DoModal();
    vt_test::DialogTyping::Stop();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_name, typed);
}

using ModalPlacementTest = HostTest;

TEST_F(ModalPlacementTest, TheNameAndAboutDialogsOpenCentredOverTheirOwner)
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // The owner is 800 by 600, with its centre at (700, 500).
    CRect owner(300, 200, 1100, 800);
    host.MoveWindow(&owner);
    CNameDlg name(&host);
    CAboutDlg about(&host);
    CDialog* dialogs[] = {&name, &about};
    for (CDialog* dialog : dialogs) {
        CRect shown;
        RunModal(*dialog, [&](HWND h) {
            GetWindowRect(h, &shown);
            PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
        });
        // A tolerance of one pixel allows for rounding when halving odd sizes; m_nIDHelp labels
        // which dialog failed.
        EXPECT_NEAR(shown.CenterPoint().x, owner.CenterPoint().x, 1) << dialog->m_nIDHelp;
        EXPECT_NEAR(shown.CenterPoint().y, owner.CenterPoint().y, 1) << dialog->m_nIDHelp;
        CRect inside;
        IntersectRect(&inside, &shown, &area);
        // The intersection equals the dialog's rectangle only if the dialog lies wholly inside the
        // work area.
        EXPECT_EQ(inside, shown) << dialog->m_nIDHelp;
    }
}

// A skinned dialog holding one of each window over its placeholders.
class ShowcaseDialog : public CSkinDialog {
public:
    ShowcaseDialog() : CSkinDialog(IDD_SHOWCASE, nullptr) {}

    BOOL OnInitDialog() override
    {
        CSkinDialog::OnInitDialog();
        histogram.Create(Place(IDC_HISTOGRAM_PLACE), this);
        std::vector<BYTE> bits(size_t(photo.GetWidth()) * photo.GetHeight() * 4);
        histogram.SetHistogram(counter.Red(), counter.Green(), counter.Blue(), 255);
        // The histogram is counted over the photo's 4-byte pixels, which the test fills before
        // Create.
        counter.Count(photo.GetBits(), photo.GetWidth(), photo.GetHeight(), 4);
        histogram.SetHistogram(counter.Red(), counter.Green(), counter.Blue(), 255);

        // The navigator is created over the placeholder itself rather than over a rectangle from
        // Place.
        navigator.CreateOver(this, GetDlgItem(IDC_NAVIGATOR_PLACE));
        navigator.SetImage(&photo);
        navigator.SetVisibleRect(nullptr, 0.2, 0.3, 0.6, 0.8);

        list.CreateInPlaceOf(this, GetDlgItem(IDC_LIST_PLACE), 0);
        const char* names[] = {"Закат.jpg", "Горы.tif", "Озеро.png", "Лес.bmp", "Поле.jpg"};
        for (int i = 0; i < 5; ++i)
            list.AddItem(names[i], CString("C:\\") + names[i], DWORD(i + 1));
        // Index 1 selects the second item.
        list.SelectIndex(1);

        strip.Create(Place(IDC_STRIP_PLACE), this);
        strip.Show(SW_SHOW);
        strip.SetProgress(60);

        vertical.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, Place(IDC_VBAR_PLACE), this, 1);
        horizontal.Create(WS_CHILD | WS_VISIBLE, Place(IDC_HBAR_PLACE), this, 2);
        // The fields in order are cbSize, fMask, nMin -100, nMax 100, nPage 40 and nPos 30; the
        // horizontal bar reuses them with the position moved to -60.
        SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, -100, 100, 40, 30};
        vertical.SetScrollInfo(&info, TRUE);
        info.nPos = -60;
        horizontal.SetScrollInfo(&info, TRUE);
        return TRUE;
    }

    // Returns a placeholder's rectangle in dialog client coordinates and hides the placeholder, so
    // the real window created there is not covered by it.
    CRect Place(int id)
    {
        CRect r;
        GetDlgItem(id)->GetWindowRect(&r);
        ScreenToClient(&r);
        GetDlgItem(id)->ShowWindow(SW_HIDE);
        return r;
    }

    // Must be filled before Create, because OnInitDialog counts it and hands it to the navigator.
    CDib32 photo;
    CHistogramCounter counter;
    CHistogramCtrl histogram;
    CNavigatorWnd navigator;
    CItemList list;
    CProgressStrip strip;
    CSkinScrollBar vertical;
    CSkinScrollBar horizontal;
};

TEST(Showcase, OneOfEachSmallWindowInASkinnedDialog)
{
    ShowcaseDialog dialog;
    // A photo of soft colour bands.
    dialog.photo.Create(240, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) {
            BYTE* p = dialog.photo.GetBits() + (y * 240 + x) * 4;
            // Bytes 0, 1 and 2 of each pixel run from 60 to 219, 40 to 159 and 200 down to 81, all
            // within a BYTE; byte 3 is left as it is.
            p[0] = BYTE(60 + y), p[1] = BYTE(40 + x / 2), p[2] = BYTE(200 - x / 2);
        }
    // The dialog is modeless, so the test keeps control and destroys it itself.
    ASSERT_TRUE(dialog.Create(IDD_SHOWCASE, nullptr));
    dialog.SetWindowPos(nullptr, 900, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    // This forces every child to paint now, before the screen is read.
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    // Each entry is an offset inside one child's window rectangle and the colour expected there.
    const struct {
        CWnd& window;
        int x, y;
        COLORREF colour;
    } expected[] = {
        {dialog.histogram, 0, 0, RGB(0, 0, 0)},
        {dialog.list, 0, 0, RGB(64, 64, 64)},
        {dialog.strip, 0, 0, RGB(61, 66, 78)},
        {dialog.strip, 2, 2, ColourSliderFill},
        {dialog.vertical, 0, 0, ColourControlFrame},
        {dialog.horizontal, 0, 0, ColourControlFrame},
        {dialog.navigator, 0, 0, RGB(16, 16, 16)},
    };
    // Turns a child-relative offset into a screen point by way of the child's window rectangle.
    auto at = [](const ScreenShot& shot, CWnd& w, int x, int y) {
        CRect r;
        w.GetWindowRect(&r);
        return shot.At(r.left + x, r.top + y);
    };
    // Wine hands the window's picture to the display a moment later.
    CRect area;
    dialog.GetWindowRect(&area);
    // The shot covers the dialog's screen area, and the predicate holds only when every expected
    // pixel matches.
    const ScreenShot shot = ScreenShotWhen(area, [&](const ScreenShot& s) {
        return std::all_of(std::begin(expected), std::end(expected),
                           [&](const auto& e) { return at(s, e.window, e.x, e.y) == e.colour; });
    });
    // The picture is saved whether or not the colours matched.
    shot.Save("small_windows_showcase.bmp");
    // The checks run again so that each mismatched pixel is reported on its own.
    for (const auto& e : expected)
        EXPECT_EQ(at(shot, e.window, e.x, e.y), e.colour) << "at " << e.x << ", " << e.y;
    dialog.DestroyWindow();
    Pump();
}

}  // namespace
