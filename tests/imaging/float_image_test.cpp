// The float image: byte conversions both ways, layout of the DIB forms, size
// checks of the read-backs and the element-wise operations.
#include <cmath>
#include <limits>
#include <vector>

#include "FloatImage.h"
#include "PixelValues.h"
#include "gtest_wine.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(FloatImage, FloatToByteTruncatesAndClamps)
{
    const struct {
        float value;
        int byte;
    } cases[] = {{1.0f, 255},  {0.5f, 127},  {-0.2f, 0}, {7.0f, 255},
                 {0.999f, 254}, {0.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 255}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatToByte(c.value), c.byte) << c.value;
    EXPECT_EQ(ByteToFloat(255), 1.0f);
    EXPECT_EQ(ByteToFloat(0), 0.0f);
    // Every byte must come back unchanged from the trip through float, despite the truncation.
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(FloatToByte(ByteToFloat(static_cast<unsigned char>(b))), b);
}

TEST(FloatImage, RgbAndDibFormsRoundTripWithTheirRowOrder)
{
    // 2 x 2: top row red, green; bottom row blue, white.
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    CFloatImage image;
    image.FromRGB(rgb.data(), 2, 2);
    ASSERT_EQ(image.GetChannels(), 3);
    EXPECT_EQ(image.GetData()[0], 1.0f);
    // Filled with 9 so that any byte left unwritten would show.
    Bytes back(12, 9);
    image.ToRGB(back.data(), 2, 2);
    EXPECT_EQ(back, rgb);

    // Two rows of 8 bytes each, so the DIB form takes four bytes per pixel.
    Bytes dib(16, 77);
    image.ToDIB(dib.data(), 2, 2);
    // First stored row is the bottom row: blue then white, as blue, green, red.
    const Bytes expectedDib = {255, 0, 0, 77, 255, 255, 255, 77, 0, 0, 255, 77, 0, 255, 0, 77};
    EXPECT_EQ(dib, expectedDib) << "the fourth byte keeps what the buffer had";

    CFloatImage fromDib;
    // Reading the DIB form back undoes both the row flip and the blue, green, red order.
    fromDib.FromDIB(dib.data(), 2, 2);
    Bytes again(12);
    fromDib.ToRGB(again.data(), 2, 2);
    EXPECT_EQ(again, rgb);
}

TEST(FloatImage, ReadBackWithAnotherSizeWritesNothing)
{
    CFloatImage image;
    image.Allocate(3, 2, 3);
    // Every call asks for a size other than the 3 x 2 allocated, and the value 42 would expose any
    // write.
    Bytes out(100, 42);
    image.ToRGB(out.data(), 3, 1);
    image.ToRGB(out.data(), 2, 2);
    image.ToDIB(out.data(), 3, 3);
    EXPECT_EQ(out, Bytes(100, 42));
}

TEST(FloatImage, OneChannelReadsBackAsGrey)
{
    CFloatImage map;
    map.Allocate(1, 1, 1);
    map.GetData()[0] = 0.5f;
    Bytes out(3);
    map.ToRGB(out.data(), 1, 1);
    // 0.5 truncates to 127, which fills all three channels.
    EXPECT_EQ(out, Bytes({127, 127, 127}));
}

TEST(FloatImage, LuminanceRefusesImagesWithoutThreeChannels)
{
    CFloatImage rgb;
    rgb.Allocate(2, 1, 3);
    float* v = rgb.GetData();
    v[0] = 1.0f;
    v[4] = 1.0f;
    CFloatImage lum;
    lum.MakeLuminance(rgb);
    ASSERT_EQ(lum.GetChannels(), 1);
    // The weights are applied per pixel; pixel 1 has only green set, through v[4].
    EXPECT_EQ(lum.GetData()[0], 0.299f * 1.0f + 0.587f * 0.0f + 0.114f * 0.0f);
    EXPECT_EQ(lum.GetData()[1], 0.587f);

    // A map of the wrong channel count would be read past its end.
    CFloatImage map;
    map.Allocate(2, 1, 1);
    CFloatImage keep;
    keep.Allocate(5, 5, 1);
    // Neither call changes keep when the source has one channel, so its 5 x 5 buffer survives.
    keep.MakeLuminance(map);
    keep.MakeLuminanceOnce(map);
    EXPECT_EQ(keep.GetWidth(), 5);
    EXPECT_FALSE(keep.IsEmpty());
}

