// The triangle resamplers: contribution tables against worked examples, the
// 24-bit and 32-bit byte rules, identity and flat-colour resizes, and the
// 24-bit rule on 32-bit pixels in bands against the 24-bit resize.
#include <algorithm>
#include <cstdint>
#include <thread>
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

// Each band on a thread of its own, all started at once, the bands of
// uneven heights (1, 2, 3, ... rows) and started from the last.
void UnevenBandsOnThreads(int rows, const std::function<void(int, int)>& work)
{
    std::vector<std::pair<int, int>> bands;
    for (int first = 0, height = 1; first < rows; first += height++)
        bands.emplace_back(first, std::min(rows, first + height));
    std::vector<std::thread> threads;
    for (auto band = bands.rbegin(); band != bands.rend(); ++band)
        threads.emplace_back([&work, band] { work(band->first, band->second); });
    for (std::thread& t : threads)
        t.join();
}

void OneBand(int rows, const std::function<void(int, int)>& work)
{
    work(0, rows);
}

// A plain resize written out here: each output byte of the row pass and
// then of the column pass is the sum over its window, in window order, of
// weight times sample, lifted by lift and truncated into 0..255.
Bytes PlainResize(const Bytes& source, int channels, int sw, int sh, int dw, int dh, double lift)
{
    // Sample k of line i, channel c, is in[i * line + k * step + c]; output j
    // goes to out[i * outLine + j * outStep + c].
    auto pass = [&](const Bytes& in, std::size_t line, std::size_t step, Bytes& out,
                    std::size_t outLine, std::size_t outStep, int lines, int inputs, int outputs) {
        const ResampleTable table = BuildResampleTable(outputs, inputs, double(outputs) / inputs);
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < outputs; ++j)
                for (int c = 0; c < channels; ++c) {
                    const ResampleContribution& e = table.entries[j];
                    double sum = 0.0;
                    for (int k = e.first; k <= e.last; ++k)
                        sum += e.weights[k - e.first] * in[i * line + k * step + c];
                    const double v = sum + lift;
                    out[i * outLine + j * outStep + c] =
                        static_cast<unsigned char>(v <= 0.0 ? 0 : v >= 255.0 ? 255 : int(v));
                }
    };
    const std::size_t pixel = channels;
    Bytes middle(std::size_t(dw) * sh * channels), out(std::size_t(dw) * dh * channels);
    pass(source, sw * pixel, pixel, middle, dw * pixel, pixel, sh, sw, dw);
    pass(middle, pixel, dw * pixel, out, pixel, dw * pixel, dw, sh, dh);
    return out;
}

const int kSizes[][4] = {{97, 61, 40, 23}, {40, 23, 97, 61}, {300, 7, 113, 29},
                         {31, 17, 31, 17}, {13, 1, 5, 1},    {3, 3, 1, 1}};

TEST(Resampler, BothRulesGiveTheBytesOfThePlainResize)
{
    for (const auto& s : kSizes) {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " to " << s[2] << "x" << s[3]);
        const Bytes rgb = Pattern(s[0], s[1], 3);
        Bytes out(std::size_t(s[2]) * s[3] * 3);
        ASSERT_TRUE(CResampler().Resize(rgb.data(), s[0], s[1], out.data(), s[2], s[3]));
        EXPECT_TRUE(out == PlainResize(rgb, 3, s[0], s[1], s[2], s[3], 1e-7));

        const Bytes dib = Pattern(s[0], s[1], 4);
        Bytes out32(std::size_t(s[2]) * s[3] * 4);
        for (const RowBandRunner& runner : {RowBandRunner(), RowBandRunner(UnevenBandsOnThreads)}) {
            ASSERT_TRUE(CResampler32().Resize(dib.data(), s[0], s[1], out32.data(), s[2], s[3], runner));
            EXPECT_TRUE(out32 == PlainResize(dib, 4, s[0], s[1], s[2], s[3], 0.5));
        }
    }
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
    EXPECT_FALSE(CResampler().ResizePixels32(rgb.data(), 16, 4, 4, out.data(), 16, 0, 3, OneBand));
    EXPECT_EQ(out, Bytes(48, 77));
}

TEST(Resampler, Pixels32InBandsHaveTheColoursOfThe24BitResize)
{
    // Part of a bottom-up 32-bit image: columns 3.. of a row 7 pixels wider,
    // its top row stored last; the output bottom-up too, in a buffer one
    // row longer whose extra row must stay untouched.
    for (const RowBandRunner& runner : {RowBandRunner(OneBand), RowBandRunner(UnevenBandsOnThreads)}) {
        for (const auto& s : kSizes) {
            const int sw = s[0], sh = s[1], dw = s[2], dh = s[3];
            SCOPED_TRACE(testing::Message() << sw << "x" << sh << " to " << dw << "x" << dh);
            const int stored = sw + 7;
            Bytes image = Pattern(stored, sh, 4);
            for (std::size_t i = 3; i < image.size(); i += 4)
                image[i] = 0;
            Bytes rgb;
            for (int y = 0; y < sh; ++y) {
                const unsigned char* px = &image[(std::size_t(sh - 1 - y) * stored + 3) * 4];
                for (int x = 0; x < sw; ++x, px += 4)
                    rgb.insert(rgb.end(), {px[2], px[1], px[0]});
            }
            Bytes expected(std::size_t(dw) * dh * 3);
            ASSERT_TRUE(CResampler().Resize(rgb.data(), sw, sh, expected.data(), dw, dh));

            Bytes out(std::size_t(dw) * (dh + 1) * 4, 77);
            const std::ptrdiff_t row = std::ptrdiff_t(dw) * 4;
            ASSERT_TRUE(CResampler().ResizePixels32(
                &image[(std::size_t(sh - 1) * stored + 3) * 4], -std::ptrdiff_t(stored) * 4, sw,
                sh, &out[std::size_t(dh) * row], -row, dw, dh, runner));
            EXPECT_EQ(Bytes(out.begin(), out.begin() + row), Bytes(std::size_t(row), 77));
            int differing = 0;
            for (int y = 0; y < dh; ++y) {
                for (int x = 0; x < dw; ++x) {
                    const unsigned char* px = &out[std::size_t(dh - y) * row + x * 4];
                    const unsigned char* want = &expected[(std::size_t(y) * dw + x) * 3];
                    differing += px[0] != want[2] || px[1] != want[1] || px[2] != want[0] || px[3];
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace
