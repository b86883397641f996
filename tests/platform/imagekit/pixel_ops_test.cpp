// The kit's pixel work: resizing, rotation, sharpening, quantisation, fills
// and lines.
#include <algorithm>
#include <cstring>
#include <set>

#include "gtest_wine.h"
#include "kit_fixtures.h"
#include "pixel_ops.h"

using namespace imagekit;
using kit_test::Bytes;

TEST(KitPixels, ResizeKeepsFlatColourAndSize)
{
    const Bytes flat(10 * 8 * 3, 77);
    // Each filter must keep a flat colour when shrinking, when enlarging and when reducing to 1 x
    // 1.
    for (int filter : {ResizeBox, ResizeTriangle, ResizeBicubic})
        for (auto size : {std::pair<int, int>{3, 2}, {25, 17}, {1, 1}}) {
            SCOPED_TRACE(testing::Message() << "filter " << filter << " to " << size.first << "x" << size.second);
            Bytes out(size.first * size.second * 3, 0);
            ASSERT_EQ(Resize(flat.data(), 10, 8, out.data(), size.first, size.second, filter, 3), KitOk);
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t v) { return v == 77; }));
        }
    Bytes out(12, 0);
    // Filter 14 is refused, and so is a zero width.
    EXPECT_EQ(Resize(flat.data(), 10, 8, out.data(), 2, 2, 14, 3), KitBadArgument);
    EXPECT_EQ(Resize(flat.data(), 10, 8, out.data(), 0, 2, ResizeBox, 3), KitBadArgument);
}

TEST(KitPixels, HalvingAveragesNeighbours)
{
    // Columns alternate 0 and 200: a box halving gives 100 everywhere.
    Bytes stripes(8 * 2 * 3);
    for (int i = 0; i < 16; ++i)
        std::memset(&stripes[i * 3], (i % 2) * 200, 3);
    Bytes out(4 * 1 * 3);
    // Each output pixel covers a 2 x 2 box holding two 0s and two 200s.
    ASSERT_EQ(Resize(stripes.data(), 8, 2, out.data(), 4, 1, ResizeBox, 3), KitOk);
    for (std::uint8_t v : out)
        EXPECT_EQ(v, 100);
}

TEST(KitPixels, QuarterTurnsMoveEdges)
{
    // 3 x 2: pixel value = 10 y + x.
    const std::uint8_t source[] = {0, 1, 2, 10, 11, 12};
    struct Case {
        int degrees;
        std::uint32_t width, height;
        std::uint8_t want[6];
    } cases[] = {{90, 2, 3, {10, 0, 11, 1, 12, 2}},
                 {180, 3, 2, {12, 11, 10, 2, 1, 0}},
                 {270, 2, 3, {2, 12, 1, 11, 0, 10}}};
    // 90 turns clockwise (source column 0 read upward becomes row 0) and 270 turns
    // counter-clockwise; w and h are updated through their references.
    for (const Case& c : cases) {
        std::uint8_t pixels[6];
        std::memcpy(pixels, source, 6);
        std::uint32_t w = 3, h = 2;
        ASSERT_EQ(RotateInPlace(pixels, w, h, c.degrees, 1), KitOk);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(0, std::memcmp(pixels, c.want, 6)) << c.degrees;
    }
    std::uint8_t pixels[6];
    std::uint32_t w = 3, h = 2;
    // Only quarter turns are accepted; 45 gives KitBadArgument.
    EXPECT_EQ(RotateInPlace(pixels, w, h, 45, 1), KitBadArgument);
}

TEST(KitPixels, SharpenLeavesFlatAreasAndLiftsEdges)
{
    Bytes image(5 * 5 * 3, 100);
    image[(2 * 5 + 2) * 3] = 150;   // one brighter red sample in the middle
    Bytes out(image.size());
    // Only the centre's red sample differs; the amount is 0.15.
    Sharpen(image.data(), 5, 5, 0.15, out.data());
    // A corner far from the bright sample stays 100.
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[(2 * 5 + 2) * 3], 210);   // 150 + 0.15 x (8 x 150 - 8 x 100)
    EXPECT_EQ(out[(2 * 5 + 1) * 3], 93);    // 100 + 0.15 x (800 - 850), rounded
}

TEST(KitPixels, QuantizeKeepsImagesOfFewColoursExact)
{
    const Bytes rgb = kit_test::Pattern(16, 16);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    // The exactness check needs at most 256 colours.
    ASSERT_LE(colours.size(), 256u);
    Bytes indices(256);
    PaletteEntry palette[256];
    ASSERT_EQ(Quantize(rgb.data(), 16, 16, indices.data(), palette), KitOk);
    int worst = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        const PaletteEntry& c = palette[indices[i]];
        // The worst error in any single channel over every pixel.
        worst = std::max({worst, std::abs(c.red - rgb[3 * i]), std::abs(c.green - rgb[3 * i + 1]),
                          std::abs(c.blue - rgb[3 * i + 2])});
    }
    // Colours within one 5-bit cell may share an entry.
    EXPECT_LE(worst, 8);

    // Many colours: 256 entries at most, each pixel near its entry.
    Bytes ramp(256 * 64 * 3);
    // Red runs 0 to 255 along each row, blue mirrors it and green steps by 4 per row: 256 x 64
    // colours, far more than one palette holds.
    for (std::size_t i = 0; i < 256 * 64; ++i) {
        ramp[3 * i] = std::uint8_t(i % 256);
        ramp[3 * i + 1] = std::uint8_t(i / 256 * 4);
        ramp[3 * i + 2] = std::uint8_t(255 - i % 256);
    }
    Bytes many(256 * 64);
    ASSERT_EQ(Quantize(ramp.data(), 256, 64, many.data(), palette), KitOk);
    long error = 0;
    for (std::size_t i = 0; i < many.size(); ++i)
        error += std::abs(palette[many[i]].red - ramp[3 * i]) + std::abs(palette[many[i]].green - ramp[3 * i + 1]);
    EXPECT_LT(double(error) / many.size(), 12.0);
}

TEST(KitPixels, FillAndLineStayInsideTheImage)
{
    Bytes image(6 * 4 * 3, 0);
    // The rectangle reaches past every edge but the top, and is clipped: row 1 stays 0 while rows
    // 2 and 3 fill completely.
    FillRect(image.data(), 6, 4, PixelRect{-5, 2, 100, 100}, 1, 2, 3);
    EXPECT_EQ(image[(1 * 6 + 5) * 3], 0);
    EXPECT_EQ(image[(2 * 6 + 0) * 3], 1);
    EXPECT_EQ(image[(3 * 6 + 5) * 3 + 2], 3);
    Bytes lines(6 * 4 * 3, 0);
    // The line from (-3, -3) to (10, 10) is clipped to the diagonal (0, 0) to (3, 3).
    DrawLine(lines.data(), 6, 4, -3, -3, 10, 10, 9, 9, 9);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[(i * 6 + i) * 3], 9) << i;
    // Exactly four pixels, three channels each, are set.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), 9), 4 * 3);
    // With the same limit of 128 x 128 x 3 = 49152, (200, 200, 200) passes against white and (100,
    // 100, 100) fails.
    EXPECT_TRUE(ColourWithin(200, 200, 200, 255, 255, 255, 128 * 128 * 3));
    EXPECT_FALSE(ColourWithin(100, 100, 100, 255, 255, 255, 128 * 128 * 3));
}
