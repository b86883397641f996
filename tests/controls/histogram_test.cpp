// The histogram apart from its window: sampling, smoothing, maxima and the
// picture drawn into the display buffer.
#include <windows.h>

#include <vector>

#include "Dib32.h"
#include "controls/HistogramCounter.h"
#include "controls/HistogramCtrl.h"
#include "gtest_wine.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Pixel (x, y) of a bottom-up buffer, y = 0 being the bottom row.
Rgb At(const CDib32& dib, int x, int y)
{
    const BYTE* p = dib.GetBits() + (size_t(y) * dib.GetWidth() + x) * 4;
    return {p[2], p[1], p[0]};
}

// The checker by its own rule: squares cell wide except the first, which is
// one pixel narrower; the bottom-left square is light.
int Grey(int x, int y, int cell)
{
    auto square = [cell](int v) { return v < cell ? 0 : 1 + (v - cell) / (cell + 1); };
    return (square(x) + square(y)) % 2 == 0 ? 113 : 105;
}

int Lift(int v, int weight)
{
    return ((255 - weight) * v + 255 * weight) >> 8;
}

TEST(HistogramCounter, StartsAsRampsAndCountsEveryEighthPixelOfEveryEighthRow)
{
    CHistogramCounter counter;
    for (int i : {0, 1, 128, 255}) {
        EXPECT_EQ(counter.Red()[i], UINT(i));
        EXPECT_EQ(counter.Blue()[i], UINT(i));
    }

    // 17 x 9 pixels of 3 bytes: samples at columns 0, 8, 16 of rows 0 and 8.
    const int width = 17, height = 9, bpp = 3;
    std::vector<BYTE> bits(size_t(width) * height * bpp, 7);
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8) {
            BYTE* p = &bits[(size_t(y) * width + x) * bpp];
            p[0] = 10, p[1] = 20, p[2] = BYTE(30 + x);  // blue, green, red
        }
    counter.Count(bits.data(), width, height, bpp);
    EXPECT_EQ(counter.Blue()[10], 6u);
    EXPECT_EQ(counter.Green()[20], 6u);
    EXPECT_EQ(counter.Red()[30], 2u);
    EXPECT_EQ(counter.Red()[38], 2u);
    EXPECT_EQ(counter.Red()[46], 2u);
    EXPECT_EQ(counter.Red()[7], 0u);  // no pixel between the samples is read
    EXPECT_EQ(counter.Red()[255], 0u);

    // No size: nothing counted. No pixels at all: the tables are cleared,
    // so a display does not smooth counts it smoothed before once more.
    counter.Count(bits.data(), 0, height, bpp);
    EXPECT_EQ(counter.Blue()[10], 0u);
    counter.Count(bits.data(), width, height, bpp);
    counter.Count(nullptr, width, height, bpp);
    for (int i = 0; i < CHistogramCounter::kBins; ++i)
        ASSERT_EQ(counter.Red()[i] + counter.Green()[i] + counter.Blue()[i], 0u) << i;
}

TEST(HistogramGraph, SmoothsTwiceInPlaceWithinTheBins)
{
    struct Case {
        std::vector<UINT> table;
        int bins;
        std::vector<UINT> smoothed;
    };
    const Case cases[] = {
        // Each bin with its upper neighbour (already averaged ones feed the
        // next), the last with its lower one; twice.
        {{0, 0, 8, 0}, 4, {2, 4, 3, 2}},
        {{4, 4, 4, 4}, 4, {4, 4, 4, 4}},
        // Entries from the bin count on are neither read nor written.
        {{8, 0, 0, 1000}, 3, {2, 0, 0, 1000}},
        // Fewer than two bins: nothing around the table is touched.
        {{5, 9, 7}, 1, {5, 9, 7}},
        {{5, 9, 7}, 0, {5, 9, 7}},
    };
    for (const Case& c : cases) {
        // A guard before the table catches a write below it.
        std::vector<UINT> memory = {77};
        memory.insert(memory.end(), c.table.begin(), c.table.end());
        HistogramGraph::Smooth(memory.data() + 1, c.bins);
        EXPECT_EQ(memory[0], 77u);
        EXPECT_EQ(std::vector<UINT>(memory.begin() + 1, memory.end()), c.smoothed) << c.bins;
    }
}

TEST(HistogramGraph, MaximumComparesSignedWithinTheBins)
{
    const UINT table[] = {3, 0x80000000u, 9, 50};
    EXPECT_EQ(HistogramGraph::Maximum(table, 3), 9);
    EXPECT_EQ(HistogramGraph::Maximum(table, 0), 0);
    const UINT zeros[] = {0, 0};
    EXPECT_EQ(HistogramGraph::Maximum(zeros, 2), 0);
}

