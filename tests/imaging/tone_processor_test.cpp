// The tone processor's object: progress reports, which parameter changes
// rebuild which cached images, and the read-back checks.
#include <windows.h>

#include <cstring>
#include <functional>
#include <vector>

#include "gtest_wine.h"
#include "platform/framework/wnd.h"
#include "tone_fixtures.h"

namespace {

using namespace tone_test;

// A visible window that records the progress value at every paint.
class ProgressWindow {
public:
    ProgressWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VtToneProgressProbe";
        RegisterClassA(&wc);
        m_hwnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 10,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, LONG_PTR(this));
        // Paint once now, so that only the processor's redraws remain.
        UpdateWindow(m_hwnd);
        paints.clear();
    }
    ~ProgressWindow() { DestroyWindow(m_hwnd); }

    CWnd* Window() const { return CWnd::FromHandle(m_hwnd); }

    double value = -1.0;
    std::vector<double> paints;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            if (auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
                self->paints.push_back(self->value);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }

    HWND m_hwnd;
};

class ToneProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture = Synthetic(67, 45, 5);
        processor.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
    }
    Bytes Result()
    {
        Bytes out(picture.rgb.size());
        processor.GetResultRGB(out.data(), picture.width, picture.height);
        return out;
    }
    // A processor that only ever saw these settings renders them.
    Bytes FreshResult(const ToneSettings& settings)
    {
        CToneProcessor fresh;
        fresh.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
        Apply(fresh, settings, 1.0);
        fresh.Run();
        Bytes out(picture.rgb.size());
        fresh.GetResultRGB(out.data(), picture.width, picture.height);
        return out;
    }

    Picture picture;
    CToneProcessor processor;
};

TEST_F(ToneProcessorTest, ProgressGoesToTheWindowAtSixPoints)
{
    ProgressWindow window;
    processor.SetProgress(window.Window(), &window.value);
    processor.Run();
    EXPECT_EQ(window.paints, (std::vector<double>{0.1, 0.3, 0.5, 0.8, 0.9, 1.0}));
    EXPECT_EQ(window.value, 1.0);
}

TEST_F(ToneProcessorTest, NoProgressWithoutBothTargetsOrWithoutASource)
{
    ProgressWindow window;
    processor.SetProgress(window.Window(), nullptr);
    processor.Run();
    double value = -1.0;
    processor.SetProgress(nullptr, &value);
    processor.Run();
    EXPECT_TRUE(window.paints.empty());
    EXPECT_EQ(value, -1.0);

    CToneProcessor empty;
    empty.SetProgress(window.Window(), &window.value);
    empty.Run();
    EXPECT_TRUE(window.paints.empty());
    EXPECT_TRUE(empty.GetWorkingImage().IsEmpty());
}

TEST_F(ToneProcessorTest, RunningAgainRebuildsNothingAndRendersTheSame)
{
    ToneSettings s = SettingsTable()[2];  // halo suppression and recovery
    Apply(processor, s, 1.0);
    processor.Run();
    const ToneRunBuilds first = processor.GetLastRunBuilds();
    EXPECT_EQ(first.luminance + first.edgeMap + first.envelopes + first.blurredLuminance, 4);
    const Bytes once = Result();

    Apply(processor, s, 1.0);
    processor.Run();
    const ToneRunBuilds again = processor.GetLastRunBuilds();
    EXPECT_EQ(again.luminance + again.edgeMap + again.envelopes + again.blurredLuminance, 0);
    EXPECT_EQ(Result(), once);
}

struct RebuildCase {
    const char* name;
    std::function<void(CToneProcessor&)> change;
    ToneRunBuilds expected;
};

class ToneRebuilds : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(ToneRebuilds, ChangeRebuildsExactlyItsStages)
{
    const Picture picture = Synthetic(40, 30, 9);
    CToneProcessor processor;
    processor.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
    ToneSettings s = SettingsTable()[2];
    Apply(processor, s, 1.0);
    processor.Run();
    GetParam().change(processor);
    processor.Run();
    const ToneRunBuilds& b = processor.GetLastRunBuilds();
    const ToneRunBuilds& e = GetParam().expected;
    EXPECT_EQ(b.luminance, e.luminance);
    EXPECT_EQ(b.edgeMap, e.edgeMap);
    EXPECT_EQ(b.envelopes, e.envelopes);
    EXPECT_EQ(b.blurredLuminance, e.blurredLuminance);
}

