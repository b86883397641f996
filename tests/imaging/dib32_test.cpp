// The 32-bit bitmap: layout of the RGB conversions, reuse and failure of
// its allocation, cropping, the two resizes and drawing through GDI.
#include <windows.h>

#include <climits>
#include <vector>

#include "Dib32.h"
#include "Resampler.h"
#include "Resampler32.h"
#include "gtest_wine.h"
#include "memory_limit.h"
#include "platform/framework/exceptions.h"
#include "../platform/framework/dib_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A bitmap whose stored pixel (x, r) is (x, r, x + r, 0) as blue, green, red.
void Numbered(CDib32& dib, int width, int height)
{
    dib.Create(width, height);
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) {
            BYTE* px = dib.GetBits() + (std::size_t(r) * width + x) * 4;
            px[0] = BYTE(x), px[1] = BYTE(r), px[2] = BYTE(x + r);
        }
    }
}

const BYTE* Pixel(const CDib32& dib, int x, int storedRow)
{
    return dib.GetBits() + (std::size_t(storedRow) * dib.GetWidth() + x) * 4;
}

TEST(Dib32, RgbRowsArriveBottomUpAndRoundTrip)
{
    // 2 x 2 top-down: red, green / blue, white.
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    CDib32 dib;
    dib.FromRGB(rgb.data(), 2, 2);
    ASSERT_TRUE(dib.IsValid());
    const BITMAPINFOHEADER* h = dib.GetHeader();
    EXPECT_EQ(h->biSize, 40u);
    EXPECT_EQ(h->biHeight, 2) << "positive: rows stored bottom-up";
    EXPECT_EQ(h->biBitCount, 32);
    EXPECT_EQ(h->biCompression, DWORD(BI_RGB));
    // First stored row is the last RGB row: blue, then white.
    EXPECT_EQ(Bytes(Pixel(dib, 0, 0), Pixel(dib, 0, 0) + 8), Bytes({255, 0, 0, 0, 255, 255, 255, 0}));
    Bytes back(12, 9);
    dib.ToRGB(back.data(), 2, 2);
    EXPECT_EQ(back, rgb);

    // Rows converted in bands: a tall photo comes back whole.
    Bytes tall(37 * 301 * 3);
    for (std::size_t i = 0; i < tall.size(); ++i)
        tall[i] = BYTE(i * 131 >> 2);
    dib.FromRGB(tall.data(), 37, 301);
    Bytes tallBack(tall.size());
    dib.ToRGB(tallBack.data(), 37, 301);
    EXPECT_EQ(tallBack, tall);
    EXPECT_EQ(Pixel(dib, 36, 0)[3], 0);
}

TEST(Dib32, ToRgbRefusesAnotherSize)
{
    CDib32 dib;
    Numbered(dib, 4, 3);
    Bytes out(100, 9);
    dib.ToRGB(out.data(), 3, 3);
    dib.ToRGB(out.data(), 4, 4);
    EXPECT_EQ(out, Bytes(100, 9));
}

TEST(Dib32, CreateAtTheSameSizeKeepsTheBuffersAndClears)
{
    CDib32 dib;
    Numbered(dib, 5, 4);
    const BYTE* bits = dib.GetBits();
    dib.Create(5, 4);
    EXPECT_EQ(dib.GetBits(), bits);
    EXPECT_EQ(Pixel(dib, 4, 3)[2], 0);
    dib.Free();
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(dib.GetWidth(), 0);
}

// Whether calling f raised the framework's memory exception.
template <class F>
bool RaisesMemoryException(F f)
{
    try {
        f();
    } catch (CException* e) {
        const bool memory = dynamic_cast<CMemoryException*>(e) != nullptr;
        e->Delete();
        return memory;
    }
    return false;
}

TEST(Dib32, ImpossibleSizesRaiseTheMemoryException)
{
    CDib32 dib;
    Numbered(dib, 2, 2);
    // A crop whose width does not fit in an int, rather than one that wraps.
    EXPECT_TRUE(RaisesMemoryException([&] { dib.Crop(INT_MIN, 0, INT_MAX, 1); }));
    EXPECT_EQ(dib.GetWidth(), 2);
    EXPECT_TRUE(RaisesMemoryException([&] { dib.Create(0x7fffffff, 0x7fffffff); }));
    EXPECT_FALSE(dib.IsValid());
}

