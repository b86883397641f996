// Names, filters and sizes of exports and batch steps, the names opened as
// photos, the reader chosen for a photo file and the status text of an open
// photo.
#include <windows.h>

#include <fstream>

#include "PhotoLoader.h"
#include "RasterImage.h"
#include "gtest_wine.h"
#include "rules/ExportRules.h"
#include "test_paths.h"

namespace {

TEST(ExportRules, DefaultNameAndFolder)
{
    EXPECT_EQ(ExportDefaultName("C:\\Photos\\IMG_0001.JPG"), "IMG_0001_vtrn");
    EXPECT_EQ(ExportDefaultName("C:\\Photos\\noext"), "noext");
    EXPECT_EQ(ExportDefaultName("C:\\Photos.old\\a.b.tif"), "a.b_vtrn");
    EXPECT_EQ(ExportDefaultName(""), "");
    EXPECT_EQ(ExportDefaultName("\\photo.jpg"), "photo_vtrn");
}

TEST(ExportRules, FilterNamesTheReducedSizes)
{
    EXPECT_EQ(ExportFilter(4000, 3000),
              "JPG File (*.jpg)|*.jpg|Portable Graphics (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|"
              "Tif File (*.tif)|*.tif|Targa File (*.tga)|*.tga|"
              "Half Size JPG ( 2000 x 1500 )|*.jpg|1/3 Size JPG ( 1333 x 1000 )|*.jpg||");
    EXPECT_EQ(ExportSizeModeForFilter(1), ExportFullSize);
    EXPECT_EQ(ExportSizeModeForFilter(5), ExportFullSize);
    EXPECT_EQ(ExportSizeModeForFilter(6), ExportHalfSize);
    EXPECT_EQ(ExportSizeModeForFilter(7), ExportThirdSize);
}

TEST(ExportRules, ReducedExportsAreNeverEmpty)
{
    struct Case {
        int width, height;
        ExportSizeMode mode;
        LONG cx, cy;
    } cases[] = {
        {100, 50, ExportThirdSize, 33, 16},
        {100, 50, ExportHalfSize, 50, 25},
        {4000, 3000, ExportThirdSize, 1333, 1000},
        {2, 1, ExportThirdSize, 1, 1},
        {1, 1, ExportHalfSize, 1, 1},
        {5, 2, ExportThirdSize, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
        SIZE size = ReducedExportSize(c.width, c.height, c.mode);
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
    }
}

// The side that binds fills the box exactly; the other keeps the photo's
// ratio to the nearest pixel, at least one; the scale is the bound side's.
TEST(ExportRules, BatchFitIntoBox)
{
    struct Case {
        int width, height, boxWidth, boxHeight;
        int fittedWidth, fittedHeight;
        int scaleOver, scaleUnder;  // the scale as a fraction
    } cases[] = {
        // Exact ratios, landscape and portrait.
        {2560, 1600, 1200, 750, 1200, 750, 15, 32},
        {2560, 1920, 1200, 900, 1200, 900, 15, 32},
        {1600, 2560, 750, 1200, 750, 1200, 15, 32},
        {4000, 3000, 1200, 900, 1200, 900, 3, 10},
        {1200, 900, 1200, 900, 1200, 900, 1, 1},
        // The other side rounded: 675 (not 674) of 3000 x 4000, 798.0 and
        // 798.5 of 1600 and 1601 wide at 600 of 1203 high.
        {3000, 4000, 1200, 900, 675, 900, 9, 40},
        {1600, 1203, 800, 600, 798, 600, 200, 401},
        {1601, 1203, 800, 600, 799, 600, 200, 401},
        {1203, 1601, 600, 800, 600, 799, 200, 401},
        {4, 2, 3, 3, 3, 2, 3, 4},
        // Smaller than the box: enlarged until one side fills it.
        {600, 400, 1200, 900, 1200, 800, 2, 1},
        {3, 2, 1000, 1000, 1000, 667, 1000, 3},
        {1, 1, 100, 50, 50, 50, 50, 1},
        // Sides and boxes whose products pass 32 bits.
        {40000, 20000, 65500, 65500, 65500, 32750, 131, 80},
        {20000, 40000, 65500, 65500, 32750, 65500, 131, 80},
        {65535, 65534, 65500, 65500, 65500, 65499, 65500, 65535},
        // One-pixel sides and boxes: never below one pixel.
        {10000, 10, 100, 100, 100, 1, 1, 100},
        {1, 10000, 100, 100, 1, 100, 1, 100},
        {7, 3, 1, 1, 1, 1, 1, 7},
        {5, 5, 1, 9, 1, 1, 1, 5},
        {1, 1, 1, 1, 1, 1, 1, 1},
        // A box without width or height keeps the photo as it is.
        {600, 400, 0, 900, 600, 400, 1, 1},
        {600, 400, 1200, 0, 600, 400, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.boxWidth
                                        << "x" << c.boxHeight);
        FittedSize fitted = FitIntoBox(c.width, c.height, c.boxWidth, c.boxHeight);
        EXPECT_EQ(fitted.width, c.fittedWidth);
        EXPECT_EQ(fitted.height, c.fittedHeight);
        EXPECT_FLOAT_EQ(fitted.scale, float(c.scaleOver) / float(c.scaleUnder));
    }

    // Every photo up to 64 x 64 into boxes of every shape: both sides inside
    // the box, one equal to its box and the other within half a pixel of the
    // photo's ratio at that scale (or the one pixel below which no side goes).
    const SIZE boxes[] = {{1, 1}, {3, 2}, {2, 3}, {40, 30}, {25, 64}, {1200, 750}};
    int wrong = 0;
    for (const SIZE& box : boxes) {
        for (int w = 1; w <= 64; ++w) {
            for (int h = 1; h <= 64; ++h) {
                const FittedSize f = FitIntoBox(w, h, int(box.cx), int(box.cy));
                const bool widthBound = f.width == box.cx;
                const bool heightBound = f.height == box.cy;
                // |fitted - exact| <= 1/2 with exact = side x box / bound side.
                const auto withinHalf = [](long long fitted, long long side, long long boxSide, long long boundSide) {
                    const long long error = 2 * (fitted * boundSide - side * boxSide);
                    return (error <= boundSide && -error <= boundSide) || (fitted == 1 && 2 * side * boxSide < boundSide);
                };
                const bool ok = f.width <= box.cx && f.height <= box.cy &&
                                ((widthBound && withinHalf(f.height, h, box.cx, w)) ||
                                 (heightBound && withinHalf(f.width, w, box.cy, h)));
                if (!ok && ++wrong <= 5)
                    ADD_FAILURE() << w << "x" << h << " into " << box.cx << "x" << box.cy << " gave " << f.width
                                  << "x" << f.height;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ExportRules, ExtensionsAndReducedCopyNames)
{
    EXPECT_TRUE(IsJpegExtension("jpg"));
    EXPECT_TRUE(IsJpegExtension("jpeg"));
    EXPECT_FALSE(IsJpegExtension("png"));
    EXPECT_EQ(ReducedCopyPath("C:\\out\\IMG_1.jpg"), "C:\\out\\IMG_1_small.jpg");
    EXPECT_EQ(ReducedCopyPath("C:\\out\\IMG_1.tiff"), "C:\\out\\IMG_1_small.tiff");
    EXPECT_EQ(ReducedCopyPath("C:\\out.d\\IMG_1"), "C:\\out.d\\IMG_1_small");
}

TEST(PhotoLoader, StatusText)
{
    EXPECT_EQ(PhotoStatusText("C:\\Pictures\\beach.jpg", 4000, 3000), "beach.jpg : 4000 x 3000");
    EXPECT_EQ(PhotoStatusText("beach.jpg", 1, 2), "beach.jpg : 1 x 2");
}

// What the command line opens as a photo: every name the program reads as
// one, by its last extension in any case; anything else is a project file.
TEST(PhotoLoader, PhotoNamesAreTheLoadersAndTheRawOnes)
{
    const struct {
        const char* path;
        bool photo;
    } cases[] = {
        {"C:\\x\\a.jpg", true},       {"C:\\x\\a.JPEG", true},          {"C:\\x\\a.png", true},
        {"C:\\x\\a.Tif", true},       {"C:\\x\\a.tiff", true},          {"C:\\x\\a.bmp", true},
        {"C:\\x\\a.gif", true},       {"C:\\x\\a.tga", true},           {"C:\\x\\a.pcx", true},
        {"C:\\x\\a.psd", true},       {"C:\\x\\a.NEF", true},           {"C:\\x\\a.dng", true},
        {"C:\\x\\a.tsy", false},      {"C:\\x\\a.txt", false},          {"C:\\x\\jpg", false},
        {"C:\\x\\a.jpg.tsy", false},  {"C:\\x.jpg\\project", false},    {"C:\\x\\a.tsy.png", true},
        {"C:\\x\\a.PCD", true},       {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPhotoName(c.path), c.photo) << c.path;
}

TEST(PhotoLoader, ReaderFollowsNameAndForCr2TheContent)
{
    vt_test::ScratchDir dir;
    // A TIFF named like a Canon raw file is loaded as what it is.
    CRasterImage tiff;
    ASSERT_EQ(tiff.Create(8, 6, 24), ImageOk);
    ASSERT_EQ(tiff.Save(dir.Path("disguised.tif").c_str()), ImageOk);
    ASSERT_TRUE(MoveFileA(dir.Path("disguised.tif").c_str(), dir.Path("IMG_1.CR2").c_str()));
    std::ofstream(dir.UnixPath("IMG_2.CR2")) << "not an image the kit knows";
    std::ofstream(dir.UnixPath("photo.NEF")) << "anything";

    struct Case {
        std::string path;
        PhotoReader reader;
    } cases[] = {
        {dir.Path("IMG_1.CR2"), PhotoReader::Loader},
        {dir.Path("IMG_2.CR2"), PhotoReader::RawDecoder},
        {dir.Path("photo.NEF"), PhotoReader::RawDecoder},
        {"C:\\x\\photo.dng", PhotoReader::RawDecoder},
        {"C:\\x\\photo.hdr", PhotoReader::RawDecoder},
        {"C:\\x\\photo.jpeg", PhotoReader::Loader},
        {"C:\\x\\photo.jpg", PhotoReader::Loader},
        {"C:\\x\\nef", PhotoReader::Loader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ChoosePhotoReader(c.path.c_str()), c.reader);
    }

    CRasterImage image;
    EXPECT_EQ(LoadPhoto(dir.Path("IMG_1.CR2").c_str(), image), ImageOk);
    EXPECT_EQ(image.GetWidth(), 8u);
    EXPECT_EQ(image.GetBitsPerPixel(), 24u);
    // Not a raw photo: the raw decoder refuses it, and the loader is not tried.
    EXPECT_NE(LoadPhoto(dir.Path("IMG_2.CR2").c_str(), image), ImageOk);
    EXPECT_FALSE(image.HasPixels());
    EXPECT_NE(LoadPhoto(dir.Path("missing.jpg").c_str(), image), ImageOk);
}

}  // namespace
