// Operations on CRasterImage: resizing by method, scaling, rotation,
// sharpening, fills, text, drawing on device contexts, bitmap import and the
// dimmed copy.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "RasterImage.h"
#include "gtest_wine.h"
#include "memory_limit.h"

namespace {

// width x height, pixel value from its position.
void Numbered(CRasterImage& image, int width, int height)
{
    // ASSERT_EQ in a void helper returns from the helper only, so a failed Create leaves the
    // calling test running on an empty image.
    ASSERT_EQ(image.Create(width, height, 24), ImageOk);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are addressed as exactly width x 3 bytes with no padding: for width 40, pixel
            // (2, 1) starts at byte (40 + 2) x 3 = 126.
            BYTE* p = image.GetPixels() + (size_t(y) * width + x) * 3;
            p[0] = BYTE(x);
            p[1] = BYTE(y);
            p[2] = BYTE(x + y);
        }
}

const BYTE* At(const CRasterImage& image, int x, int y)
{
    return image.GetPixels() + (size_t(y) * image.GetWidth() + x) * 3;
}

}  // namespace

TEST(RasterOps, ResizeByEveryMethod)
{
    CRasterImage image;
    Numbered(image, 40, 30);
    CRasterImage original;
    ASSERT_EQ(original.CopyFrom(image), ImageOk);
    for (ResizeMethod method : {ResizeBox, ResizeTriangle, ResizeBicubic, ResizeResampler}) {
        SCOPED_TRACE(int(method));
        // To its own size: unchanged.
        ASSERT_EQ(image.Resize(SIZE{40, 30}, method, 0), ImageOk);
        EXPECT_EQ(0, std::memcmp(image.GetPixels(), original.GetPixels(), original.GetBufferSize()));
        CRasterImage resized;
        ASSERT_EQ(resized.ResizeFrom(original, 20, 45, method, 0), ImageOk);
        EXPECT_EQ(resized.GetWidth(), 20u);
        EXPECT_EQ(resized.GetHeight(), 45u);
        // A smooth ramp stays a ramp: the middle keeps the middle value.
        EXPECT_NEAR(At(resized, 10, 22)[0], 20, 2);
        // Row 22 of 45 maps back to about 22 x 30 / 45 = 14.7 of the source, whose second byte is
        // its row; column 10 of 20 maps to 20, the first byte checked above.
        EXPECT_NEAR(At(resized, 10, 22)[1], 15, 2);
    }
    CRasterImage empty;
    EXPECT_EQ(empty.Resize(SIZE{5, 5}, ResizeBox, 0), ImageBadArgument);
    // An unknown method number is rejected with the kit's own code, not an ImageXxx one, so Resize
    // returns both kinds of result.
    EXPECT_EQ(image.Resize(SIZE{5, 5}, ResizeMethod(14), 0), imagekit::KitBadArgument);
    EXPECT_EQ(image.GetWidth(), 40u) << "a failed resize leaves the image";
}

TEST(RasterOps, ResamplerResizeReportsItsOwnResult)
{
    CRasterImage image;
    Numbered(image, 16, 16);
    // A failed kit call leaves an error on this thread ...
    ASSERT_EQ(image.Resize(SIZE{8, 8}, ResizeMethod(99), 0), imagekit::KitBadArgument);
    // With the thread's kit error now nonzero, the next call starts from a stale error.
    ASSERT_NE(imagekit::GetLastKitError(), 0);
    // ... which the resampler's own success must not report.
    EXPECT_EQ(image.Resize(SIZE{8, 8}, ResizeResampler, 0), ImageOk);
    EXPECT_EQ(image.GetWidth(), 8u);
}

TEST(RasterOps, ScaleFromMakesA24BitCopy)
{
    CRasterImage source, thumb;
    Numbered(source, 30, 20);
    ASSERT_EQ(thumb.ScaleFrom(SIZE{15, 10}, source), ImageOk);
    EXPECT_EQ(thumb.GetWidth(), 15u);
    // A half-size copy: column 7 of 15 comes from about column 14 or 15 of the source, whose first
    // byte is its column.
    EXPECT_NEAR(At(thumb, 7, 5)[0], 15, 2);
    // A scale that fails leaves no pixels behind.
    CRasterImage empty;
    EXPECT_EQ(thumb.ScaleFrom(SIZE{15, 10}, empty), ImageBadArgument);
    EXPECT_FALSE(thumb.HasPixels());
}

