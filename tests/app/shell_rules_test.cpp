// The shell's pure rules as tables: where the main window opens, the wheel
// throttle, the slider mapping both ways, the toolbar's colour remap and
// the path and command-line text rules.
#include <windows.h>

#include <commctrl.h>

#include <climits>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "AdjustSliders.h"
#include "CommandIcons.h"
#include "FramePlacement.h"
#include "WheelThrottle.h"
#include "gtest_wine.h"
#include "res/resource.h"

namespace {

// A 1600 x 1000 screen whose work area leaves 40 pixels at the top.
const ScreenMetrics kScreen = {{0, 40, 1600, 1000}, 1600, 1000, 32, 32};

StoredPlacement Stored(int status, int top, int left, int bottom, int right)
{
    StoredPlacement s;
    s.status = status;
    s.top = top;
    s.left = left;
    s.bottom = bottom;
    s.right = right;
    return s;
}

TEST(FramePlacementRule, MissingOrUnreachablePlacementsOpenMaximised)
{
    const struct {
        const char* what;
        StoredPlacement stored;
    } cases[] = {
        {"nothing stored", StoredPlacement()},
        {"status missing alone", Stored(-1, 10, 20, 500, 800)},
        {"top missing", Stored(SW_SHOWNORMAL, -10, 20, 500, 800)},
        {"right missing", Stored(SW_SHOWNORMAL, 10, 20, 500, -10)},
        {"hidden window", Stored(SW_HIDE, 10, 20, 500, 800)},
        {"show command beyond the known ones", Stored(11, 10, 20, 500, 800)},
        {"far above and left of the work area", Stored(SW_SHOWNORMAL, -3000, -3000, -2500, -2000)},
        {"left of the work area", Stored(SW_SHOWNORMAL, 10, -2000, 510, -1000)},
        {"above the work area", Stored(SW_SHOWNORMAL, -900, 10, -100, 410)},
        {"empty rectangle", Stored(SW_SHOWNORMAL, 100, 100, 100, 600)},
        // Edges whose differences and sums wrap around in 32 bits.
        {"edges at the ends of the range", Stored(SW_SHOWNORMAL, int(0x80000001), int(0x80000001), 0x7ffffff0, 0x7ffffff0)},
        {"sums that wrap on both axes", Stored(SW_SHOWNORMAL, int(0x80000001), int(0x80000001), 0x7fffffc0, 0x7ffffff0)},
        {"left at the end of the range", Stored(SW_SHOWNORMAL, 10, INT_MIN + 1, 510, 800)},
        {"right at the end of the range", Stored(SW_SHOWNORMAL, 10, 20, 510, INT_MAX)},
        {"turned-round rectangle", Stored(SW_SHOWNORMAL, 510, 820, 10, 20)},
        // Too small to be a frame: the system would make it a sliver.
        {"one pixel", Stored(SW_SHOWNORMAL, 100, 100, 101, 101)},
        {"a caption's height", Stored(SW_SHOWNORMAL, 100, 100, 127, 900)},
        {"beyond any screen", Stored(SW_SHOWNORMAL, 0, 0, 500, 40000)},
        // Less than an icon's width or height inside the work area.
        {"only a strip at the left edge", Stored(SW_SHOWNORMAL, 10, -790, 510, 10)},
        {"only a strip at the top edge", Stored(SW_SHOWNORMAL, -490, 10, 10, 810)},
    };
    for (const auto& c : cases) {
        const FramePlacement p = ChooseFramePlacement(c.stored, kScreen);
        EXPECT_EQ(p.showCommand, SW_SHOWMAXIMIZED) << c.what;
        EXPECT_FALSE(p.useRectangle) << c.what;
    }
}

TEST(FramePlacementRule, StoredPlacementsUsedInWorkAreaCoordinates)
{
    const struct {
        const char* what;
        StoredPlacement stored;
        int show, x, y, width, height;
    } cases[] = {
        {"normal", Stored(SW_SHOWNORMAL, 10, 20, 510, 820), SW_SHOWNORMAL, 20, 50, 800, 500},
        {"minimised stays minimised", Stored(SW_SHOWMINIMIZED, 0, 0, 300, 400), SW_SHOWMINIMIZED, 0, 40, 400, 300},
        {"maximised", Stored(SW_SHOWMAXIMIZED, 0, 0, 300, 400), SW_SHOWMAXIMIZED, 0, 40, 400, 300},
        // Limited to the screen less an icon at the right and the bottom.
        {"left beyond the screen", Stored(SW_SHOWNORMAL, 10, 1700, 510, 2500), SW_SHOWNORMAL, 1568, 50, 800, 500},
        {"top beyond the screen", Stored(SW_SHOWNORMAL, 990, 10, 1500, 410), SW_SHOWNORMAL, 10, 968, 400, 510},
        // No lower limit: a partly visible negative position stays.
        {"negative position", Stored(SW_SHOWNORMAL, -50, -100, 450, 700), SW_SHOWNORMAL, -100, -10, 800, 500},
        // Stored beyond the bottom edge, pulled back to show an icon's height.
        {"below the screen", Stored(SW_SHOWNORMAL, 2000, 20, 2500, 820), SW_SHOWNORMAL, 20, 968, 800, 500},
    };
    for (const auto& c : cases) {
        const FramePlacement p = ChooseFramePlacement(c.stored, kScreen);
        EXPECT_EQ(p.showCommand, c.show) << c.what;
        EXPECT_TRUE(p.useRectangle) << c.what;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(p.width, c.width) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
    }
}

// The limits at their edges, and edges near the ends of the 32-bit range,
// on screens whose work area starts away from the origin (a taskbar at the
// left or the top): every size and every edge plus the work area's start is
// worked out in 64 bits, so no sum or difference wraps into a usable frame.
TEST(FramePlacementRule, SizesAndEdgesAtTheirLimits)
{
    // Taskbars 300 pixels wide at the left and 300 high at the top.
    const ScreenMetrics leftBar = {{300, 0, 1600, 1000}, 1600, 1000, 32, 32};
    const ScreenMetrics topBar = {{0, 300, 1600, 1000}, 1600, 1000, 32, 32};
    const FramePlacement maximised = {SW_SHOWMAXIMIZED, FALSE, 0, 0, 0, 0};
    const auto placed = [](int x, int y, int width, int height) {
        return FramePlacement{SW_SHOWNORMAL, TRUE, x, y, width, height};
    };
    const struct {
        const char* what;
        ScreenMetrics screen;
        StoredPlacement stored;
        FramePlacement expected;
    } cases[] = {
        {"the narrowest frame", kScreen, Stored(SW_SHOWNORMAL, 100, 100, 600, 300), placed(100, 140, 200, 500)},
        {"a pixel narrower", kScreen, Stored(SW_SHOWNORMAL, 100, 100, 600, 299), maximised},
        {"narrower still", kScreen, Stored(SW_SHOWNORMAL, 100, 100, 600, 110), maximised},
        {"the lowest frame", kScreen, Stored(SW_SHOWNORMAL, 100, 100, 250, 900), placed(100, 140, 800, 150)},
        {"a pixel lower", kScreen, Stored(SW_SHOWNORMAL, 100, 100, 249, 900), maximised},
        {"the widest frame", kScreen, Stored(SW_SHOWNORMAL, 0, 0, 500, 32767), placed(0, 40, 32767, 500)},
        {"a pixel wider", kScreen, Stored(SW_SHOWNORMAL, 0, 0, 500, 32768), maximised},
        // Turned round across the whole range: in 32 bits right - left
        // would wrap to 800 (bottom - top to 500).
        {"a width that wraps", kScreen, Stored(SW_SHOWNORMAL, 10, 0x7fffff00, 510, -2147483104), maximised},
        {"a height that wraps", kScreen, Stored(SW_SHOWNORMAL, 0x7fffff00, 10, -2147483404, 810), maximised},
        // Far beyond the right or bottom edge, pulled back to show an icon;
        // the stored edge plus the work area's start passes INT_MAX.
        {"left plus the work area's left past INT_MAX", leftBar,
         Stored(SW_SHOWNORMAL, 10, INT_MAX - 250, 510, INT_MAX - 50), placed(1568, 10, 200, 500)},
        {"top plus the work area's top past INT_MAX", topBar,
         Stored(SW_SHOWNORMAL, INT_MAX - 200, 10, INT_MAX - 40, 810), placed(10, 968, 800, 160)},
    };
    for (const auto& c : cases) {
        const FramePlacement p = ChooseFramePlacement(c.stored, c.screen);
        EXPECT_EQ(p.showCommand, c.expected.showCommand) << c.what;
        EXPECT_EQ(p.useRectangle, c.expected.useRectangle) << c.what;
        if (!c.expected.useRectangle)
            continue;
        EXPECT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_EQ(p.y, c.expected.y) << c.what;
        EXPECT_EQ(p.width, c.expected.width) << c.what;
        EXPECT_EQ(p.height, c.expected.height) << c.what;
    }
}

TEST(WheelThrottleRule, OnlyTheFirstOfABurstPasses)
{
    // Ticks of successive wheel messages and whether each is passed on.
    const struct {
        DWORD tick;
        bool passes;
    } steps[] = {
        {1000, true},   // after a pause
        {1020, false},  // 20 ms later
        {1060, true},   // 40 ms after the one before
        {1090, false},  // exactly 30 ms: not more than 30
        {1121, true},   // 31 ms
        {1130, false},  // bursts keep extending from the last message,
        {1150, false},
        {1170, false},  // 49 ms after the last one passed on
        {1201, true},
    };
    WheelThrottle throttle;
    for (const auto& s : steps)
        EXPECT_EQ(throttle.Pass(s.tick), s.passes) << "tick " << s.tick;
}

TEST(WheelThrottleRule, TickCountWrapAroundCountsForward)
{
    WheelThrottle throttle;
    EXPECT_TRUE(throttle.Pass(0xFFFFFFF0u));
    EXPECT_FALSE(throttle.Pass(0x00000005u));  // 21 ms later, across the wrap
    EXPECT_TRUE(throttle.Pass(0x00000030u));   // 43 ms later
}

const AdjustSlider& Slider(int id)
{
    for (const AdjustSlider& s : kAdjustSliders) {
        if (s.id == id)
            return s;
    }
    throw std::runtime_error("no slider " + std::to_string(id));
}

TEST(AdjustSliderMapping, DefaultSettingsShowTheirPositions)
{
    const ToneSettings defaults;
    const struct {
        int id;
        int position;
    } cases[] = {
        {IDC_SLIDER_STRENGTH, 400}, {IDC_SLIDER_RADIUS, 100}, {IDC_SLIDER_DYNAMIC_RANGE, 500},
        {IDC_SLIDER_SHADOWS, 0},    {IDC_SLIDER_HIGHLIGHTS, 0}, {IDC_SLIDER_EXPOSURE, 100},
        {IDC_SLIDER_COLOUR, 100},   {IDC_SLIDER_CONTRAST, 0},  {IDC_SLIDER_HALO, 0},
        {IDC_SLIDER_POLARIZER, 0},
    };
    for (const auto& c : cases) {
        const AdjustSlider& s = Slider(c.id);
        EXPECT_EQ(SliderFromField(s, defaults.*s.field), c.position) << c.id;
    }
}

TEST(AdjustSliderMapping, FieldToSliderTruncatesTheDoubleProduct)
{
    const struct {
        int id;
        float field;
        int position;
    } cases[] = {
        {IDC_SLIDER_STRENGTH, 0.7f, 699},  // 0.69999999 as a float
        {IDC_SLIDER_STRENGTH, 0.5f, 500},
        {IDC_SLIDER_RADIUS, 12.35f, 123},
        {IDC_SLIDER_COLOUR, 0.3f, -699},   // toward zero, not down
        {IDC_SLIDER_COLOUR, 2.0f, 1000},
        {IDC_SLIDER_EXPOSURE, 1.6f, 160},
        {IDC_SLIDER_HALO, 4.99f, 49},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliderFromField(Slider(c.id), c.field), c.position) << c.id << " " << c.field;
}

TEST(AdjustSliderMapping, SliderToFieldInDoubleStoredAsFloat)
{
    const struct {
        int id;
        int position;
        float field;
    } cases[] = {
        {IDC_SLIDER_EXPOSURE, 160, float(160 * 0.01)},
        {IDC_SLIDER_EXPOSURE, 40, float(40 * 0.01)},
        {IDC_SLIDER_COLOUR, 1000, 2.0f},
        {IDC_SLIDER_COLOUR, -1000, float(-1000 * 0.001 + 1)},
        {IDC_SLIDER_STRENGTH, 699, float(699 * 0.001)},
        {IDC_SLIDER_RADIUS, 1000, 100.0f},
        {IDC_SLIDER_HALO, 37, float(37 * 0.1)},
        {IDC_SLIDER_DYNAMIC_RANGE, 250, 0.25f},
        {IDC_SLIDER_POLARIZER, 1, float(0.001)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldFromSlider(Slider(c.id), c.position), c.field) << c.id << " " << c.position;
    // Colour at -1000 is zero within rounding only.
    EXPECT_NEAR(FieldFromSlider(Slider(IDC_SLIDER_COLOUR), -1000), 0.0f, 1e-6f);
}

TEST(AdjustSliderMapping, TableHoldsEverySliderWithItsRangeTickAndDrag)
{
    const struct {
        int id, minimum, maximum, tick;
        BOOL relative;
    } cases[] = {
        {IDC_SLIDER_STRENGTH, 0, 500, kNoTick, TRUE},    {IDC_SLIDER_RADIUS, 0, 1000, kNoTick, TRUE},
        {IDC_SLIDER_DYNAMIC_RANGE, 0, 1000, kNoTick, TRUE}, {IDC_SLIDER_SHADOWS, 0, 500, kNoTick, FALSE},
        {IDC_SLIDER_HIGHLIGHTS, 0, 500, kNoTick, FALSE}, {IDC_SLIDER_EXPOSURE, 40, 160, 100, FALSE},
        {IDC_SLIDER_COLOUR, -1000, 1000, 0, FALSE},       {IDC_SLIDER_CONTRAST, 0, 1000, kNoTick, FALSE},
        {IDC_SLIDER_HALO, 0, 500, kNoTick, FALSE},        {IDC_SLIDER_POLARIZER, 0, 1000, kNoTick, FALSE},
    };
    for (const auto& c : cases) {
        const AdjustSlider& s = Slider(c.id);
        EXPECT_EQ(s.minimum, c.minimum) << c.id;
        EXPECT_EQ(s.maximum, c.maximum) << c.id;
        EXPECT_EQ(s.tick, c.tick) << c.id;
        EXPECT_EQ(s.relativeDrag, c.relative) << c.id;
    }
    // The set-up order of the pane.
    const int order[] = {193, 194, 195, 196, 197, 198, 199, 1005, 200, 1006};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(kAdjustSliders[i].id, order[i]);
}

TEST(AdjustSliderMapping, SettingsFromOutsideAreBroughtToTheEndsTheSlidersShow)
{
    // Each field with its range: the ends of its slider (the channel blur,
    // which has none, takes the radius slider's).
    const struct {
        const char* name;
        float ToneSettings::*field;
        float low, high;
    } fields[] = {
        {"channel blur", &ToneSettings::channelBlur, 0.0f, 100.0f},
        {"radius", &ToneSettings::radius, 0.0f, 100.0f},
        {"strength", &ToneSettings::strength, 0.0f, 0.5f},
        {"shadows", &ToneSettings::shadowRecovery, 0.0f, 0.5f},
        {"highlights", &ToneSettings::highlightRecovery, 0.0f, 0.5f},
        {"colour", &ToneSettings::colour, 0.0f, 2.0f},
        {"contrast", &ToneSettings::contrast, 0.0f, 1.0f},
        {"halo", &ToneSettings::haloSuppression, 0.0f, 50.0f},
        {"exposure", &ToneSettings::exposure, 0.4f, 1.6f},
        {"dynamic range", &ToneSettings::dynamicRange, 0.0f, 1.0f},
        {"polariser", &ToneSettings::polarizer, 0.0f, 1.0f},
    };
    const float huge = std::numeric_limits<float>::max();
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        const struct {
            float given, kept;
        } cases[] = {{huge, f.high}, {-huge, f.low}, {f.high + 1.0f, f.high}, {f.low - 0.01f, f.low},
                     {f.high, f.high}, {f.low, f.low}, {(f.low + f.high) / 3.0f, (f.low + f.high) / 3.0f}};
        for (const auto& c : cases) {
            ToneSettings settings;
            settings.*f.field = c.given;
            ToneSettings expected = settings;
            expected.*f.field = c.kept;
            ClampToSliders(settings);
            EXPECT_EQ(std::memcmp(&settings, &expected, sizeof settings), 0) << c.given << " kept as " << settings.*f.field;
        }
    }
}

TEST(CommandIconColours, StandardColoursBecomeTheProgramsOwn)
{
    const struct {
        COLORREF from, to;
    } cases[] = {
        {RGB(0, 128, 0), RGB(0, 151, 94)},      {RGB(255, 0, 0), RGB(172, 83, 164)},
        {RGB(128, 0, 0), RGB(123, 1, 126)},     {RGB(0, 0, 255), RGB(58, 123, 252)},
        {RGB(0, 0, 128), RGB(1, 81, 205)},      {RGB(128, 128, 128), RGB(100, 100, 100)},
        {RGB(128, 128, 0), RGB(8, 167, 228)},   {RGB(192, 192, 192), RGB(205, 198, 187)},
        {RGB(255, 255, 0), RGB(33, 218, 255)},  {RGB(0, 255, 0), RGB(56, 218, 255)},
        // Kept: black, white, purple, teal, magenta, cyan.
        {RGB(0, 0, 0), RGB(0, 0, 0)},           {RGB(255, 255, 255), RGB(255, 255, 255)},
        {RGB(128, 0, 128), RGB(128, 0, 128)},   {RGB(0, 128, 128), RGB(0, 128, 128)},
        {RGB(255, 0, 255), RGB(255, 0, 255)},   {RGB(0, 255, 255), RGB(0, 255, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemapCommandIconColour(c.from, CLR_NONE), c.to) << std::hex << c.from;
    // The transparent colour is never replaced.
    EXPECT_EQ(RemapCommandIconColour(RGB(192, 192, 192), RGB(192, 192, 192)), RGB(192, 192, 192));
    EXPECT_EQ(RemapCommandIconColour(RGB(0, 0, 128), RGB(192, 192, 192)), RGB(1, 81, 205));
}

}  // namespace
