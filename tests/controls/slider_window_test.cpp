// The skinned slider on a real trackbar of a skinned dialog under Wine:
// presses, drags, tick presses, keys and wheel steps sent to the window, and
// the WM_HSCROLL codes and positions read from the parent's queue; no
// WM_HSCROLL may reach the parent's procedure directly (sent).
#include <windows.h>

#include <cmath>
#include <vector>

#include "controls/ColourScheme.h"
#include "controls/SkinSlider.h"
#include "gtest_wine.h"
#include "tests/controls/window_fixture.h"

namespace {

class SliderWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.CreateShown());
        slider = dynamic_cast<CSkinSlider*>(dialog.FindControl(IDC_SLIDER));
        ASSERT_NE(slider, nullptr);
        CRect r;
        slider->GetClientRect(&r);
        width = r.Width();
        dialog.SetSliderRange(IDC_SLIDER, 0, 1000, 0, 0);
        TakeHScrolls(dialog.m_hWnd);
    }
    void TearDown() override
    {
        // The slider posts; nothing reaches the dialog's procedure before
        // the queue is dispatched (the hidden trackbar sends nothing).
        EXPECT_TRUE(dialog.m_hscrolls.empty()) << dialog.m_hscrolls.size() << " WM_HSCROLL sent, the first code "
                                               << dialog.m_hscrolls[0].code;
        dialog.DestroyWindow();
        Pump();
    }
    // The value a press at x gives, by the slider's positioning rule.
    int ValueAt(int x, int minimum, int maximum)
    {
        double per = double(width - 19) / double(maximum + 1 - minimum);
        int v = int(std::trunc((x - 10) / per + minimum)) + 1;
        return std::min(std::max(v, minimum), maximum);
    }
    int ThumbLeft(int v, int minimum, int maximum)
    {
        return int(double(width - 19) / double(maximum - minimum) * double(v - minimum));
    }
    void Mouse(UINT message, int x, int y) { slider->SendMessage(message, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Key(UINT key)
    {
        slider->SendMessage(WM_KEYDOWN, key, 1);
        slider->SendMessage(WM_KEYUP, key, 0xC0000001);
    }
    std::vector<Posted> Codes() { return TakeHScrolls(dialog.m_hWnd); }
    Posted P(UINT code, int pos) { return {code, UINT(WORD(pos)), slider->m_hWnd}; }

    TestDialog dialog;
    CSkinSlider* slider = nullptr;
    int width = 0;
};

TEST_F(SliderWindowTest, DragPostsTrackCodesAndEndsWithEndTrack)
{
    Mouse(WM_LBUTTONDOWN, 60, 12);
    EXPECT_EQ(::GetCapture(), slider->m_hWnd);
    EXPECT_EQ(::GetFocus(), slider->m_hWnd);
    Mouse(WM_MOUSEMOVE, 120, 12);
    Mouse(WM_MOUSEMOVE, 120, 40);  // the vertical position plays no part
    Mouse(WM_LBUTTONUP, width + 50, 12);
    EXPECT_EQ(::GetCapture(), nullptr);
    const int a = ValueAt(60, 0, 1000), b = ValueAt(120, 0, 1000);
    EXPECT_EQ(Codes(), (std::vector<Posted>{P(5, a), P(5, b), P(5, 1000), P(8, 1000)}));
    EXPECT_EQ(slider->GetPos(), 1000);
    EXPECT_EQ(dialog.GetSliderPos(IDC_SLIDER), 1000);

    // A press that changes nothing posts nothing.
    const int x = ThumbLeft(1000, 0, 1000) + 10;
    dialog.SetSliderPos(IDC_SLIDER, ValueAt(x, 0, 1000));
    Mouse(WM_LBUTTONDOWN, x, 12);
    Mouse(WM_LBUTTONUP, x, 12);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(SliderWindowTest, PressOnATickSetsItsValueAndReleasesTheCaptureWithEndTrack)
{
    dialog.SetSliderRange(IDC_SLIDER, 40, 160, 60, 0);
    dialog.AddSliderTick(IDC_SLIDER, 100, FALSE);
    const int tickX = ThumbLeft(100, 40, 160) + 10;
    Mouse(WM_LBUTTONDOWN, tickX, 3);
    EXPECT_EQ(slider->GetPos(), 100);
    EXPECT_EQ(Codes(), (std::vector<Posted>{P(5, 100)}));
    EXPECT_EQ(::GetCapture(), slider->m_hWnd);
    Mouse(WM_LBUTTONUP, tickX, 3);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(Codes(), (std::vector<Posted>{P(8, 100)}));
    // The system trackbar under the skin never saw the press.
    EXPECT_EQ(slider->SendMessage(TBM_GETPOS), 0);
}

TEST_F(SliderWindowTest, LosingTheCaptureEndsTheDrag)
{
    Mouse(WM_LBUTTONDOWN, 80, 12);
    ::SetCapture(dialog.m_hWnd);
    ::ReleaseCapture();
    const int v = ValueAt(80, 0, 1000);
    EXPECT_EQ(Codes(), (std::vector<Posted>{P(5, v), P(8, v)}));
    Mouse(WM_LBUTTONUP, 80, 12);  // a late release changes nothing
    EXPECT_TRUE(Codes().empty());
}

TEST_F(SliderWindowTest, StepKeysWrapAndEndOnRelease)
{
    dialog.SetSliderPos(IDC_SLIDER, 5);
    Key(VK_PRIOR);
    dialog.SetSliderPos(IDC_SLIDER, 1000);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_LEFT);
    Key(VK_NEXT);
    EXPECT_EQ(Codes(), (std::vector<Posted>{P(2, 986), P(8, 986), P(1, 0), P(8, 0), P(1, 1),
                                            P(8, 1), P(0, 0), P(8, 0), P(3, 20), P(8, 20)}));
    // End and Home stay with the skin: neither the skin nor the trackbar moves.
    Key(VK_END);
    Key(VK_HOME);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(slider->GetPos(), 20);
    EXPECT_EQ(slider->SendMessage(TBM_GETPOS), 0);
}

TEST_F(SliderWindowTest, ArrowKeysReachTheSliderInsideTheDialog)
{
    // The dialog's navigation leaves the arrows to the trackbar's answer to
    // WM_GETDLGCODE, so they step the slider instead of moving the focus.
    slider->SetFocus();
    dialog.SetSliderPos(IDC_SLIDER, 10);
    PressKey(slider->m_hWnd, VK_RIGHT);
    EXPECT_EQ(::GetFocus(), slider->m_hWnd);
    EXPECT_EQ(slider->GetPos(), 11);
    EXPECT_EQ(Codes(), (std::vector<Posted>{P(1, 11)}));
}

TEST_F(SliderWindowTest, NegativePositionsArriveAsTheirLow16Bits)
{
    dialog.SetSliderRange(IDC_SLIDER, -1000, 1000, -2, 0);
    Key(VK_RIGHT);
    std::vector<Posted> codes = Codes();
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].pos, 0xFFFFu);
    dialog.SetSliderPos(IDC_SLIDER, -1000);
    Key(VK_UP);  // wraps to the maximum
    EXPECT_EQ(slider->GetPos(), 1000);
    dialog.SetSliderPos(IDC_SLIDER, -1000);
    Key(VK_DOWN);
    EXPECT_EQ(Codes().back().pos, 0xFC19u);
}

