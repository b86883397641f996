// The production engine against the reference, byte for byte (and bit for
// bit in the float working image): synthetic pictures and photos, every tone
// mode's settings, the cache paths, many thread counts and block shapes, and
// two threads running the engine at once.
#include <cstring>

#include "gtest_wine.h"
#include "own_thread.h"
#include "tone_fixtures.h"

namespace {

using namespace tone_test;

// Runs the settings on a processor with the given engine; returns the
// 24-bit result.
Bytes Render(const Picture& picture, const ToneSettings& settings, const CToneEngine& engine,
             double scale = 1.0)
{
    CToneProcessor processor;
    processor.SetEngine(engine);
    processor.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
    Apply(processor, settings, scale);
    processor.Run();
    Bytes out(picture.rgb.size());
    processor.GetResultRGB(out.data(), picture.width, picture.height);
    return out;
}

// Index of the first byte that differs, or -1.
long long FirstDifference(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return static_cast<long long>(i);
    }
    return -1;
}

class EngineAgreement : public ::testing::TestWithParam<ToneSettings> {};

TEST_P(EngineAgreement, SyntheticPicturesOfAwkwardSizes)
{
    // Widths and heights around the 16-line blocks, and degenerate strips.
    const int sizes[][2] = {{83, 61}, {16, 16}, {33, 17}, {1, 40}, {40, 1}, {2, 2}};
    for (const auto& size : sizes) {
        const Picture picture = Synthetic(size[0], size[1], size[0] * 31 + size[1]);
        const Bytes expected = Render(picture, GetParam(), CToneEngine::Reference(), 0.5);
        const Bytes actual = Render(picture, GetParam(), CToneEngine::Production(), 0.5);
        EXPECT_EQ(FirstDifference(expected, actual), -1) << size[0] << "x" << size[1];
    }
}

TEST_P(EngineAgreement, PhotoAtViewSize)
{
    const Picture picture = Photo("nature/Garden.jpg", 517);
    const Bytes expected = Render(picture, GetParam(), CToneEngine::Reference(), 0.25);
    const Bytes actual = Render(picture, GetParam(), CToneEngine::Production(), 0.25);
    EXPECT_EQ(FirstDifference(expected, actual), -1);
}

INSTANTIATE_TEST_SUITE_P(ToneModes, EngineAgreement, ::testing::ValuesIn(SettingsTable()),
                         [](const ::testing::TestParamInfo<ToneSettings>& info) {
                             return std::string(info.param.name);
                         });

TEST(EngineAgreement, EveryThreadCountAndPathGivesTheSameBits)
{
    const Picture picture = Photo("nature/LadyBird.jpg", 300);
    ToneSettings settings = SettingsTable()[2];
    const Bytes expected = Render(picture, settings, CToneEngine::Reference(), 0.3);
    for (int threads : {1, 2, 3, 8, 99}) {
        for (bool vectors : {false, true}) {
            const Bytes actual =
                Render(picture, settings, CToneEngine::Production(threads, vectors), 0.3);
            EXPECT_EQ(FirstDifference(expected, actual), -1)
                << CToneEngine::Production(threads, vectors).Describe();
        }
    }
}

TEST(EngineAgreement, FullSizePhotoWithHaloSuppression)
{
    const Picture picture = Photo("nature/Dune.jpg");
    const ToneSettings settings = SettingsTable()[1];
    const Bytes expected = Render(picture, settings, CToneEngine::Reference());
    const Bytes actual = Render(picture, settings, CToneEngine::Production());
    EXPECT_EQ(FirstDifference(expected, actual), -1);
}

TEST(EngineAgreement, TwoThreadsRunningAtOnceGetTheirOwnBits)
{
    // A batch worker and the UI thread share the production engine's team.
    const Picture big = Photo("nature/Storm.jpg", 700);
    const Picture little = Photo("nature/Garden.jpg", 300);
    const std::vector<ToneSettings> table = SettingsTable();
    Bytes expectedBig[6], expectedSmall[6], actualBig[6], actualSmall[6];
    for (int i = 0; i < 6; ++i) {
        expectedBig[i] = Render(big, table[i], CToneEngine::Reference(), 0.5);
        expectedSmall[i] = Render(little, table[i], CToneEngine::Reference(), 0.2);
    }
    {
        vt_test::OwnThread batch([&] {
            for (int i = 0; i < 6; ++i)
                actualBig[i] = Render(big, table[i], CToneEngine::Production(), 0.5);
        });
        ASSERT_TRUE(batch.Started());
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 6; ++i)
                actualSmall[i] = Render(little, table[i], CToneEngine::Production(), 0.2);
        }
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(FirstDifference(expectedBig[i], actualBig[i]), -1) << table[i].name;
        EXPECT_EQ(FirstDifference(expectedSmall[i], actualSmall[i]), -1) << table[i].name;
    }
}

// The working images of two processors are the same bits.
void ExpectSameWorkingImage(CToneProcessor& a, CToneProcessor& b)
{
    const CFloatImage& x = a.GetWorkingImage();
    const CFloatImage& y = b.GetWorkingImage();
    ASSERT_EQ(x.GetValueCount(), y.GetValueCount());
    EXPECT_EQ(std::memcmp(x.GetData(), y.GetData(), x.GetValueCount() * sizeof(float)), 0);
}

TEST(EngineAgreement, CachePathsAgreeRunAfterRun)
{
    // One processor per engine goes through the same sequence of runs:
    // a repeat, an exposure change, a recovery change, halo suppression off
    // and an equalisation change.
    const Picture picture = Photo("nature/Storm.jpg", 341);
    CToneProcessor reference, production;
    reference.SetEngine(CToneEngine::Reference());
    for (CToneProcessor* p : {&reference, &production})
        p->SetSourceRGB(picture.rgb.data(), picture.width, picture.height);

    ToneSettings s = SettingsTable()[4];
    auto step = [&](const char* what) {
        SCOPED_TRACE(what);
        for (CToneProcessor* p : {&reference, &production}) {
            Apply(*p, s, 0.5);
            p->Run();
        }
        ExpectSameWorkingImage(reference, production);
    };
    step("first run");
    step("same settings");
    s.exposure = 0.8f;
    step("exposure only");
    s.shadow = 0.2f;
    step("recovery on");
    s.halo = 0.0f;
    step("halo suppression off");
    s.dynamicRange = 0.2f;
    step("equalisation changed");
}

}  // namespace
