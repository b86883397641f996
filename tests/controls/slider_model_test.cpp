// The slider's behaviour apart from its window: positioning, drags, ticks,
// keys, the wheel countdown and the painting of both looks, driven through a
// recording host.
#include <windows.h>

#include <climits>
#include <utility>
#include <vector>

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"
#include "controls/SliderModel.h"
#include "dib_fixture.h"
#include "gtest_wine.h"

namespace {

using Posted = std::vector<std::pair<int, int>>;  // (code, position)

class RecordingHost : public SliderHost {
public:
    void Notify(int code) override { posted.push_back({code, model->GetPos()}); }
    void RepaintNow() override {}
    void InvalidateAll() override {}
    void Capture() override { captured = true; }
    void ReleaseCapture() override
    {
        // Like the system: losing the capture reports it to the window.
        if (captured) {
            captured = false;
            model->OnCaptureChanged();
        }
    }
    void TakeFocus() override { focused = true; }
    void FocusParent() override { parentFocused = true; }
    int ClientWidth() override { return width; }
    BOOL IsShown() override { return TRUE; }
    int PageSize() override { return 20; }
    int LineSize() override { return 1; }
    void StartWheelTimer() override { timerRunning = true; }
    void KillWheelTimer() override { timerRunning = false; }

    SliderModel* model = nullptr;
    Posted posted;
    int width = 150;
    bool captured = false;
    bool focused = false;
    bool parentFocused = false;
    bool timerRunning = false;
};

class SliderModelTest : public ::testing::Test {
protected:
    SliderModelTest() { host.model = &model; }
    void Range(int minimum, int maximum, int pos)
    {
        model.SetRange(minimum, maximum, 0);
        model.SetPos(pos);
    }
    Posted Take() { return std::exchange(host.posted, {}); }