TEST(HistogramGraph, CheckerSquaresAreCellPlusOneWideAfterTheFirst)
{
    for (int width : {16, 40, 7}) {
        CDib32 dib;
        dib.Create(width, 23);
        HistogramGraph::PaintChecker(dib);
        const int cell = width / 8;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(At(dib, x, y).r, Grey(x, y, cell)) << width << " at " << x << "," << y;
        EXPECT_EQ(At(dib, 0, 0), (Rgb{113, 113, 113}));
    }
}

TEST(HistogramGraph, ColumnsRiseToEachChannelsOwnMaximum)
{
    // An all-black picture: every sample in bin 0, so the columns of bin 0
    // are full height and every other column lifts only its bottom row.
    const int width = 16, height = 10, cell = 2;
    CHistogramCounter counter;
    std::vector<BYTE> black(64 * 64 * 4, 0);
    counter.Count(black.data(), 64, 64, 4);
    UINT* tables[3] = {counter.Red(), counter.Green(), counter.Blue()};
    int maxima[3];
    for (int c = 0; c < 3; ++c) {
        HistogramGraph::Smooth(tables[c], 255);
        maxima[c] = HistogramGraph::Maximum(tables[c], 255);
    }
    CDib32 dib;
    dib.Create(width, height);
    HistogramGraph::Render(dib, tables, maxima, 255);
    auto grey = [&](int x, int y, int weight) {
        const int v = Lift(Grey(x, y, cell), weight);
        return Rgb{v, v, v};
    };
    EXPECT_EQ(At(dib, 0, 0), grey(0, 0, 160));
    EXPECT_EQ(At(dib, 0, height - 2), grey(0, height - 2, 160));
    EXPECT_EQ(At(dib, 0, height - 1), grey(0, height - 1, 60));  // the darker top pixel
    for (int x = 1; x < width; ++x) {
        EXPECT_EQ(At(dib, x, 0), grey(x, 0, 60)) << x;
        EXPECT_EQ(At(dib, x, 1).r, Grey(x, 1, cell)) << x;
    }

    // One channel alone: red counts in bin 100 only, green and blue empty.
    std::vector<UINT> red(255, 0), none(255, 0);
    red[100] = 40;
    const UINT* single[3] = {red.data(), none.data(), none.data()};
    const int singleMaxima[3] = {40, 0, 0};
    HistogramGraph::Render(dib, single, singleMaxima, 255);
    const int column = 7;  // trunc(7 x 255 / 16) = 111: an empty bin
    const int redColumn = 6;  // trunc(6 x 255 / 16) = 95: still empty
    EXPECT_EQ(At(dib, column, 0).g, Lift(Grey(column, 0, cell), 60));
    EXPECT_EQ(At(dib, redColumn, 3).r, Grey(redColumn, 3, cell));
}

TEST(HistogramGraph, ReadsNoBinBeyondTheCount)
{
    // Four bins: every column from the second on shows bin 3, never the
    // entry after the table.
    std::vector<UINT> table = {10, 0, 0, 0, 1000000};
    const UINT* tables[3] = {table.data(), table.data(), table.data()};
    const int maxima[3] = {10, 10, 10};
    CDib32 dib;
    dib.Create(16, 10);
    HistogramGraph::Render(dib, tables, maxima, 4);
    EXPECT_EQ(At(dib, 15, 9).r, Grey(15, 9, 2));
    EXPECT_EQ(At(dib, 0, 9).r, Lift(Grey(0, 9, 2), 60));
}

TEST(HistogramCtrl, RampsBeforeAnyCountShowAGreyWedge)
{
    CHistogramCounter counter;
    CHistogramCtrl ctrl;
    // Without a window: Create still sizes the buffers.
    ctrl.Create(CRect(0, 0, 64, 40), nullptr);
    ctrl.SetHistogram(counter.Red(), counter.Green(), counter.Blue(), 255);
    EXPECT_EQ(ctrl.GetMaximum(0), ctrl.GetMaximum(2));
    const CDib32& shown = ctrl.GetDisplayBuffer();
    ASSERT_TRUE(shown.IsValid());
    int previousTop = -1;
    for (int x = 0; x < 64; x += 9) {
        int top = 0;
        for (int y = 0; y < 40; ++y) {
            const Rgb c = At(shown, x, y);
            ASSERT_EQ(c.r, c.g);
            ASSERT_EQ(c.g, c.b);
            if (c.r > 150)
                top = y;
        }
        EXPECT_GE(top, previousTop) << x;
        previousTop = top;
    }
    EXPECT_GT(previousTop, 30);
}

}  // namespace
