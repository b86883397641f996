// The float histogram and local equalisation: clipping, mapping and lookup
// against worked examples, coverage of the whole image by the interpolation
// cells, and the flat and darkest pixels.
#include <algorithm>
#include <numeric>
#include <vector>

#include "FloatHistogram.h"
#include "gtest_wine.h"
#include "tone_fixtures.h"

namespace {

using namespace tone_test;

TEST(FloatHistogram, ClipOfOneFullTileKeepsItsTotal)
{
    // A 167 x 167 tile all in one bin: limit trunc(27889 x 6.4 / 500) = 356.
    CFloatHistogram h;
    h.Init(500, 0.0f, 1.0f);
    h.Fill(0.0f);
    h.Add(0.5f, 27889.0f);
    h.Clip(6.4f);
    const float* bins = h.GetBins();
    EXPECT_EQ(*std::max_element(bins, bins + 500), 356.0f);
    EXPECT_EQ(h.Sum(), 27889.0f);
    EXPECT_EQ(*std::min_element(bins, bins + 500), 55.0f) << "trunc(27533 / 500) to every bin";
}

TEST(FloatHistogram, ClipCutsRaisesAndSpreadsBinByBin)
{
    const struct {
        const char* how;
        std::vector<float> bins;
        float factor;
        std::vector<float> clipped;
    } cases[] = {
        {// Total 42: limit trunc(42 x 1 / 6) = 7, excess 30 - 7 = 23,
         // increment trunc(23 / 6) = 3, upper 7 - 3 = 4. In order: 1 -> 4
         // (excess 20); 7 is above upper: to the limit, excess less 7 - 4
         // (17); 0 -> 3 (14); 30 cut to 7; 4 is not above upper: 7 (11);
         // 0 -> 3 (8). Left over one unit at a time: start 0, step
         // trunc(6 / 8) raised to 1: bins 0, 2, 5 (5 left); start 1, step 1:
         // bins 2, 5 (3); start 2, step 2: bin 2 (2); starts 3 and 4, step
         // 3: bins 3 and 4 are full; start 5: bin 5 (1). No round after the
         // last start: one unit stays unplaced.
         "a bin at the limit, one at upper and a leftover",
         {1, 7, 0, 30, 4, 0}, 1.0f, {5, 7, 6, 7, 7, 6}},
        {// Total 4: limit trunc(4 x 0.5 / 6) = 0, raised to 1; excess 2,
         // increment 0, upper 1. The 3 is cut to 1; start 0, step 3: bin 0
         // is full, bin 3 takes one; start 1, step 6: bin 1 takes the last.
         "a limit raised to one",
         {3, 0, 1, 0, 0, 0}, 0.5f, {1, 1, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const int count = int(c.bins.size());
        CFloatHistogram h;
        h.Init(count, 0.0f, float(count - 1));
        h.Fill(0.0f);
        for (int i = 0; i < count; ++i)
            h.Add(float(i), c.bins[i]);
        const float* b = h.GetBins();
        ASSERT_EQ(std::vector<float>(b, b + count), c.bins) << c.how;
        h.Clip(c.factor);
        EXPECT_EQ(std::vector<float>(b, b + count), c.clipped) << c.how;
    }
}

TEST(FloatHistogram, AddPlacesValuesAndIgnoresOutsiders)
{
    CFloatHistogram h;
    h.Init(0, 0.0f, 1.0f);
    EXPECT_EQ(h.GetCount(), 1);
    h.Init(5, 0.0f, 1.0f);
    h.Fill(0.0f);
    for (float v : {0.0f, 0.24f, 0.25f, 1.0f, 1.5f, -0.1f})
        h.Add(v, 1.0f);
    const float* b = h.GetBins();
    EXPECT_EQ(std::vector<float>(b, b + 5), (std::vector<float>{2, 1, 0, 0, 1}));
    EXPECT_EQ(h.Sum(), 4.0f);
}

TEST(FloatHistogram, MappingAccumulatesAndLooksUpBetweenBins)
{
    CFloatHistogram h;
    h.Init(500, 0.0f, 1.0f);
    h.Fill(1.0f);
    CFloatHistogram map;
    map.MakeMapping(h, 0.0f, 1.0f);
    ASSERT_EQ(map.GetCount(), 501);
    EXPECT_EQ(map.GetBins()[0], 0.0f);
    EXPECT_EQ(map.GetBins()[500], 1.0f);
    // Lookup of 1.0 in 501 bins lands on bin 499, the top interval's start.
    EXPECT_EQ(map.Lookup(1.0f), map.GetBins()[499]);
    EXPECT_FLOAT_EQ(map.Lookup(0.5f), 0.499f);
    EXPECT_EQ(map.Lookup(-3.0f), 0.0f);

    CFloatHistogram none;
    none.Init(500, 0.0f, 1.0f);
    none.Fill(0.0f);
    map.MakeMapping(none, 0.25f, 1.0f);
    EXPECT_EQ(map.GetBins()[300], 0.25f) << "an empty histogram maps everything to a";
}

TEST(FloatHistogram, BlendWithTheIdentity)
{
    CFloatHistogram map;
    map.Init(4, 0.0f, 1.0f);
    map.Fill(1.0f);
    map.BlendIdentity(0.25f);
    // i x 0.25 x 0.75 + 0.25 x 1
    const float* b = map.GetBins();
    EXPECT_EQ(std::vector<float>(b, b + 4), (std::vector<float>{0.25f, 0.4375f, 0.625f, 0.8125f}));
}

TEST(LocalEqualize, NormalisationIsWorkedInDoubleAndStoredAsFloat)
{
    // Between 0.1 and 0.9 each value lands on its exact eighth; worked in
    // single precision, v - min is rounded first and 0.5 gives 0.50000006.
    const std::vector<float> values{0.1f, 0.2f, 0.25f, 0.35f, 0.45f, 0.5f, 0.9f};
    const std::vector<float> expected{0.0f, 0.125f, 0.1875f, 0.3125f, 0.4375f, 0.5f, 1.0f};
    CFloatImage luminance, result;
    luminance.Allocate(int(values.size()), 1, 1);
    std::copy(values.begin(), values.end(), luminance.GetData());
    CToneProcessor p;
    p.EqualizeLuminance(luminance, result, 6.0, 1.0, 0.3);
    const float* l = luminance.GetData();
    EXPECT_EQ(std::vector<float>(l, l + values.size()), expected);
}

TEST(LocalEqualize, CellsReachEveryRowAndColumn)
{
    // 1000 x 750 is covered by its cells as they are; 37 x 29, 11 x 11 and
    // 5 x 3 leave rows and columns past the truncated half cells unless the
    // last cells reach the edge. Half the identity blended in gives every
    // pixel that is not among the darkest a positive result.
    for (const auto& size : {std::pair<int, int>{1000, 750}, {37, 29}, {11, 11}, {5, 3}}) {
        const int w = size.first, h = size.second;
        const Picture picture = Synthetic(w, h, w + h);
        CFloatImage rgb, luminance, result;
        rgb.FromRGB(picture.rgb.data(), w, h);
        luminance.MakeLuminance(rgb);
        CToneProcessor p;
        p.EqualizeLuminance(luminance, result, 6.0, 0.5, 0.3);
        int uncovered = 0;
        for (std::size_t i = 0; i < result.GetValueCount(); ++i)
            uncovered += luminance.GetData()[i] > 0.01f && !(result.GetData()[i] > 0.0f);
        EXPECT_EQ(uncovered, 0) << w << "x" << h;
    }
}

TEST(LocalEqualize, AmountZeroKeepsTheNormalisedLuminance)
{
    const Picture picture = Synthetic(90, 70, 1);
    CFloatImage rgb, luminance, result;
    rgb.FromRGB(picture.rgb.data(), 90, 70);
    luminance.MakeLuminance(rgb);
    CToneProcessor p;
    p.EqualizeLuminance(luminance, result, 6.0, 0.0, 0.3);
    // The identity of 501 bins looked up over 499 intervals: v x 499 / 501.
    for (std::size_t i = 0; i < result.GetValueCount(); ++i)
        ASSERT_NEAR(result.GetData()[i], luminance.GetData()[i], 2.01 / 501) << i;
}

TEST(LocalEqualize, FlatImageStaysAsItIs)
{
    const Picture grey = Flat(40, 30, 120, 60, 200);
    CToneProcessor p;
    CFloatImage& working = p.GetWorkingImage();
    working.FromRGB(grey.rgb.data(), 40, 30);
    p.LocalEqualize(working, 6.0, 1.0, 0.3);
    Bytes out(grey.rgb.size());
    working.ToRGB(out.data(), 40, 30);
    EXPECT_EQ(out, grey.rgb);
}

TEST(LocalEqualize, DarkestPixelsEndBlackAndOthersKeepTheirHue)
{
    Picture picture = Synthetic(48, 36, 4);
    picture.rgb[0] = picture.rgb[1] = picture.rgb[2] = 0;
    CToneProcessor p;
    CFloatImage& working = p.GetWorkingImage();
    working.FromRGB(picture.rgb.data(), 48, 36);
    p.LocalEqualize(working, 6.0, 0.7, 0.3);
    const float* v = working.GetData();
    EXPECT_EQ(v[0] + v[1] + v[2], 0.0f);
    // Every channel of a pixel is scaled by the same ratio.
    const std::size_t i = 3 * (20 * 48 + 30);
    CFloatImage original;
    original.FromRGB(picture.rgb.data(), 48, 36);
    const float* in = original.GetData() + i;
    ASSERT_GT(in[0], 0.0f);
    EXPECT_FLOAT_EQ(v[i + 1] / in[1], v[i] / in[0]);
}

}  // namespace