TEST_F(SliderWindowTest, WheelStepsOneUnitAndEndsAfterTheCountdown)
{
    dialog.SetSliderPos(IDC_SLIDER, 1000);
    CRect r;
    slider->GetWindowRect(&r);
    const LPARAM inside = MAKELPARAM(r.left + 5, r.top + 5);
    slider->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), inside);
    slider->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), inside);
    EXPECT_EQ(Codes(), (std::vector<Posted>{P(5, 1000), P(5, 999)}));
    PumpWindow(slider->m_hWnd, 500);
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return HasPosted(dialog.m_hWnd, WM_HSCROLL); }, vt_test::kPatience, slider->m_hWnd));
    EXPECT_EQ(Codes(), (std::vector<Posted>{P(8, 999)}));

    // Outside the slider the wheel steps nothing (it hands the focus to
    // the dialog, which gives it to its remembered control).
    slider->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(r.right + 40, r.top));
    EXPECT_EQ(slider->GetPos(), 999);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(SliderWindowTest, RollerEndsEveryPressAndMovesByTheDistance)
{
    auto* roller = dynamic_cast<CSkinSlider*>(dialog.FindControl(IDC_ROLLER));
    ASSERT_NE(roller, nullptr);
    dialog.SetSliderRange(IDC_ROLLER, 0, 1000, 500, 0);
    dialog.SetSliderDragMode(IDC_ROLLER, TRUE, FALSE, 1.0f);
    roller->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 8));
    roller->SendMessage(WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(100, 8));
    std::vector<Posted> codes = TakeHScrolls(dialog.m_hWnd);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].code, 8u);
    EXPECT_EQ(codes[0].pos, 500u);

    roller->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 8));
    roller->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 30));
    roller->SendMessage(WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(10, 30));
    CRect r;
    roller->GetClientRect(&r);
    const int expected = 500 + int(1001.0 / (r.Width() + 1) * -90);
    EXPECT_EQ(roller->GetPos(), expected);
    codes = TakeHScrolls(dialog.m_hWnd);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].code, 5u);
    EXPECT_EQ(codes[1].code, 8u);
}

TEST_F(SliderWindowTest, PaintsOnScreenAndSurvivesDegenerateRanges)
{
    dialog.SetSliderRange(IDC_SLIDER, 0, 1000, 0, 0);
    slider->UpdateWindow();
    CRect r;
    slider->GetWindowRect(&r);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.right - 2, r.top + 10), RGB(61, 66, 78));
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.right - 2, r.top + 12), RGB(98, 105, 121));
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.left + 1, r.top + 7), RGB(28, 25, 25));  // thumb at 0

    // A range without extent, a reversed one, and a track narrower than
    // the thumb: the slider paints and reacts without faulting.
    for (int maximum : {5, 0}) {
        dialog.SetSliderRange(IDC_SLIDER, 5, maximum, 5, 0);
        Mouse(WM_LBUTTONDOWN, 40, 12);
        Mouse(WM_MOUSEMOVE, 90, 12);
        Mouse(WM_LBUTTONUP, 90, 12);
        Key(VK_NEXT);
        slider->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(r.left + 5, r.top + 5));
        slider->UpdateWindow();
    }
    slider->SetWindowPos(nullptr, 0, 0, 12, 16, SWP_NOMOVE | SWP_NOZORDER);
    dialog.SetSliderRange(IDC_SLIDER, 0, 1000, 500, 0);
    Mouse(WM_LBUTTONDOWN, 6, 12);
    Mouse(WM_MOUSEMOVE, 11, 12);
    Mouse(WM_LBUTTONUP, 11, 12);
    slider->UpdateWindow();
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace
