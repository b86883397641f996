// The triangle resamplers: contribution tables against worked examples, the
// 24-bit and 32-bit byte rules, identity and flat-colour resizes.
#include <cstdint>
#include <vector>

#include "Resampler.h"
#include "Resampler32.h"
#include "gtest_wine.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct TableCase {
    const char* name;
    int inputs;
    int outputs;
    int output;
    int taps;
    int first;
    int last;
    std::vector<double> weights;  // from first to last
};

class ResampleTableCases : public ::testing::TestWithParam<TableCase> {};

TEST_P(ResampleTableCases, EntryHasTheWindowAndWeights)
{
    const TableCase& c = GetParam();
    ResampleTable table = CResampler().BuildContributions(c.outputs, c.inputs,
                                                          double(c.outputs) / c.inputs);
    ASSERT_EQ(table.count, c.outputs);
    EXPECT_EQ(table.taps, c.taps);
    const ResampleContribution& e = table.entries[c.output];
    EXPECT_EQ(e.first, c.first);
    ASSERT_EQ(e.last, c.last);
    for (int k = c.first; k <= c.last; ++k)
        EXPECT_DOUBLE_EQ(e.weights[k - c.first], c.weights[k - c.first]) << "input " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ResampleTableCases,
    ::testing::Values(
        // Halving: support 2, the triangle 0.5, 0.25, 0 normalised.
        TableCase{"halve_first", 1000, 500, 0, 5, 0, 2, {2.0 / 3, 1.0 / 3, 0.0}},
        TableCase{"halve_middle", 1000, 500, 100, 5, 198, 202, {0, 0.25, 0.5, 0.25, 0}},
        // Doubling: linear between the neighbours of j / 2, clamped at the end.
        TableCase{"double_between", 2, 4, 1, 3, 0, 1, {0.5, 0.5}},
        TableCase{"double_past_end", 2, 4, 3, 3, 0, 1, {0.0, 1.0}},
        // Scale 1: each output is its own input.
        TableCase{"identity", 7, 7, 3, 3, 2, 4, {0.0, 1.0, 0.0}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST(Resampler, PairEnlargedTruncatesIn24BitAndRoundsIn32Bit)
{
    // Output 1 of (100, 101) doubled sums to 100.5.
    Bytes rgb = {100, 100, 100, 101, 101, 101};
    Bytes rgbOut(4 * 3);
    ASSERT_TRUE(CResampler().Resize(rgb.data(), 2, 1, rgbOut.data(), 4, 1));
    EXPECT_EQ(rgbOut[3], 100);

    Bytes dib = {100, 100, 100, 100, 101, 101, 101, 101};
    Bytes dibOut(4 * 4);
    ASSERT_TRUE(CResampler32().Resize(dib.data(), 2, 1, dibOut.data(), 4, 1));
    EXPECT_EQ(dibOut[4], 101);
    EXPECT_EQ(dibOut[7], 101) << "the fourth byte is resampled too";
}

Bytes Pattern(int width, int height, int channels)
{
    Bytes b(std::size_t(width) * height * channels);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>((i * 7919u) >> 3);
    return b;
}

TEST(Resampler, SameSizeReturnsTheSourceUnchanged)
{
    Bytes rgb = Pattern(31, 17, 3), out(rgb.size());
    ASSERT_TRUE(CResampler().Resize(rgb.data(), 31, 17, out.data(), 31, 17));
    EXPECT_EQ(out, rgb);

    Bytes dib = Pattern(31, 17, 4), out32(dib.size());
    ASSERT_TRUE(CResampler32().Resize(dib.data(), 31, 17, out32.data(), 31, 17));
    EXPECT_EQ(out32, dib);
}

TEST(Resampler, FlatColourStaysThatColourAtEveryScale)
{
    const unsigned char colour[3] = {201, 37, 254};
    const int sizes[][4] = {{97, 61, 40, 23}, {40, 23, 97, 61}, {300, 7, 113, 29}, {3, 3, 1, 1}};
    for (const auto& s : sizes) {
        Bytes rgb(std::size_t(s[0]) * s[1] * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = colour[i % 3];
        Bytes out(std::size_t(s[2]) * s[3] * 3);
        ASSERT_TRUE(CResampler().Resize(rgb.data(), s[0], s[1], out.data(), s[2], s[3]));
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], colour[i % 3]) << s[0] << "x" << s[1] << " to " << s[2] << "x"
                                             << s[3] << " value " << i;
    }
}

TEST(Resampler, ShrinkAveragesOverTheTriangle)
{
    // 0, 90, 180, 255 ... halved: output 1 centres on input 2 with weights
    // 0.25, 0.5, 0.25 on inputs 1..3.
    Bytes row = {0, 90, 180, 255, 30, 60};
    Bytes grey;
    for (unsigned char v : row)
        grey.insert(grey.end(), {v, v, v});
    Bytes half(3 * 3);
    CResampler().ResampleRows(grey.data(), 6, 1, half.data(), 3, 1);
    EXPECT_EQ(half[3], 176);  // 22.5 + 90 + 63.75
}

TEST(Resampler, RefusesSizesThatAreNotPositive)
{
    Bytes rgb = Pattern(4, 4, 3), out(48, 77);
    EXPECT_FALSE(CResampler().Resize(rgb.data(), 4, 4, out.data(), 0, 4));
    EXPECT_FALSE(CResampler().Resize(rgb.data(), -4, 4, out.data(), 4, 4));
    EXPECT_FALSE(CResampler32().Resize(rgb.data(), 4, 4, out.data(), 4, -1));
    EXPECT_EQ(out, Bytes(48, 77));
}

}  // namespace