// luminance, edge map, envelopes, blurred luminance
INSTANTIATE_TEST_SUITE_P(
    Parameters, ToneRebuilds,
    ::testing::Values(
        RebuildCase{"exposure_contrast_colour", [](CToneProcessor& p) { p.SetAdjustments(0.5f, 1.6f, 1.3f); }, {0, 0, 0, 0}},
        RebuildCase{"polariser", [](CToneProcessor& p) { p.SetPolarizer(0.8f); }, {0, 0, 0, 0}},
        RebuildCase{"same_radius", [](CToneProcessor& p) { p.SetRadius(45.0f); }, {0, 0, 0, 0}},
        RebuildCase{"mode", [](CToneProcessor& p) { p.SetMode(0); }, {0, 0, 1, 0}},
        RebuildCase{"channel_blur", [](CToneProcessor& p) { p.SetChannelBlur(3.0f); }, {0, 0, 1, 0}},
        RebuildCase{"strength", [](CToneProcessor& p) { p.SetStrength(0.7f); }, {0, 0, 1, 0}},
        RebuildCase{"radius", [](CToneProcessor& p) { p.SetRadius(30.0f); }, {0, 0, 1, 1}},
        RebuildCase{"halo", [](CToneProcessor& p) { p.SetHaloSuppression(2.0f); }, {0, 1, 1, 0}},
        RebuildCase{"recovery", [](CToneProcessor& p) { p.SetRecovery(0.1f, 0.2f); }, {0, 0, 0, 1}},
        RebuildCase{"equalisation", [](CToneProcessor& p) { p.SetEqualization(6.0, 0.4, 0.3); }, {1, 1, 1, 1}},
        RebuildCase{"new_source", [](CToneProcessor& p) {
            const Picture other = Synthetic(40, 30, 10);
            p.SetSourceRGB(other.rgb.data(), other.width, other.height); }, {1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<RebuildCase>& info) { return std::string(info.param.name); });

TEST_F(ToneProcessorTest, HaloSuppressionOffFreesTheEdgeMap)
{
    ToneSettings s = SettingsTable()[1];
    Apply(processor, s, 1.0);
    processor.Run();
    ASSERT_FALSE(processor.GetEdgeMap().IsEmpty());
    s.halo = 0.0f;
    Apply(processor, s, 1.0);
    EXPECT_TRUE(processor.GetEdgeMap().IsEmpty());
    processor.Run();
    EXPECT_EQ(processor.GetLastRunBuilds().envelopes, 1);
    EXPECT_EQ(Result(), FreshResult(s)) << "envelopes without edge weights";
}

TEST_F(ToneProcessorTest, SameSettingsRenderTheSameWhateverRanBefore)
{
    // The view's processor has rendered other equalisation values first; an
    // export or batch processor starts fresh. Both must give one picture.
    ToneSettings s = SettingsTable()[3];  // tone mode 2
    Apply(processor, s, 1.0);
    processor.Run();
    s.dynamicRange = 0.1f;
    Apply(processor, s, 1.0);
    processor.Run();
    EXPECT_EQ(Result(), FreshResult(s));
    s.toneMode = 1;  // equalisation off
    Apply(processor, s, 1.0);
    processor.Run();
    EXPECT_EQ(Result(), FreshResult(s));
}

// A highlight of one half or more is recovered as 0.49 (one half has no
// logarithm) and stays as it was set: setting it again is no change.
TEST_F(ToneProcessorTest, HighlightOfOneHalfRecoversAs049AndStaysAsSet)
{
    processor.SetRecovery(0.0f, 0.5f);
    processor.Run();
    const Bytes half = Result();
    EXPECT_EQ(processor.GetHighlight(), 0.5f);
    EXPECT_EQ(processor.GetLastRunBuilds().blurredLuminance, 1);
    processor.SetRecovery(0.0f, 0.5f);
    processor.Run();
    EXPECT_EQ(processor.GetLastRunBuilds().blurredLuminance, 0);
    EXPECT_EQ(Result(), half);

    CToneProcessor held;
    held.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
    held.SetRecovery(0.0f, 0.49f);
    held.Run();
    Bytes out(picture.rgb.size());
    held.GetResultRGB(out.data(), picture.width, picture.height);
    EXPECT_EQ(out, half);
}

TEST_F(ToneProcessorTest, ReadBackWritesNothingForAnotherSize)
{
    processor.Run();
    Bytes out(picture.rgb.size() * 2, 7);
    processor.GetResultRGB(out.data(), picture.width, picture.height - 1);
    processor.GetResultDIB(out.data(), picture.width + 1, picture.height);
    EXPECT_EQ(out, Bytes(out.size(), 7));
}

TEST_F(ToneProcessorTest, DibResultKeepsTheFourthByteAndMatchesTheRgbResult)
{
    CToneProcessor fromDib;
    Bytes dib(std::size_t(picture.width) * picture.height * 4, 0x5A);
    for (int r = 0; r < picture.height; ++r) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* in = &picture.rgb[(std::size_t(r) * picture.width + x) * 3];
            unsigned char* out = &dib[(std::size_t(picture.height - 1 - r) * picture.width + x) * 4];
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
        }
    }
    fromDib.SetSourceDIB(dib.data(), picture.width, picture.height);
    fromDib.Run();
    processor.Run();
    fromDib.GetResultDIB(dib.data(), picture.width, picture.height);
    const Bytes rgb = Result();
    for (int r = 0; r < picture.height; ++r) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* px = &dib[(std::size_t(picture.height - 1 - r) * picture.width + x) * 4];
            const unsigned char* want = &rgb[(std::size_t(r) * picture.width + x) * 3];
            ASSERT_EQ(px[2], want[0]);
            ASSERT_EQ(px[1], want[1]);
            ASSERT_EQ(px[0], want[2]);
            ASSERT_EQ(px[3], 0x5A);
        }
    }
}

}  // namespace