// A wide region scaled under an address space held at a range of margins:
// the bitmap, the intermediate image (on the calling thread) or a band's
// row of sums (on the engine's threads) is what runs out. Each gives the
// framework's memory exception or a complete result, and the process goes on.
TEST(Dib32, RegionResampledWithTooLittleMemoryRaisesTheMemoryException)
{
    const int width = 60000;   // a band's sums: 60000 x 4 doubles, 1.9 MB
    CDib32 source;
    Numbered(source, width, 4);
    int raised = 0, made = 0;
    for (std::size_t margin = 0; margin <= (std::size_t(24) << 20); margin += std::size_t(1) << 19) {
        CDib32 scaled;
        bool memory = false;
        {
            vt_test::MemoryLimit limit(margin);
            ASSERT_TRUE(limit.Active());
            memory = RaisesMemoryException([&] { scaled.ResampleRegionFrom(source, 0, 0, width, 4, width, 8); });
        }
        if (memory) {
            ++raised;
            EXPECT_FALSE(scaled.IsValid()) << margin;
        } else {
            ++made;
            ASSERT_TRUE(scaled.IsValid()) << margin;
            EXPECT_EQ(scaled.GetHeight(), 8);
        }
    }
    EXPECT_GT(raised, 0);
    EXPECT_GT(made, 0);
}

TEST(Dib32, CropCountsRowsFromTheBottomAndZeroesWhatIsOutside)
{
    CDib32 dib;
    Numbered(dib, 6, 5);
    dib.Crop(4, 3, 8, 6);  // 4 x 3, partly outside on the right and the top
    ASSERT_EQ(dib.GetWidth(), 4);
    ASSERT_EQ(dib.GetHeight(), 3);
    EXPECT_EQ(Bytes(Pixel(dib, 0, 0), Pixel(dib, 0, 0) + 4), Bytes({4, 3, 7, 0}));
    EXPECT_EQ(Bytes(Pixel(dib, 1, 1), Pixel(dib, 1, 1) + 4), Bytes({5, 4, 9, 0}));
    EXPECT_EQ(Bytes(Pixel(dib, 2, 0), Pixel(dib, 2, 0) + 4), Bytes(4, 0));
    EXPECT_EQ(Bytes(Pixel(dib, 0, 2), Pixel(dib, 0, 2) + 4), Bytes(4, 0));

    dib.Crop(1, 0, 1, 3);  // no width: unchanged
    EXPECT_EQ(dib.GetWidth(), 4);
}

// The source resampled to width x height by the 32-bit resampler.
Bytes Resampled(const CDib32& source, int width, int height)
{
    Bytes out(std::size_t(width) * height * 4);
    CResampler32().Resize(source.GetBits(), source.GetWidth(), source.GetHeight(), out.data(),
                          width, height);
    return out;
}

TEST(Dib32, ResizeToCoverScalesThenKeepsTheBottomLeft)
{
    struct {
        int sourceWidth, sourceHeight, scaledWidth, scaledHeight;
    } cases[] = {{400, 300, 74, 55}, {300, 400, 74, 98}, {100, 400, 74, 296}, {800, 100, 400, 50}};
    for (const auto& c : cases) {
        CDib32 source, cover;
        Numbered(source, c.sourceWidth, c.sourceHeight);
        cover.ResizeToCover(source, 74, 50);
        ASSERT_EQ(cover.GetWidth(), 74);
        ASSERT_EQ(cover.GetHeight(), 50);
        const Bytes scaled = Resampled(source, c.scaledWidth, c.scaledHeight);
        for (int r = 0; r < 50; ++r) {
            ASSERT_EQ(Bytes(Pixel(cover, 0, r), Pixel(cover, 0, r) + 74 * 4),
                      Bytes(&scaled[std::size_t(r) * c.scaledWidth * 4],
                            &scaled[std::size_t(r) * c.scaledWidth * 4] + 74 * 4))
                << c.sourceWidth << "x" << c.sourceHeight << " row " << r;
        }
    }
}