TEST(FloatImage, AllocateReusesTheBufferAndZeroes)
{
    CFloatImage image;
    image.Allocate(4, 3, 1);
    const float* first = image.GetData();
    image.GetData()[5] = 3.0f;
    // Asking for the same size again keeps the buffer's address but zeroes its contents.
    image.Allocate(4, 3, 1);
    EXPECT_EQ(image.GetData(), first);
    EXPECT_EQ(image.GetData()[5], 0.0f);
    image.Free();
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetChannels(), 1) << "the channel count keeps its last value";
}

TEST(FloatImage, ElementWiseOperations)
{
    CFloatImage a, b;
    a.Allocate(3, 1, 1);
    b.Allocate(3, 1, 1);
    float* va = a.GetData();
    float* vb = b.GetData();
    va[0] = 0.25f, va[1] = -1.0f, va[2] = std::numeric_limits<float>::quiet_NaN();
    vb[0] = 0.5f, vb[1] = 0.5f, vb[2] = 0.5f;
    // 0.25 + 0.5 = 0.75, and va[1] becomes -0.5.
    a.Add(b);
    EXPECT_EQ(va[0], 0.75f);
    a.Scale(1.0f);
    EXPECT_EQ(va[0], 0.75f);
    a.Scale(2.0f);
    // 1 - 2 * 0.75 = -0.5 and 1 - 2 * (-0.5) = 2.
    a.SubtractFrom(1.0f);
    EXPECT_EQ(va[0], -0.5f);
    EXPECT_EQ(va[1], 2.0f);
    // -0.5 rises to the low bound and 2 falls to the high one.
    a.Clamp(0.001f, 1.0f);
    EXPECT_EQ(va[0], 0.001f);
    EXPECT_EQ(va[1], 1.0f);
    EXPECT_EQ(va[2], 0.001f) << "a value that does not compare becomes low";

    CFloatImage other;
    other.Allocate(2, 1, 1);
    a.Add(other);  // other size: nothing
    EXPECT_EQ(va[1], 1.0f);
}

TEST(FloatImage, ChannelExtremesNeedMatchingShapes)
{
    CFloatImage rgb;
    rgb.Allocate(2, 1, 3);
    const float px[6] = {0.2f, 0.9f, 0.5f, 0.7f, 0.1f, 0.4f};
    std::copy(px, px + 6, rgb.GetData());
    CFloatImage lo, hi;
    // lo and hi start as copies of channel 0, then take the per-pixel minimum and maximum with
    // channels 1 and 2. Pixel 0 (0.2, 0.9, 0.5) gives 0.2 and 0.9; pixel 1 (0.7, 0.1, 0.4) gives
    // 0.1 and 0.7.
    lo.ExtractChannel(rgb, 0);
    lo.MinWithChannel(rgb, 1);
    lo.MinWithChannel(rgb, 2);
    hi.ExtractChannel(rgb, 0);
    hi.MaxWithChannel(rgb, 1);
    hi.MaxWithChannel(rgb, 2);
    EXPECT_EQ(lo.GetData()[0], 0.2f);
    EXPECT_EQ(lo.GetData()[1], 0.1f);
    EXPECT_EQ(hi.GetData()[0], 0.9f);
    EXPECT_EQ(hi.GetData()[1], 0.7f);

    CFloatImage wide;  // 3 channels of the same pixel count: refused
    wide.Allocate(2, 1, 3);
    // A target with three channels is refused, so its zeroed data stays 0.
    wide.MinWithChannel(rgb, 1);
    EXPECT_EQ(wide.GetData()[0], 0.0f);
    // A three-channel image has no channel 3, so lo keeps 0.2.
    lo.MinWithChannel(rgb, 3);
    EXPECT_EQ(lo.GetData()[0], 0.2f);
}

TEST(FloatImage, ImpossibleSizesFailAsAllocations)
{
    CFloatImage image;
    // Both a negative width and a size whose product overflows throw std::bad_alloc and leave the
    // image empty.
    EXPECT_THROW(image.Allocate(-1, 5, 3), std::bad_alloc);
    EXPECT_THROW(image.Allocate(1 << 30, 1 << 30, 1 << 30), std::bad_alloc);
    EXPECT_TRUE(image.IsEmpty());
}

}  // namespace