TEST(RasterOps, MemoryThatRunsOutIsResultOne)
{
    // The intermediates of the resizes (new width x old height) and the
    // rotation's copy are the operations' own allocations; when the memory
    // cannot give them the operation returns 1 instead of throwing, and the
    // image stays as it was (a failed scale leaves none).
    CRasterImage tall, big, scaled;
    // Resizing 16 x 4096 to 4096 x 16 through an intermediate of new width x old height needs 4096
    // x 4096 x 3 bytes, 48 MB, well above the 8 MB limit.
    Numbered(tall, 16, 4096);
    // At 4096 x 3000 x 3, about 37 MB, a copy of this image for the rotation cannot fit in 8 MB;
    // it is filled before any limit starts.
    Numbered(big, 4096, 3000);
    ASSERT_EQ(scaled.Create(8, 8, 24), ImageOk);
    const struct {
        const char* name;
        std::function<int()> run;
        const CRasterImage& image;
        UINT width;
    } cases[] = {
        {"kit resize", [&] { return tall.Resize(SIZE{4096, 16}, ResizeBicubic, 0); }, tall, 16},
        {"own resampler", [&] { return tall.Resize(SIZE{4096, 16}, ResizeResampler, 0); }, tall, 16},
        {"rotation", [&] { return big.Rotate(90); }, big, 4096},
        {"scale", [&] { return scaled.ScaleFrom(SIZE{4096, 16}, tall); }, scaled, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int result = ImageOk;
        {
            // 8 << 20 is 8 MiB; the limit lives only in this block, so the checks below and the
            // next case run without it.
            vt_test::MemoryLimit limit(SIZE_T(8) << 20);
            ASSERT_TRUE(limit.Active());
            // Any exception becomes -1, which fails the comparison with ImageOutOfMemory instead
            // of ending the test.
            try {
                result = c.run();
            } catch (...) {
                result = -1;
            }
        }
        EXPECT_EQ(result, ImageOutOfMemory);
        // Unchanged widths: 16 for tall, 4096 for big, and 0 for scaled, whose 8 x 8 pixels the
        // failed scale removed.
        EXPECT_EQ(c.image.GetWidth(), c.width);
    }
}

TEST(RasterOps, RightAngleRotation)
{
    CRasterImage image;
    Numbered(image, 400, 300);
    ASSERT_EQ(image.Rotate(90), ImageOk);
    EXPECT_EQ(image.GetWidth(), 300u);
    EXPECT_EQ(image.GetHeight(), 400u);
    // The former left column is the top row, read bottom to top.
    EXPECT_EQ(At(image, 0, 0)[1], BYTE(299));
    EXPECT_EQ(At(image, 299, 0)[1], 0);
    EXPECT_EQ(At(image, 0, 0)[0], 0);
    ASSERT_EQ(image.Rotate(270), ImageOk);
    EXPECT_EQ(image.GetWidth(), 400u);
    EXPECT_EQ(At(image, 5, 7)[0], 5);
    ASSERT_EQ(image.Rotate(180), ImageOk);
    EXPECT_EQ(image.GetWidth(), 400u);
    // A half turn brings source (399, 299) to the top left; its x of 399 truncates to a byte like
    // the 299 above.
    EXPECT_EQ(At(image, 0, 0)[0], BYTE(399));
    EXPECT_EQ(image.Rotate(0), ImageOk);
    EXPECT_EQ(image.Rotate(45), ImageBadArgument);
    CRasterImage empty;
    EXPECT_EQ(empty.Rotate(90), ImageBadArgument);
}

TEST(RasterOps, SharpenNeeds24Bits)
{
    CRasterImage grey;
    ASSERT_EQ(grey.Create(4, 4, 8), ImageOk);
    std::memset(grey.GetPixels(), 9, 16);
    EXPECT_EQ(grey.Sharpen(15), ImageWrongDepth);
    EXPECT_EQ(grey.GetBitsPerPixel(), 8u);
    CRasterImage flat;
    ASSERT_EQ(flat.Create(6, 6, 24), ImageOk);
    std::memset(flat.GetPixels(), 90, flat.GetBufferSize());
    ASSERT_EQ(flat.Sharpen(15), ImageOk);
    EXPECT_EQ(At(flat, 3, 3)[0], 90);
    CRasterImage empty;
    EXPECT_EQ(empty.Sharpen(15), ImageBadArgument);
}

TEST(RasterOps, FillTextAndDimmedCopy)
{
    CRasterImage image;
    ASSERT_EQ(image.Create(120, 40, 24), ImageOk);
    ASSERT_EQ(image.Fill(RGB(128, 128, 128)), ImageOk);
    EXPECT_TRUE(std::all_of(image.GetPixels(), image.GetPixels() + image.GetBufferSize(), [](BYTE v) { return v == 128; }));

    // A null text and a zero size both report ImageOk yet draw nothing, as the recheck of every
    // byte at 128 shows.
    EXPECT_EQ(image.DrawText(nullptr, "Arial", 14, 2, 2, RGB(0, 0, 0)), ImageOk);
    EXPECT_EQ(image.DrawText("x", "Arial", 0, 2, 2, RGB(0, 0, 0)), ImageOk);
    EXPECT_TRUE(std::all_of(image.GetPixels(), image.GetPixels() + image.GetBufferSize(), [](BYTE v) { return v == 128; }));
    ASSERT_EQ(image.DrawText("File Corrupted", "Arial", 14, 2, 2, RGB(255, 255, 255)), ImageOk);
    // No background byte is 255, so more than 30 such bytes prove white glyphs were drawn.
    EXPECT_GT(std::count(image.GetPixels(), image.GetPixels() + image.GetBufferSize(), BYTE(255)), 30);

    const BYTE source[] = {200, 10, 10, 0, 90, 90};
    CRasterImage dimmed;
    ASSERT_EQ(dimmed.CreateDimmed(source, 2, 1, 128, 128, 128), ImageOk);
    const BYTE want[] = {164, 164, 164, 64, 64, 64};
    EXPECT_EQ(0, std::memcmp(dimmed.GetPixels(), want, 6));
    // Arguments far outside a byte, -300 and 400, still give bytes in 0..255: the first comes out
    // 0 and the third 255.
    ASSERT_EQ(dimmed.CreateDimmed(source, 2, 1, -300, 128, 400), ImageOk);
    EXPECT_EQ(dimmed.GetPixels()[0], 0);
    EXPECT_EQ(dimmed.GetPixels()[2], 255);
    // A null source reports ImageOutOfMemory, not ImageBadArgument, and drops the pixels the image
    // had.
    EXPECT_EQ(dimmed.CreateDimmed(nullptr, 2, 1, 0, 0, 0), ImageOutOfMemory);
    EXPECT_FALSE(dimmed.HasPixels());

    CRasterImage empty;
    EXPECT_EQ(empty.Fill(0), ImageBadArgument);
    EXPECT_EQ(empty.DrawText("x", "Arial", 10, 0, 0, 0), ImageBadArgument);
}

TEST(RasterOps, DrawStretchAndImportThroughGdi)
{
    CRasterImage image;
    Numbered(image, 9, 7);
    HDC screen = GetDC(nullptr);
    // A screen-compatible bitmap, selected into a memory DC and blackened, is the target that
    // FromHBITMAP reads back below.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 30, 20);
    CDC dc;
    ASSERT_TRUE(dc.Attach(CreateCompatibleDC(screen)));
    HGDIOBJ old = SelectObject(dc.GetSafeHdc(), bitmap);
    PatBlt(dc.GetSafeHdc(), 0, 0, 30, 20, BLACKNESS);
    ASSERT_EQ(image.Draw(&dc, POINT{2, 3}, nullptr), ImageOk);
    // The 18 x 14 rectangle from x 12 is exactly twice 9 x 7, so each source pixel becomes a 2 x 2
    // block.
    ASSERT_EQ(image.StretchDraw(&dc, RECT{12, 0, 30, 14}), ImageOk);
    EXPECT_EQ(GetStretchBltMode(dc.GetSafeHdc()), COLORONCOLOR);
    SelectObject(dc.GetSafeHdc(), old);

    CRasterImage imported;
    ASSERT_EQ(imported.FromHBITMAP(bitmap), ImageOk);
    EXPECT_EQ(imported.GetWidth(), 30u);
    EXPECT_EQ(imported.GetHeight(), 20u);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(0, std::memcmp(At(imported, 2 + x, 3 + y), At(image, x, y), 3)) << x << "," << y;
    // The stretched copy at twice the size: its top-left 2 x 2 block is the first pixel.
    EXPECT_EQ(0, std::memcmp(At(imported, 13, 1), At(image, 0, 0), 3));
    EXPECT_EQ(imported.FromHBITMAP(nullptr), ImageBadArgument);
    EXPECT_FALSE(imported.HasPixels());
    CRasterImage empty;
    EXPECT_EQ(empty.Draw(&dc, POINT{0, 0}, nullptr), ImageBadArgument);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}

TEST(RasterOps, TakeAndCopyKeepPaletteAndResolution)
{
    CRasterImage a;
    ASSERT_EQ(a.Create(3, 2, 8), ImageOk);
    EXPECT_EQ(a.GetPaletteCount(), 256u);
    // RGBQUAD orders blue, green, red, so entry 7 has green 2 and red 3.
    a.GetPalette()[7] = RGBQUAD{1, 2, 3, 0};
    CRasterImage b;
    ASSERT_EQ(b.CopyFrom(a), ImageOk);
    EXPECT_EQ(b.GetPalette()[7].rgbGreen, 2);
    CRasterImage c;
    ASSERT_EQ(c.TakeFrom(b), ImageOk);
    // TakeFrom moves the pixels and leaves its source empty, whereas CopyFrom above left a its
    // own.
    EXPECT_FALSE(b.HasPixels());
    EXPECT_EQ(c.GetWidth(), 3u);
    EXPECT_EQ(c.GetPalette()[7].rgbRed, 3);
    EXPECT_EQ(c.TakeFrom(b), ImageBadArgument);
    EXPECT_TRUE(c.HasPixels());
}