    RecordingHost host;
    SliderModel model{host};
};

TEST_F(SliderModelTest, PressPositionsTheThumbUnderThePointer)
{
    Range(0, 1000, 0);
    EXPECT_EQ(model.ThumbLeft(500, 150), 65);
    // x = 75 is the centre of the thumb of 500; the divisor counts 1001 values.
    model.OnLButtonDown(CPoint(75, 12));
    EXPECT_EQ(model.GetPos(), 497);
    EXPECT_TRUE(host.captured);
    EXPECT_TRUE(host.focused);
    model.OnMouseMove(CPoint(140, 12));
    model.OnMouseMove(CPoint(140, 30));  // no change: nothing posted
    model.OnMouseMove(CPoint(500, 12));  // beyond the end: the maximum
    model.OnLButtonUp(CPoint(500, 12));
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(Take(), (Posted{{5, 497}, {5, 994}, {5, 1000}, {8, 1000}}));
    model.OnLButtonDown(CPoint(-40, 12));
    model.OnLButtonUp(CPoint(-40, 12));
    EXPECT_EQ(Take(), (Posted{{5, 0}, {8, 0}}));
}

TEST_F(SliderModelTest, APressThatChangesNothingPostsNothingButARollerAlwaysEnds)
{
    Range(0, 1000, 497);
    model.OnLButtonDown(CPoint(75, 12));
    model.OnLButtonUp(CPoint(75, 12));
    EXPECT_EQ(Take(), Posted{});

    model.SetDragMode(TRUE, FALSE, 1.0f);
    model.OnLButtonDown(CPoint(75, 12));
    model.OnLButtonUp(CPoint(75, 12));
    EXPECT_EQ(Take(), (Posted{{8, 497}}));
}

TEST_F(SliderModelTest, RollerMovesByTheDistanceDraggedWherever)
{
    Range(0, 1000, 400);
    model.SetDragMode(TRUE, FALSE, 1.0f);
    model.OnLButtonDown(CPoint(10, 12));
    EXPECT_EQ(Take(), Posted{});
    // 1001 values over 151 pixels: 15 pixels move 99 units.
    model.OnMouseMove(CPoint(25, 40));
    model.OnMouseMove(CPoint(-5, 0));
    model.OnMouseMove(CPoint(-5000, 0));
    model.OnLButtonUp(CPoint(-5000, 0));
    EXPECT_EQ(Take(), (Posted{{5, 499}, {5, 301}, {5, 0}, {8, 0}}));
}

TEST_F(SliderModelTest, PressOnATickTakesItsValueAndEndsWithTheReleaseAndCapture)
{
    Range(40, 160, 60);
    model.AddTick(100, FALSE);
    CRect box = model.TickBox(100, 150);
    EXPECT_EQ(box, CRect(73, 0, 77, 6));
    model.OnLButtonDown(CPoint(75, 3));
    EXPECT_EQ(model.GetPos(), 100);
    EXPECT_EQ(Take(), (Posted{{5, 100}}));
    EXPECT_TRUE(host.captured);
    model.OnMouseMove(CPoint(120, 3));  // off the tick: nothing
    model.OnLButtonUp(CPoint(120, 3));
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(Take(), (Posted{{8, 100}}));
}

TEST_F(SliderModelTest, SlidingAlongTheTickRowPicksEachTickPassed)
{
    Range(0, 1000, 0);
    for (int t : {200, 500, 800})
        model.AddTick(t, FALSE);
    model.AddTick(2000, FALSE);  // out of range: never hit
    // A press in the row that misses every tick changes nothing...
    model.OnLButtonDown(CPoint(2, 2));
    EXPECT_EQ(Take(), Posted{});
    // ...but the held button then picks the ticks it slides over.
    model.OnMouseMove(CPoint(model.TickBox(500, 150).left + 1, 2));
    model.OnMouseMove(CPoint(model.TickBox(800, 150).left + 1, 2));
    model.OnMouseMove(CPoint(model.TickBox(800, 150).left + 2, 2));
    model.OnLButtonUp(CPoint(140, 2));
    EXPECT_EQ(Take(), (Posted{{5, 500}, {5, 800}, {8, 800}}));
    EXPECT_FALSE(host.captured);

    // Without a press the tick row only lights the tick under the pointer.
    model.OnMouseMove(CPoint(model.TickBox(200, 150).left + 1, 2));
    EXPECT_EQ(model.GetHoverTick(), 0);
    EXPECT_EQ(Take(), Posted{});
    // The same press with no ticks at all positions the thumb.
    SliderModel plain(host);
    host.model = &plain;
    plain.SetRange(0, 1000, 0);
    plain.SetPos(0);
    plain.OnLButtonDown(CPoint(75, 2));
    EXPECT_EQ(plain.GetPos(), 497);
    plain.OnLButtonUp(CPoint(75, 2));
    host.model = &model;
}

TEST_F(SliderModelTest, DraggingNearATickLightsIt)
{
    Range(0, 1000, 0);
    model.AddTick(500, FALSE);
    model.OnLButtonDown(CPoint(20, 12));
    // Within (maximum − minimum) / W = 6.7 of the tick it is highlighted.
    model.OnMouseMove(CPoint(75, 12));  // 497
    EXPECT_EQ(model.GetHoverTick(), 0);
    model.OnMouseMove(CPoint(110, 12));
    EXPECT_EQ(model.GetHoverTick(), -1);
    model.OnLButtonUp(CPoint(110, 12));
    EXPECT_EQ(model.GetHoverTick(), -1);
}

TEST_F(SliderModelTest, LosingTheCaptureEndsThePressOnce)
{
    Range(0, 1000, 0);
    model.OnLButtonDown(CPoint(75, 12));
    host.captured = false;
    model.OnCaptureChanged();
    model.OnCaptureChanged();
    EXPECT_EQ(Take(), (Posted{{5, 497}, {8, 497}}));
    // The next press starts afresh.
    model.OnLButtonDown(CPoint(20, 12));
    model.OnLButtonUp(CPoint(20, 12));
    EXPECT_EQ(Take().back().first, 8);
}

TEST_F(SliderModelTest, StepKeysWrapAroundTheRange)
{
    struct Case {
        int start;
        UINT key;
        int code;
        int expected;
    };
    const Case cases[] = {
        {5, VK_PRIOR, 2, 986}, {990, VK_NEXT, 3, 9},  {1000, VK_RIGHT, 1, 0},
        {0, VK_LEFT, 0, 1000}, {500, VK_UP, 0, 499}, {500, VK_DOWN, 1, 501},
    };
    for (const Case& c : cases) {
        Range(0, 1000, c.start);
        EXPECT_FALSE(model.OnKeyDown(c.key));
        EXPECT_FALSE(model.OnKeyUp(c.key));
        EXPECT_EQ(Take(), (Posted{{c.code, c.expected}, {8, c.expected}})) << "key " << c.key;
    }
    // End and Home do nothing and stay with the skin; other keys go on.
    Range(0, 1000, 500);
    EXPECT_FALSE(model.OnKeyDown(VK_END));
    EXPECT_FALSE(model.OnKeyDown(VK_HOME));
    EXPECT_FALSE(model.OnKeyUp(VK_HOME));
    EXPECT_TRUE(model.OnKeyDown(VK_TAB));
    EXPECT_TRUE(model.OnKeyUp('A'));
    EXPECT_EQ(model.GetPos(), 500);
    EXPECT_EQ(Take(), Posted{});
}

TEST_F(SliderModelTest, WheelStepsOneUnitAndEndsAfterElevenQuietTicks)
{
    Range(0, 1000, 1000);
    model.OnMouseWheel(-120, TRUE);  // down: +1, held at the maximum
    model.OnMouseWheel(240, TRUE);   // up: −1 whatever the delta
    model.OnMouseWheel(0, TRUE);     // nothing
    EXPECT_EQ(Take(), (Posted{{5, 1000}, {5, 999}}));
    EXPECT_TRUE(host.timerRunning);
    for (int tick = 1; tick <= 10; ++tick)
        model.OnWheelTimer();
    EXPECT_EQ(model.GetWheelTicks(), 10);
    EXPECT_EQ(Take(), Posted{});
    model.OnWheelTimer();
    EXPECT_EQ(Take(), (Posted{{8, 999}}));
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(model.GetWheelTicks(), 0);
    // Outside the window the wheel hands the focus to the parent.
    EXPECT_TRUE(model.OnMouseWheel(120, FALSE));
    EXPECT_TRUE(host.parentFocused);
    EXPECT_EQ(model.GetPos(), 999);
}

TEST_F(SliderModelTest, DegenerateRangesAndNarrowTracksNeverFault)
{
    struct Case {
        int minimum, maximum, width;
    };
    for (Case c : {Case{50, 50, 150}, Case{100, 0, 150}, Case{0, 1000, 10}, Case{0, 1000, 0},
                   Case{-5, -5, 19}, Case{0, 1000, -3}}) {
        host.width = c.width;
        Range(c.minimum, c.maximum, c.minimum);
        model.AddTick(c.minimum, FALSE);
        EXPECT_EQ(model.ThumbLeft(c.maximum, c.width), 0);
        model.OnLButtonDown(CPoint(60, 12));
        model.OnMouseMove(CPoint(90, 12));
        model.OnMouseMove(CPoint(90, 2));
        model.OnLButtonUp(CPoint(90, 12));
        model.OnKeyDown(VK_NEXT);
        model.OnKeyDown(VK_LEFT);
        model.OnMouseWheel(-120, TRUE);
        EXPECT_FALSE(host.captured);
        DibFixture dib(160, 24);
        model.Paint(&dib.dc, std::max(c.width, 0), 22);
        model.SetDragMode(TRUE, FALSE, 1.0f);
        model.OnLButtonDown(CPoint(0, 12));
        model.OnMouseMove(CPoint(400, 12));
        model.OnLButtonUp(CPoint(400, 12));
        model.Paint(&dib.dc, std::max(c.width, 0), 22);
        model.SetDragMode(FALSE, FALSE, 1.0f);
        Take();
    }
}

TEST_F(SliderModelTest, ExtremeRangesStayInsideTheRange)
{
    Range(INT_MIN + 1, INT_MAX - 1, 0);
    model.OnLButtonDown(CPoint(30000, 12));
    EXPECT_EQ(model.GetPos(), INT_MAX - 1);
    model.OnMouseMove(CPoint(-30000, 12));
    EXPECT_EQ(model.GetPos(), INT_MIN + 1);
    model.OnLButtonUp(CPoint(-30000, 12));
    model.SetDragMode(TRUE, FALSE, 1000.0f);
    model.OnLButtonDown(CPoint(0, 12));
    model.OnMouseMove(CPoint(30000, 12));
    EXPECT_EQ(model.GetPos(), INT_MAX - 1);
    model.OnLButtonUp(CPoint(30000, 12));
    model.OnKeyDown(VK_LEFT);
    EXPECT_EQ(model.GetPos(), INT_MAX - 2);
}

TEST_F(SliderModelTest, TrackLookPaintsTrackFillThumbAndTicks)
{
    Range(0, 1000, 500);
    model.AddTick(200, FALSE);
    DibFixture dib(150, 22);
    model.Paint(&dib.dc, 150, 22);
    // Track rows 10 to 14 right of the thumb.
    EXPECT_EQ(dib.At(140, 10), RGB(61, 66, 78));
    EXPECT_EQ(dib.At(140, 12), RGB(98, 105, 121));
    EXPECT_EQ(dib.At(140, 14), RGB(185, 188, 200));
    EXPECT_EQ(dib.At(140, 9), ColourPanel);
    // The filled part runs from 0 up to the thumb.
    EXPECT_EQ(dib.At(0, 12), ColourSliderFill);
    EXPECT_EQ(dib.At(64, 13), ColourSliderFill);
    // Thumb at x = 65: rounded corners, dark frame, gradient inside, grip.
    EXPECT_EQ(dib.At(65, 7), ColourPanel);
    EXPECT_EQ(dib.At(66, 7), RGB(28, 25, 25));
    EXPECT_EQ(dib.At(65, 12), RGB(28, 25, 25));
    EXPECT_EQ(dib.At(84, 12), RGB(28, 25, 25));
    EXPECT_EQ(dib.At(67, 10), RGB(211, 217, 223));
    EXPECT_EQ(dib.At(71, 12), RGB(99, 105, 124));
    EXPECT_EQ(dib.At(72, 15), RGB(184, 193, 202));
    EXPECT_EQ(dib.At(74, 12), RGB(99, 105, 124));
    // Tick box of 200 (x(200) = 26): blue inside a grey frame.
    EXPECT_EQ(dib.At(34, 0), RGB(119, 125, 144));
    EXPECT_EQ(dib.At(35, 2), RGB(96, 162, 243));
}

TEST_F(SliderModelTest, SymmetricRangeFillsBetweenThumbAndMiddle)
{
    Range(-1000, 1000, -500);  // x = 32
    DibFixture left(150, 22);
    model.Paint(&left.dc, 150, 22);
    EXPECT_EQ(left.At(60, 12), RGB(201, 129, 131));
    EXPECT_EQ(left.At(74, 12), RGB(201, 129, 131));
    EXPECT_EQ(left.At(75, 12), RGB(98, 105, 121));
    EXPECT_EQ(left.At(20, 12), RGB(98, 105, 121));

    model.SetPos(500);  // x = 98
    DibFixture right(150, 22);
    model.Paint(&right.dc, 150, 22);
    EXPECT_EQ(right.At(80, 12), ColourSliderFill);
    EXPECT_EQ(right.At(74, 12), RGB(98, 105, 121));
}

TEST_F(SliderModelTest, RollerRibsKeepTheirPhaseAfterADragUntilTheNextPress)
{
    Range(0, 1000, 500);
    model.SetDragMode(TRUE, FALSE, 1.0f);
    auto paint = [&] {
        DibFixture dib(150, 22);
        model.Paint(&dib.dc, 150, 22);
        std::vector<COLORREF> row;
        for (int x = 0; x < 150; ++x)
            row.push_back(dib.At(x, 10));
        return row;
    };
    const std::vector<COLORREF> resting = paint();
    model.OnLButtonDown(CPoint(40, 10));
    model.OnMouseMove(CPoint(37, 10));  // rolled by 3 degrees, value unchanged
    model.OnLButtonUp(CPoint(37, 10));
    EXPECT_EQ(model.GetPos(), 481);
    model.SetPos(500);
    const std::vector<COLORREF> rolled = paint();
    EXPECT_NE(rolled, resting);
    EXPECT_EQ(paint(), rolled);
    model.OnLButtonDown(CPoint(90, 10));  // a new press starts at phase 0
    EXPECT_EQ(paint(), resting);
    model.OnLButtonUp(CPoint(90, 10));
}

TEST_F(SliderModelTest, WheelCountdownShowsAsAGrowingBarOnTheThumb)
{
    Range(0, 1000, 500);
    model.OnMouseWheel(120, TRUE);  // 499, x = 65
    for (int i = 0; i < 5; ++i)
        model.OnWheelTimer();
    DibFixture dib(150, 22);
    model.Paint(&dib.dc, 150, 22);
    // The bar spans half of the 18 pixels from x = 66.
    EXPECT_EQ(dib.At(66, 9), RGB(224, 128, 128));
    EXPECT_EQ(dib.At(74, 9), RGB(224, 128, 128));
    EXPECT_NE(dib.At(76, 9), RGB(224, 128, 128));
    EXPECT_NE(dib.At(72, 15), RGB(184, 193, 202));  // no light grip lines
}

TEST_F(SliderModelTest, RollerLookPaintsBandRibsMarkAndOutline)
{
    Range(0, 1000, 500);
    model.SetDragMode(TRUE, FALSE, 1.0f);
    DibFixture dib(150, 22);
    model.Paint(&dib.dc, 150, 22);
    EXPECT_EQ(dib.At(40, 3), RGB(28, 25, 25));   // outline above the band
    EXPECT_EQ(dib.At(40, 17), RGB(28, 25, 25));  // and below it
    EXPECT_EQ(dib.At(40, 2), ColourPanel);
    EXPECT_EQ(dib.At(74, 10), RGB(255, 0, 0));   // position mark
    EXPECT_EQ(dib.At(81, 10), RGB(127, 127, 127)); // rib at 85°, brightest near the middle
    EXPECT_EQ(dib.At(1, 10), BlendColors(RGB(78, 85, 101), RGB(185, 188, 200), 1.0f - 1.0f / 75));
}

}  // namespace
