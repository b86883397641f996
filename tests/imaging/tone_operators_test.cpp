// The steps of a tone run on small images: the worked examples of the
// pointwise steps as tables, the edge map, the envelope widening seen
// through a run, and the line filters on one-pixel-wide images.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "gtest_wine.h"
#include "tone_fixtures.h"

namespace {

using namespace tone_test;

// A processor whose working image is the given pixels (one row).
void SetWorking(CToneProcessor& p, const std::vector<float>& rgb)
{
    CFloatImage& w = p.GetWorkingImage();
    w.Allocate(static_cast<int>(rgb.size() / 3), 1, 3);
    std::copy(rgb.begin(), rgb.end(), w.GetData());
}

std::vector<float> Working(CToneProcessor& p)
{
    const CFloatImage& w = p.GetWorkingImage();
    return std::vector<float>(w.GetData(), w.GetData() + w.GetValueCount());
}

struct PointCase {
    const char* name;
    std::function<void(CToneProcessor&)> step;
    std::vector<float> in;
    std::vector<float> out;
};

class PointwiseSteps : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointwiseSteps, WorkedExample)
{
    const PointCase& c = GetParam();
    CToneProcessor p;
    SetWorking(p, c.in);
    c.step(p);
    const std::vector<float> out = Working(p);
    ASSERT_EQ(out.size(), c.out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], c.out[i], 1e-5) << "value " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PointwiseSteps,
    ::testing::Values(
        PointCase{"exposure_up", [](CToneProcessor& p) { p.ApplyExposure(1.5f); }, {0.5f, 0.0f, 1.0f}, {0.625f, 0.0f, 1.0f}},
        PointCase{"exposure_down", [](CToneProcessor& p) { p.ApplyExposure(0.5f); }, {0.5f, 0.0f, 1.0f}, {0.375f, 0.0f, 1.0f}},
        PointCase{"exposure_zero_does_nothing", [](CToneProcessor& p) { p.ApplyExposure(0.0f); }, {0.5f, 0.2f, 0.9f}, {0.5f, 0.2f, 0.9f}},
        PointCase{"contrast", [](CToneProcessor& p) { p.ApplyContrast(1.0f); }, {0.25f, 0.75f, 0.5f}, {0.125f, 0.875f, 0.5f}},
        PointCase{"contrast_leaves_outside_values", [](CToneProcessor& p) { p.ApplyContrast(1.0f); }, {-0.2f, 1.0f, 1.3f}, {-0.2f, 1.0f, 1.3f}},
        PointCase{"polariser", [](CToneProcessor& p) { p.SetPolarizer(1.0f); p.ApplyPolarizer(); }, {0.2f, 0.4f, 0.8f}, {-0.3f, -0.1f, 0.3f}},
        PointCase{"polariser_negative", [](CToneProcessor& p) { p.SetPolarizer(-1.0f); p.ApplyPolarizer(); }, {0.2f, 0.4f, 0.8f}, {0.2f, 0.4f, 0.8f}},
        PointCase{"saturation_grey", [](CToneProcessor& p) { p.ApplySaturation(2.0f); }, {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}},
        PointCase{"saturation_channel_at_one", [](CToneProcessor& p) { p.ApplySaturation(2.0f); }, {1.0f, 0.2f, 0.5f}, {1.0f, 0.2f, 0.5f}},
        PointCase{"saturation_down", [](CToneProcessor& p) { p.ApplySaturation(0.5f); }, {0.7f, 0.4f, 0.4904f}, {0.55f, 0.475f, 0.4976f}},
        PointCase{"saturation_clamps", [](CToneProcessor& p) { p.ApplySaturation(1.0f); }, {1.4f, -0.1f, 0.5f}, {1.0f, 0.0f, 0.5f}}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// A one-pixel photo: both envelopes equal its luminance.
Bytes RunOnePixel(unsigned char r, unsigned char g, unsigned char b,
                  const std::function<void(CToneProcessor&)>& setup)
{
    const Picture picture = Flat(1, 1, r, g, b);
    CToneProcessor p;
    p.SetSourceRGB(picture.rgb.data(), 1, 1);
    p.SetEqualization(6.0, 0.0, 0.3);
    p.SetAdjustments(0.0f, 1.0f, 1.0f);
    setup(p);
    p.Run();
    Bytes out(3);
    p.GetResultRGB(out.data(), 1, 1);
    return out;
}

TEST(ToneSteps, EnvelopesTooCloseLeaveThePixelAlone)
{
    // Luminance envelopes at strength 1 are not widened: upper - lower is 0
    // and normalisation skips the pixel.
    EXPECT_EQ(RunOnePixel(200, 100, 50,
                          [](CToneProcessor& p) {
                              p.SetMode(0);
                              p.SetStrength(1.0f);
                          }),
              Bytes({200, 100, 50}));
}

TEST(ToneSteps, WideningSpreadsEnvelopesApartByOneMinusStrength)
{
    // Grey L = 128/255 with strength 0.6 (m = 0.4): the envelopes are both L,
    // so lower becomes L x (1 - m) / (1 - 0) and upper lower + m.
    const Bytes out = RunOnePixel(128, 128, 128, [](CToneProcessor& p) {
        p.SetMode(0);
        p.SetStrength(0.6f);
    });
    const double L = 128 / 255.0, lower = L * 0.6;
    const int expected = static_cast<int>((L - lower) / 0.4 * 255);
    EXPECT_NEAR(out[0], expected, 1);
    EXPECT_EQ(out[0], out[1]);
}

// The mean byte of a run of the synthetic picture with recovery values.
double MeanWithRecovery(float shadow, float highlight)
{
    const Picture picture = Synthetic(60, 40, 3);
    CToneProcessor p;
    p.SetSourceRGB(picture.rgb.data(), picture.width, picture.height);
    p.SetEqualization(6.0, 0.0, 0.3);
    p.SetRecovery(shadow, highlight);
    p.SetAdjustments(0.0f, 1.0f, 1.0f);
    p.Run();
    Bytes out(picture.rgb.size());
    p.GetResultRGB(out.data(), picture.width, picture.height);
    double sum = 0;
    for (unsigned char b : out)
        sum += b;
    return sum / out.size();
}

TEST(ToneSteps, ShadowRecoveryBrightensAndHighlightRecoveryDarkens)
{
    const double plain = MeanWithRecovery(0.0f, 0.0f);
    EXPECT_GT(MeanWithRecovery(0.3f, 0.0f), plain + 5);
    EXPECT_LT(MeanWithRecovery(0.0f, 0.3f), plain - 5);
}

TEST(ToneSteps, EdgeMapIsOneOnFlatAreasAndTheFloorOnEdges)
{
    CToneProcessor flat;
    const Picture grey = Flat(12, 9, 90, 90, 90);
    flat.SetSourceRGB(grey.rgb.data(), grey.width, grey.height);
    flat.SetEqualization(6.0, 0.0, 0.3);
    flat.SetHaloSuppression(5.0f);
    flat.Run();
    const CFloatImage& map = flat.GetEdgeMap();
    ASSERT_EQ(map.GetValueCount(), 12u * 9u);
    // The gradients' recursions settle a rounding error away from the grey.
    for (std::size_t i = 0; i < map.GetValueCount(); ++i)
        ASSERT_FLOAT_EQ(map.GetData()[i], 1.0f);

    // Left half black, right half white: a huge weight floors the columns
    // next to the edge; far from it the recursion has died away.
    Picture split = Flat(200, 3, 0, 0, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 100; x < 200; ++x)
            for (int c = 0; c < 3; ++c)
                split.rgb[(y * 200 + x) * 3 + c] = 255;
    CToneProcessor edged;
    edged.SetSourceRGB(split.rgb.data(), split.width, split.height);
    edged.SetEqualization(6.0, 0.0, 0.3);
    edged.SetHaloSuppression(1e6f);
    edged.Run();
    const float* e = edged.GetEdgeMap().GetData();
    EXPECT_EQ(e[99], 0.001f);
    EXPECT_EQ(e[100], 0.001f);
    EXPECT_EQ(e[0], 1.0f);
    // Far into the white the recursions' rounding residue, times 1e6, still
    // leaves a weight near 1.
    EXPECT_GT(e[199], 0.9f);
}

// The same filter on a one-pixel-wide column and on that column laid out
// as a row: rows of one pixel are left alone, so only the column pass acts.
TEST(ToneSteps, LineFiltersActAlongTheOnlyDirectionThereIs)
{
    const int n = 37;
    std::vector<float> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = static_cast<float>(0.5 + 0.45 * std::sin(i * 0.7));
    using Filter = std::function<void(CToneProcessor&, CFloatImage&)>;
    const Filter filters[] = {
        [](CToneProcessor& p, CFloatImage& img) { p.Blur(img, 6.0f); },
        [](CToneProcessor& p, CFloatImage& img) { p.LowerEnvelopeFilter(img, 9.0f); },
        [](CToneProcessor& p, CFloatImage& img) { p.UpperEnvelopeFilter(img, 9.0f); },
    };
    for (const Filter& filter : filters) {
        CToneProcessor p;
        CFloatImage column, row;
        column.Allocate(1, n, 1);
        row.Allocate(n, 1, 1);
        std::copy(values.begin(), values.end(), column.GetData());
        std::copy(values.begin(), values.end(), row.GetData());
        filter(p, column);
        filter(p, row);
        EXPECT_TRUE(std::equal(row.GetData(), row.GetData() + n, column.GetData()));
        EXPECT_FALSE(std::equal(values.begin(), values.end(), row.GetData()));
    }
}

// The edge-aware lower envelope along one line, written out plainly: eight
// iterations, each a loop whose forward step at j and backward step at
// n-1-j change the line in place; the backward step along a row takes the
// weight of the pixel it comes from, along a column that of the pixel it
// updates.
std::vector<float> PlainEdgeLower(std::vector<float> v, const float* w, float radius, bool row)
{
    const int n = static_cast<int>(v.size());
    const double k = static_cast<float>(radius * 0.05);
    for (int iteration = 0; iteration < 8; ++iteration) {
        double f = v[0], b = v[n - 1];
        for (int j = 1; j < n; ++j) {
            const double wf = w[j];
            const double forward = (v[j] + f * k * wf) / (k * wf + 1.0);
            if (forward < v[j])
                v[j] = static_cast<float>(forward);
            f = v[j];
            const int x = n - 1 - j;
            const double wb = w[row ? x + 1 : x];
            const double backward = (v[x] + b * k * wb) / (k * wb + 1.0);
            if (backward < v[x])
                v[x] = static_cast<float>(backward);
            b = v[x];
        }
    }
    return v;
}

TEST(ToneSteps, EdgeEnvelopeCrossesInPlaceWithTheWeightsOfEachDirection)
{
    const int n = 29;
    for (bool row : {true, false}) {
        // A line of luminance with edges, its edge map, and a line to filter.
        CToneProcessor p;
        std::vector<float> rgb, line;
        for (int i = 0; i < n; ++i) {
            const float v = (i / 5) % 2 ? 0.8f : 0.15f + 0.01f * i;
            rgb.insert(rgb.end(), {v, v, v});
            line.push_back(static_cast<float>(0.5 + 0.4 * std::cos(i * 1.3)));
        }
        CFloatImage& working = p.GetWorkingImage();
        working.Allocate(row ? n : 1, row ? 1 : n, 3);
        std::copy(rgb.begin(), rgb.end(), working.GetData());
        p.SetHaloSuppression(3.0f);
        p.BuildEdgeMap();
        const float* w = p.GetEdgeMap().GetData();
        ASSERT_NE(w, nullptr);
        ASSERT_LT(*std::min_element(w, w + n), 0.9f) << "the line has edges";

        CFloatImage image;
        image.Allocate(row ? n : 1, row ? 1 : n, 1);
        std::copy(line.begin(), line.end(), image.GetData());
        p.EdgeLowerEnvelope(image, 40.0f);
        const std::vector<float> expected = PlainEdgeLower(line, w, 40.0f, row);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.GetData()))
            << (row ? "row" : "column");
    }
}

TEST(ToneSteps, EnvelopesNeverCrossTheValues)
{
    CToneProcessor p;
    const Picture picture = Synthetic(50, 40, 8);
    CFloatImage rgb, lower, upper;
    rgb.FromRGB(picture.rgb.data(), picture.width, picture.height);
    lower.MakeLuminance(rgb);
    upper.MakeLuminance(rgb);
    CFloatImage original;
    original.CopyFrom(lower);
    p.LowerEnvelopeFilter(lower, 20.0f);
    p.UpperEnvelopeFilter(upper, 20.0f);
    for (std::size_t i = 0; i < original.GetValueCount(); ++i) {
        ASSERT_LE(lower.GetData()[i], original.GetData()[i]);
        ASSERT_GE(upper.GetData()[i], original.GetData()[i]);
    }
}

}  // namespace