TEST(Dib32, ResizesToTheSameSizeOrNothingLeaveTheDestinationAlone)
{
    CDib32 source, target;
    Numbered(source, 8, 6);
    Numbered(target, 3, 3);
    target.ResizeFrom(source, 8, 6);
    target.ResizeFrom(source, 0, 6);
    target.ResizeToCover(source, 8, 6);
    target.ResizeToCover(source, 5, 0);
    EXPECT_EQ(target.GetWidth(), 3);
    EXPECT_EQ(Pixel(target, 2, 2)[2], 4);

    target.ResizeFrom(source, 16, 12);
    EXPECT_EQ(Bytes(target.GetBits(), target.GetBits() + 16 * 12 * 4), Resampled(source, 16, 12));
    // Resizing a bitmap from itself works on a copy of it.
    CDib32 original;
    original.CopyFrom(source);
    source.ResizeFrom(source, 4, 3);
    EXPECT_EQ(Bytes(source.GetBits(), source.GetBits() + 4 * 3 * 4), Resampled(original, 4, 3));
}

TEST(Dib32, RegionResampledHasTheColoursOfThe24BitResizeOfItsCopy)
{
    CDib32 source;
    Numbered(source, 37, 29);
    struct {
        int left, top, width, height, outWidth, outHeight;
    } cases[] = {{5, 3, 17, 21, 9, 7}, {5, 3, 17, 21, 30, 40}, {0, 0, 37, 29, 11, 29},
                 {36, 28, 1, 1, 1, 1}, {0, 8, 37, 21, 37, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " to " << c.outWidth);
        // The region as top-down red, green, blue rows (its top is stored last).
        Bytes rgb;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const BYTE* px = Pixel(source, c.left + x, 28 - (c.top + y));
                rgb.insert(rgb.end(), {px[2], px[1], px[0]});
            }
        }
        Bytes resized(std::size_t(c.outWidth) * c.outHeight * 3);
        ASSERT_TRUE(CResampler().Resize(rgb.data(), c.width, c.height, resized.data(), c.outWidth,
                                        c.outHeight));
        CDib32 expected, region;
        expected.FromRGB(resized.data(), c.outWidth, c.outHeight);
        Numbered(region, c.outWidth, c.outHeight);
        region.ResampleRegionFrom(source, c.left, c.top, c.width, c.height, c.outWidth,
                                  c.outHeight);
        ASSERT_EQ(region.GetWidth(), c.outWidth);
        ASSERT_EQ(region.GetHeight(), c.outHeight);
        EXPECT_EQ(Bytes(region.GetBits(), region.GetBits() + resized.size() / 3 * 4),
                  Bytes(expected.GetBits(), expected.GetBits() + resized.size() / 3 * 4));
    }

    // Parts reaching out of the source and empty sizes change nothing.
    CDib32 target;
    Numbered(target, 3, 2);
    target.ResampleRegionFrom(source, 30, 0, 8, 5, 4, 4);
    target.ResampleRegionFrom(source, -1, 0, 8, 5, 4, 4);
    target.ResampleRegionFrom(source, 0, 25, 8, 5, 4, 4);
    target.ResampleRegionFrom(source, 0, 0, 8, 5, 0, 4);
    target.ResampleRegionFrom(source, 0, 0, 0, 5, 4, 4);
    EXPECT_EQ(target.GetWidth(), 3);
    EXPECT_EQ(Pixel(target, 2, 1)[2], 3);
}

TEST(Dib32, DrawsUnscaledAndStretched)
{
    CDib32 dib;
    const Bytes rgb = {200, 10, 10, 10, 200, 10, 10, 10, 200, 250, 250, 250};  // 2 x 2
    dib.FromRGB(rgb.data(), 2, 2);
    DibFixture target(10, 10);
    dib.Draw(&target.dc, 3, 4);
    EXPECT_EQ(target.At(3, 4), RGB(200, 10, 10)) << "top-left pixel of the picture";
    EXPECT_EQ(target.At(4, 5), RGB(250, 250, 250));
    EXPECT_EQ(target.At(2, 4), RGB(255, 255, 255));

    dib.StretchDrawFast(target.dc.GetSafeHdc(), 0, 0, 4, 4);
    EXPECT_EQ(target.At(1, 1), RGB(200, 10, 10));
    EXPECT_EQ(target.At(3, 3), RGB(250, 250, 250));
    EXPECT_EQ(GetStretchBltMode(target.dc.GetSafeHdc()), BLACKONWHITE) << "mode restored";

    CDib32 flat;
    const Bytes grey(3 * 4 * 4, 90);
    flat.FromRGB(grey.data(), 4, 4);
    flat.StretchDraw(&target.dc, 0, 0, 8, 8);
    EXPECT_EQ(target.At(5, 5), RGB(90, 90, 90));
}

}  // namespace
