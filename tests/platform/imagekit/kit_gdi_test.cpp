// The kit's GDI side: metafiles written and rendered, images drawn on device
// contexts, bitmaps imported, text drawn on images.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "gtest_wine.h"
#include "imagekit.h"
#include "kit_fixtures.h"
#include "test_paths.h"

using namespace imagekit;
using kit_test::Bytes;

namespace {

// Four flat quadrants, so that scaling and filtering change only the seams.
Bytes Quadrants(std::uint32_t w, std::uint32_t h)
{
    Bytes rgb(std::size_t(w) * h * 3);
    const std::uint8_t colours[4][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {220, 220, 40}};
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            std::memcpy(&rgb[(std::size_t(y) * w + x) * 3], colours[(y >= h / 2) * 2 + (x >= w / 2)], 3);
    return rgb;
}

}  // namespace

TEST(KitGdi, MetafilesRenderWhatWasWritten)
{
    vt_test::ScratchDir dir;
    const Bytes rgb = Quadrants(40, 30);
    for (const char* name : {"q.emf", "q.wmf"}) {
        SCOPED_TRACE(name);
        // name[2] is 'e' only for "q.emf".
        const FileFormat format = name[2] == 'e' ? FileFormat::Emf : FileFormat::Wmf;
        {
            // The block ends the Destination's lifetime before the same path is opened for
            // reading.
            std::unique_ptr<Destination> out = Destination::Create(dir.Path(name).c_str());
            ASSERT_TRUE(WriteImage(*out, format, kit_test::View24(rgb, 40, 30), WriteOptions()));
            ASSERT_TRUE(out->Commit());
        }
        std::unique_ptr<Source> in = Source::Open(dir.Path(name).c_str());
        EXPECT_EQ(DetectSignature(*in), format);
        KitImage image;
        ASSERT_TRUE(RenderMetafile(*in, image)) << GetLastKitError();
        // The picture comes back at its size (a pixel of rounding allowed)
        // with each quadrant's colour at its centre.
        EXPECT_NEAR(double(image.width), 40.0, 1.0);
        EXPECT_NEAR(double(image.height), 30.0, 1.0);
        auto at = [&](std::uint32_t x, std::uint32_t y) { return image.pixels + (std::size_t(y) * image.width + x) * 3; };
        // (10, 7) lies well inside the top-left quadrant.
        EXPECT_EQ(0, std::memcmp(at(10, 7), &rgb[(7 * 40 + 10) * 3], 3));
        // Measuring from the far edges gives (30, 23) at full size and keeps the point inside the
        // bottom-right quadrant even if the size is a pixel off.
        EXPECT_EQ(0, std::memcmp(at(image.width - 10, image.height - 7), &rgb[(23 * 40 + 30) * 3], 3));
        // The rendered pixels are released with GlobalFree.
        GlobalFree(image.pixels);
    }
    // Anything else is not drawn.
    ASSERT_TRUE(kit_test::WriteFileBytes(dir.Path("text.emf"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'E', 'M', 'F'}));
    std::unique_ptr<Source> text = Source::Open(dir.Path("text.emf").c_str());
    KitImage none;
    EXPECT_FALSE(RenderMetafile(*text, none));
    EXPECT_EQ(GetLastKitError(), KitBadData);
}

TEST(KitGdi, DrawnImagesAndImportedBitmapsAgree)
{
    const Bytes rgb = kit_test::Pattern(7, 5);   // an odd width: DIB rows need padding
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = 20;
    // A negative height makes the section top-down, so row y starts at bits + y x 80.
    bmi.bmiHeader.biHeight = -20;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    // Clearing the section leaves zero in every pixel that nothing draws on.
    std::memset(bits, 0, 20 * 20 * 4);

    ASSERT_TRUE(DrawImage(memory, kit_test::View24(rgb, 7, 5), 3, 4, nullptr));
    // The rectangle is 7 x 5, the image's own size, so the stretched copy must equal the plain
    // draw.
    const RECT stretched = {10, 10, 17, 15};
    ASSERT_TRUE(StretchImage(memory, kit_test::View24(rgb, 7, 5), stretched));
    // GdiFlush completes any batched drawing before the bits are read.
    GdiFlush();
    const std::uint8_t* px = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t* want = &rgb[(y * 7 + x) * 3];
            const std::uint8_t* drawn = px + ((4 + y) * 20 + 3 + x) * 4;
            const std::uint8_t* same = px + ((10 + y) * 20 + 10 + x) * 4;
            // The section stores blue, green, red, so drawn[2] is red.
            ASSERT_EQ(drawn[2], want[0]) << x << "," << y;
            ASSERT_EQ(drawn[1], want[1]);
            ASSERT_EQ(drawn[0], want[2]);
            ASSERT_EQ(0, std::memcmp(drawn, same, 3));
        }
    // The bitmap is restored out of the memory DC before the kit reads it back through the screen
    // DC.
    SelectObject(memory, old);

    SIZE size;
    ASSERT_TRUE(GetBitmapSize(target, size));
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 20);
    Bytes copy(20 * 20 * 3);
    ASSERT_TRUE(CopyBitmap(target, screen, copy.data(), 20, 20));
    // The copy is 3-byte RGB; pixel (3, 4) must be the pattern's first pixel.
    EXPECT_EQ(0, std::memcmp(&copy[(4 * 20 + 3) * 3], &rgb[0], 3));
    // A null bitmap handle fails.
    EXPECT_FALSE(GetBitmapSize(nullptr, size));
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST(KitGdi, TextIsDrawnInItsColourInsideItsRectangle)
{
    // A white 120 x 40 RGB canvas.
    Bytes image(120 * 40 * 3, 255);
    const RECT area = {10, 5, 119, 39};
    ASSERT_TRUE(DrawTextOnImage(image.data(), 120, 40, "File Corrupted", "Arial", 16, area, RGB(200, 0, 0)));
    int inked = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const std::uint8_t* p = &image[(y * 120 + x) * 3];
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
                ++inked;
                // Counts only ink left of or above the rectangle.
                outside += x < 10 || y < 5;
                // Text in (200, 0, 0) blended with white keeps red at or above green.
                EXPECT_GE(p[0], p[1]) << "text colour is red";
            }
        }
    // More than 30 changed pixels shows that the text was drawn at all.
    EXPECT_GT(inked, 30);
    EXPECT_EQ(outside, 0);
}