namespace {

// The step the run takes after the envelopes, one operator at a time.
void FinishStepByStep(CToneProcessor& p, const ToneSettings& s)
{
    p.Normalize();
    p.ApplyExposure(s.exposure);
    if (s.contrast != 0.0f)
        p.ApplyContrast(s.contrast);
    p.ApplyPolarizer();
    if (s.colour != 1.0f)
        p.ApplySaturation(s.colour);
}

}  // namespace

TEST(ToneProcessorRun, EqualsItsStepsOneByOne)
{
    // A run derives the luminance and the envelope seeds in the pass that
    // finishes the working image and takes the last steps a few rows at a
    // time; the operators called one after the other give the same bits.
    const Picture picture = Photo("nature/Storm.jpg", 160);
    ToneSettings everything = SettingsTable()[4];  // mode 2, halo, exposure, contrast
    everything.polariser = 0.6f;
    ToneSettings modeOne = SettingsTable()[2];      // channel blur, halo
    modeOne.shadow = modeOne.highlight = 0.0f;
    for (const ToneSettings& s : {SettingsTable()[0], everything, modeOne}) {
        SCOPED_TRACE(s.name);
        CToneProcessor run, steps;
        for (CToneProcessor* p : {&run, &steps}) {
            p->SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
            Apply(*p, s, 0.3);
        }
        run.Run();

        CFloatImage& working = steps.GetWorkingImage();
        working.FromRGB(picture.rgb.data(), picture.width, picture.height);
        const double amount = s.toneMode == 2 ? s.dynamicRange : 0.0;
        if (amount > 0.0)
            steps.LocalEqualize(working, 6.0, amount, 0.3);
        steps.BuildEdgeMap();
        steps.BuildEnvelopes();
        if (s.strength + (s.toneMode == 3 ? 0.5f : 0.0f) < 1.0f)
            steps.WidenEnvelopes();
        FinishStepByStep(steps, s);

        ASSERT_EQ(working.GetValueCount(), run.GetWorkingImage().GetValueCount());
        EXPECT_EQ(std::memcmp(working.GetData(), run.GetWorkingImage().GetData(),
                              working.GetValueCount() * sizeof(float)),
                  0);
    }
}

TEST(ToneProcessorRun, RepeatedRunsMapNoNewImages)
{
    // Runs on one processor and photo size reuse every image, also when a
    // slider change rebuilds the envelopes: no new memory, no page faults.
    // The picture is large enough for its images to be mapped blocks.
    const Picture picture = Synthetic(700, 420, 3);
    for (ToneSettings s : {SettingsTable()[1], SettingsTable()[2], SettingsTable()[4]}) {
        SCOPED_TRACE(s.name);
        CToneProcessor p;
        p.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
        Apply(p, s, 1.0);
        p.Run();
        const std::size_t mapped = CountMappedPixelBlocks();
        for (int run = 0; run < 3; ++run) {
            s.strength += 0.05f;
            Apply(p, s, 1.0);
            p.Run();
            EXPECT_EQ(p.GetLastRunBuilds().envelopes, 1);
        }
        EXPECT_EQ(CountMappedPixelBlocks(), mapped);
    }
}
