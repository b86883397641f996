// The tone set-up as the processor sees it: the calls of one run recorded in
// order, for each tone mode and for the scales of the four kinds of run.
#include <windows.h>

#include <string>
#include <vector>

#include "ToneSetup.h"
#include "gtest_wine.h"

namespace {

// A processor that writes down every call of the set-up.
struct RecordingProcessor {
    // Each setter appends its own name here before it stores its arguments, so the tests can
    // compare the whole run's call order against one expected list.
    std::vector<std::string> calls;
    // The tiles, amount and clip passed to SetEqualization, in that order.
    double equalization[3] = {};
    // Starts at -1, so a run that never calls SetMode shows as -1 rather than as a real engine
    // mode.
    int mode = -1;
    float radius = 0, strength = 0, halo = 0, polarizer = 0, channelBlur = 0;
    float adjustments[3] = {};
    float recovery[2] = {};
    // Both progress targets stay null unless SetProgress is called.
    CWnd* progressWindow = nullptr;
    double* progressValue = nullptr;

    void SetProgress(CWnd* window, double* value)
    {
        calls.push_back("SetProgress");
        progressWindow = window;
        progressValue = value;
    }
    // Every setter below records its name first, so the order in calls is the order of the
    // processor's calls.
    void SetPolarizer(float v) { calls.push_back("SetPolarizer"); polarizer = v; }
    void SetEqualization(double tiles, double amount, double clip)
    {
        calls.push_back("SetEqualization");
        equalization[0] = tiles;
        equalization[1] = amount;
        equalization[2] = clip;
    }
    void SetMode(int v) { calls.push_back("SetMode"); mode = v; }
    void SetChannelBlur(float v) { calls.push_back("SetChannelBlur"); channelBlur = v; }
    void SetRadius(float v) { calls.push_back("SetRadius"); radius = v; }
    void SetStrength(float v) { calls.push_back("SetStrength"); strength = v; }
    void SetHaloSuppression(float v) { calls.push_back("SetHaloSuppression"); halo = v; }
    // The three values arrive as contrast, saturation and exposure; the settings' colour field is
    // expected in the middle slot.
    void SetAdjustments(float contrast, float saturation, float exposure)
    {
        calls.push_back("SetAdjustments");
        adjustments[0] = contrast;
        adjustments[1] = saturation;
        adjustments[2] = exposure;
    }
    void SetRecovery(float shadow, float highlight)
    {
        calls.push_back("SetRecovery");
        recovery[0] = shadow;
        recovery[1] = highlight;
    }
    void Run() { calls.push_back("Run"); }
};

// Derives the run from settings and scale with DeriveToneRun, hands both to RunToneSetup on a
// fresh processor, and returns that processor so each check reads one run's record.
RecordingProcessor Record(const ToneSettings& settings, double scale, CWnd* window = nullptr,
                          double* value = nullptr)
{
    RecordingProcessor processor;
    RunToneSetup(processor, settings, DeriveToneRun(settings, scale), window, value);
    return processor;
}

TEST(ToneSetup, CallsComeInTheFixedOrderWithProgressFirstWhenAsked)
{
    const std::vector<std::string> order = {
        "SetPolarizer", "SetEqualization", "SetMode", "SetChannelBlur", "SetRadius", "SetStrength",
        "SetHaloSuppression", "SetAdjustments", "SetRecovery", "Run"};
    // Default settings at scale 1 and no window give exactly these ten calls, with no SetProgress.
    EXPECT_EQ(Record(ToneSettings(), 1.0).calls, order);

    double fraction = 0;
    // The recording processor only stores and compares this pointer; nothing here dereferences it.
    CWnd* window = reinterpret_cast<CWnd*>(0x1000);
    RecordingProcessor withProgress = Record(ToneSettings(), 1.0, window, &fraction);
    std::vector<std::string> progressOrder = {"SetProgress"};
    progressOrder.insert(progressOrder.end(), order.begin(), order.end());
    EXPECT_EQ(withProgress.calls, progressOrder);
    EXPECT_EQ(withProgress.progressWindow, window);
    EXPECT_EQ(withProgress.progressValue, &fraction);
    // Without a window the processor's progress target is left as it was.
    EXPECT_EQ(Record(ToneSettings(), 1.0, nullptr, &fraction).calls, order);
}

TEST(ToneSetup, UserValuesReachTheirSetters)
{
    ToneSettings s;
    s.polarizer = 0.3f;
    s.channelBlur = 7.0f;
    s.contrast = 0.2f;
    s.colour = 1.4f;
    s.exposure = 0.9f;
    s.shadowRecovery = 0.25f;
    s.highlightRecovery = 0.75f;
    RecordingProcessor p = Record(s, 1.0);
    EXPECT_EQ(p.polarizer, 0.3f);
    EXPECT_EQ(p.channelBlur, 7.0f);
    // The colour value reaches the saturation argument of SetAdjustments.
    EXPECT_EQ(p.adjustments[0], 0.2f);
    EXPECT_EQ(p.adjustments[1], 1.4f);
    EXPECT_EQ(p.adjustments[2], 0.9f);
    EXPECT_EQ(p.recovery[0], 0.25f);
    EXPECT_EQ(p.recovery[1], 0.75f);
}

TEST(ToneSetup, ToneModesChooseEngineModeEqualisationAndStrength)
{
    struct Case {
        int toneMode;
        int previousEngineMode;
        int engineMode;
        double equalization;
        float strength;
    } cases[] = {
        {ToneModeNormal, 1, 0, 0.0, 0.4f},
        {ToneModeNormalPlus, 0, 1, 0.0, 0.4f},
        {ToneModeDynamic, 0, 1, 0.5, 0.4f},
        {ToneModeExtreme, 1, 0, 0.0, 0.9f},
        // A preset may hold a mode outside 0 to 3: the engine mode of the
        // previous run stays, with no equalisation and no addition.
        {7, 1, 1, 0.0, 0.4f},
        {7, 0, 0, 0.0, 0.4f},
        {-1, 1, 1, 0.0, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tone mode " << c.toneMode << " after engine mode "
                                        << c.previousEngineMode);
        ToneSettings s;
        s.toneMode = c.toneMode;
        // The settings carry the engine mode of the previous run; for modes outside 0 to 3 it is
        // what SetMode receives back.
        s.engineMode = c.previousEngineMode;
        s.strength = 0.4f;
        // Dynamic is the only row expected to pass this 0.5 on as the equalisation amount.
        s.dynamicRange = 0.5f;
        RecordingProcessor p = Record(s, 1.0);
        EXPECT_EQ(p.mode, c.engineMode);
        // Tiles of 6 and a clip of 0.3 are expected for every tone mode, out-of-range ones
        // included.
        EXPECT_EQ(p.equalization[0], 6.0);
        EXPECT_EQ(p.equalization[1], c.equalization);
        EXPECT_EQ(p.equalization[2], 0.3);
        EXPECT_EQ(p.strength, c.strength);
    }
}

// Both values are multiplied by the run's scale and by 4.5: a radius of 10 at scale 0.5 gives 10 ×
// 0.5 × 4.5 = 22.5, and a halo of 2 gives 4.5.
TEST(ToneSetup, RadiusAndHaloFollowTheScaleOfEachRun)
{
    ToneSettings s;
    s.radius = 10.0f;
    s.haloSuppression = 2.0f;
    struct Case {
        const char* run;
        double scale;
        float radius;
        float halo;
    } cases[] = {
        {"visible region at zoom 0.5", 0.5, 22.5f, 4.5f},
        {"quick preview at zoom 0.5", 0.25, 11.25f, 2.25f},
        {"export", 1.0, 45.0f, 9.0f},
        {"batch file fitted at 0.3", double(0.3f), float(10.0 * double(0.3f) * 4.5),
         float(2.0 * double(0.3f) * 4.5)},
        {"visible region at zoom 2.25", 2.25, 101.25f, 20.25f},
    };
    // The batch row computes its expected values in double from the float 0.3 and narrows them to
    // float, so exact equality holds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        RecordingProcessor p = Record(s, c.scale);
        EXPECT_EQ(p.radius, c.radius);
        EXPECT_EQ(p.halo, c.halo);
        // The radius SetRadius receives is the scaledRadius that DeriveToneRun computes, passed on
        // unchanged.
        EXPECT_EQ(DeriveToneRun(s, c.scale).scaledRadius, c.radius);
    }
}

}  // namespace
