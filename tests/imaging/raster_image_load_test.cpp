// Loading into CRasterImage: every format and depth read the way an
// independent decoder (ImageMagick) reads it, detection by content before
// name, reduced-size JPEG decoding, resolutions and the TIFF pixel-aspect
// correction, and real photographs.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "magick_reference.h"
#include "RasterImage.h"
#include "gtest_wine.h"
#include "kit_fixtures.h"
#include "linux_files.h"
#include "test_paths.h"

namespace {

// Largest difference of any sample between the image and the reference.
int MaxDifference(const CRasterImage& image, const vt_test::RgbImage& reference)
{
    if (int(image.GetWidth()) != reference.width || int(image.GetHeight()) != reference.height ||
        image.GetBitsPerPixel() != 24)
        return 256;
    int worst = 0;
    for (size_t i = 0; i < reference.rgb.size(); ++i)
        worst = std::max(worst, std::abs(int(image.GetPixels()[i]) - int(reference.rgb[i])));
    return worst;
}

class RasterLoad : public testing::Test {
protected:
    void SetUp() override
    {
        // An 8-bit picture with varied colours in every row and column.
        ASSERT_TRUE(vt_test::RunConvert("-size 37x23 gradient:orange-navy -swirl 120 -depth 8 '" +
                                        dir.UnixPath("source.png") + "'"));
    }
    // Makes name from the source picture with convert options and an output
    // coder prefix such as "png24:"; returns the Linux path.
    std::string Make(const std::string& name, const std::string& options, const std::string& coder = "")
    {
        const std::string out = dir.UnixPath(name);
        EXPECT_TRUE(vt_test::RunConvert("'" + dir.UnixPath("source.png") + "' " + options + " '" + coder + out + "'"));
        return out;
    }

    vt_test::ScratchDir dir;
};

}  // namespace

TEST_F(RasterLoad, EveryFormatAndDepthLoadsAsTheIndependentDecoderReadsIt)
{
    const struct {
        const char* name;
        const char* options;   // convert options; the output name may carry a coder prefix
        const char* coder;
        ImageFileType detected;
        int tolerance;   // per sample
    } cases[] = {
        {"rgb.bmp", "", "bmp3:", FileTypeBmp, 0},
        {"argb.bmp", "-alpha on", "bmp:", FileTypeBmp, 0},
        {"pal16.bmp", "-colors 16 -type palette", "bmp3:", FileTypeBmpPalette, 0},
        {"rle8.bmp", "-colors 200 -type palette -compress rle", "bmp3:", FileTypeBmpPalette, 0},
        {"mono.bmp", "-monochrome", "bmp3:", FileTypeBmp1Bit, 0},
        {"rgb.pcx", "", "pcx:", FileTypePcx, 0},
        {"pal.pcx", "-colors 64 -type palette", "pcx:", FileTypePcxPalette, 0},
        {"mono.pcx", "-monochrome", "pcx:", FileTypePcx, 0},   // written as three 8-bit planes
        {"rgb.png", "", "png24:", FileTypePng, 0},
        {"pal.png", "-colors 40", "png8:", FileTypePngPalette, 0},
        {"grey16.png", "-colorspace gray -depth 16", "png:", FileTypePng, 1},   // 16 to 8 bits: rounding differs
        {"mono.png", "-monochrome", "png:", FileTypePng1Bit, 0},
        {"rgba.png", "-alpha on -channel A -evaluate set 50% +channel", "png32:", FileTypePng, 0},
        {"rgb.tif", "-compress none", "tiff:", FileTypeTiff, 0},
        {"lzw.tif", "-compress lzw", "tiff:", FileTypeTiff, 0},
        {"pal.tif", "-colors 50 -type palette", "tiff:", FileTypeTiffPalette, 1},   // 16-bit colour map
        {"grey.tif", "-colorspace gray", "tiff:", FileTypeTiffPalette, 0},
        {"g4.tif", "-monochrome -compress group4", "tiff:", FileTypeTiff1Bit, 0},
        {"rgb.psd", "", "psd:", FileTypePsd, 0},
        {"grey.psd", "-colorspace gray", "psd:", FileTypePsdPalette, 0},
        {"cmyk.psd", "-colorspace cmyk", "psd:", FileTypePsd, 4},
        {"pal.gif", "", "gif:", FileTypeGif, 0},
        {"mono.wbmp", "", "wbmp:", FileTypeWbmp, 0},
        {"rgb.jpg", "-quality 90", "jpg:", FileTypeJpeg, 2},
        {"grey.jpg", "-colorspace gray -quality 90", "jpg:", FileTypeJpegGrey, 2},
        {"photo.pcd", "", "pcd:", FileTypePhotoCd, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string unix = Make(c.name, c.options, c.coder);
        const std::string path = dir.Path(c.name);
        EXPECT_EQ(DetectFileType(path.c_str()), c.detected);
        CRasterImage image;
        ASSERT_EQ(image.Load(path.c_str()), ImageOk);
        EXPECT_EQ(image.GetBitsPerPixel(), 24u);
        if (c.detected == FileTypePhotoCd) {
            // Photo CD holds the picture at the Base size, 768 x 512.
            EXPECT_EQ(image.GetWidth(), 768u);
            EXPECT_EQ(image.GetHeight(), 512u);
            continue;
        }
        EXPECT_LE(MaxDifference(image, vt_test::DecodeWithMagick(unix)), c.tolerance);
    }
}

TEST_F(RasterLoad, ContentDecidesBeforeTheName)
{
    Make("really-png.jpg", "", "png24:");
    CRasterImage image;
    EXPECT_EQ(DetectFileType(dir.Path("really-png.jpg").c_str()), FileTypePng);
    ASSERT_EQ(image.Load(dir.Path("really-png.jpg").c_str()), ImageOk);
    EXPECT_EQ(image.GetWidth(), 37u);

    // Unrecognised content named .png is tried as PNG and fails as PNG.
    HANDLE f = CreateFileA(dir.Path("text.png").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    WriteFile(f, "not a picture at all", 20, &written, nullptr);
    CloseHandle(f);
    EXPECT_EQ(DetectFileType(dir.Path("text.png").c_str()), FileTypePng);
    EXPECT_EQ(image.Load(dir.Path("text.png").c_str()), imagekit::KitBadData);
    EXPECT_FALSE(image.HasPixels());

    // Unrecognised content with another name: nothing to read.
    CopyFileA(dir.Path("text.png").c_str(), dir.Path("text.dat").c_str(), FALSE);
    EXPECT_EQ(image.Load(dir.Path("text.dat").c_str()), ImageBadArgument);
    EXPECT_EQ(image.Load(""), ImageEmptyFileName);
    EXPECT_EQ(image.Load(dir.Path("missing.png").c_str(), FileTypePng), imagekit::KitOpenFailed);
    // An unknown type code is a bad argument, not a silent success.
    EXPECT_EQ(image.Load(dir.Path("really-png.jpg").c_str(), ImageFileType(23)), ImageBadArgument);
    EXPECT_EQ(image.Load(dir.Path("really-png.jpg").c_str(), ImageFileType(-1)), ImageBadArgument);
}

TEST_F(RasterLoad, VersionOneTgaIsFoundByItsName)
{
    // A TGA written by the kit, then stripped of its version 2 footer.
    CRasterImage source;
    ASSERT_EQ(source.Load(dir.Path("source.png").c_str()), ImageOk);
    ASSERT_EQ(source.Save(dir.Path("v2.tga").c_str()), ImageOk);
    const std::string v2 = dir.UnixPath("v2.tga");
    ASSERT_EQ(std::system(("head -c $(($(stat -c %s '" + v2 + "') - 26)) '" + v2 + "' > '" +
                           dir.UnixPath("v1.tga") + "'").c_str()), 0);
    EXPECT_EQ(DetectFileType(dir.Path("v2.tga").c_str()), FileTypeTga);
    EXPECT_EQ(DetectFileType(dir.Path("v1.tga").c_str()), FileTypeTga);
    CRasterImage v1;
    ASSERT_EQ(v1.Load(dir.Path("v1.tga").c_str()), ImageOk);
    ASSERT_EQ(v1.GetBufferSize(), source.GetBufferSize());
    EXPECT_EQ(0, std::memcmp(v1.GetPixels(), source.GetPixels(), source.GetBufferSize()));
}

TEST_F(RasterLoad, ReducedSizeJpegDecoding)
{
    ASSERT_TRUE(vt_test::RunConvert("-size 4000x3000 gradient:white-black -quality 50 '" + dir.UnixPath("big.jpg") + "'"));
    const std::string big = dir.Path("big.jpg");
    const struct {
        int requestW, requestH;
        UINT width, height;
    } cases[] = {{400, 300, 500, 375}, {500, 375, 1000, 750}, {1999, 1499, 2000, 1500}, {2000, 1500, 4000, 3000},
                 {0, 0, 4000, 3000}, {400, 0, 4000, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requestW << "x" << c.requestH);
        CRasterImage image;
        image.SetDecodeSize(c.requestW, c.requestH);
        ASSERT_EQ(image.Load(big.c_str()), ImageOk);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetFullJpegWidth(), 4000);
        EXPECT_EQ(image.GetFullJpegHeight(), 3000);
    }
    // The requested size stays with the image for its later loads.
    CRasterImage image;
    image.SetDecodeSize(400, 300);
    ASSERT_EQ(image.Load(big.c_str()), ImageOk);
    ASSERT_EQ(image.Load(big.c_str()), ImageOk);
    EXPECT_EQ(image.GetWidth(), 500u);
}

TEST_F(RasterLoad, GreyJpegsDecodeAtTheirOwnRequestedSize)
{
    ASSERT_TRUE(vt_test::RunConvert("-size 800x600 gradient:white-black '" + dir.UnixPath("grey.jpg") + "'"));
    ASSERT_TRUE(vt_test::RunConvert("-size 800x600 gradient:red-blue '" + dir.UnixPath("colour.jpg") + "'"));
    // A colour read on this thread leaves the decoder at 1/8 ...
    CRasterImage thumbnail;
    thumbnail.SetDecodeSize(50, 40);
    ASSERT_EQ(thumbnail.Load(dir.Path("colour.jpg").c_str()), ImageOk);
    ASSERT_EQ(thumbnail.GetWidth(), 100u);
    // ... which a grey read for full size must not inherit.
    CRasterImage grey;
    ASSERT_EQ(grey.Load(dir.Path("grey.jpg").c_str()), ImageOk);
    EXPECT_EQ(grey.GetWidth(), 800u);
    EXPECT_EQ(grey.GetHeight(), 600u);
    grey.SetDecodeSize(150, 100);
    ASSERT_EQ(grey.Load(dir.Path("grey.jpg").c_str()), ImageOk);
    EXPECT_EQ(grey.GetWidth(), 200u);
    EXPECT_EQ(grey.GetFullJpegWidth(), 800);
}

TEST_F(RasterLoad, ResolutionsBecomeTheWriterResolution)
{
    const struct {
        const char* name;
        const char* options;
        double x, y;
        int unit;
    } cases[] = {
        {"dpi.jpg", "-density 72 -units PixelsPerInch", 72, 72, 2},
        {"dpcm.jpg", "-density 40x20 -units PixelsPerCentimeter", 40, 20, 3},
        {"dpi.tif", "-density 150.7 -units PixelsPerInch", 150, 150, 2},
        {"dpcm.tif", "-density 150 -units PixelsPerCentimeter", 150, 150, 3},
        {"ppm.bmp", "-density 72 -units PixelsPerInch", 28, 28, 3},
        {"ppm.png", "-density 100 -units PixelsPerCentimeter", 100, 100, 3},
        {"plain.pcx", "", 300, 300, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.name, c.options);
        CRasterImage image;
        ASSERT_EQ(image.Load(dir.Path(c.name).c_str()), ImageOk);
        EXPECT_EQ(image.GetWriterXResolution(), c.x);
        EXPECT_EQ(image.GetWriterYResolution(), c.y);
        EXPECT_EQ(image.GetWriterResolutionUnit(), c.unit);
    }
}

TEST_F(RasterLoad, FilesWithoutAResolutionTakeOneToOne)
{
    // A camera's JPEG: its JFIF segment replaced by an EXIF one.
    std::ifstream in(Make("jfif.jpg", "-density 72 -units PixelsPerInch"), std::ios::binary);
    std::vector<char> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(jpeg.size(), 20u);
    ASSERT_EQ(BYTE(jpeg[3]), 0xE0) << "the JFIF segment follows the start of the image";
    const size_t jfifEnd = 4 + (size_t(BYTE(jpeg[4])) << 8 | BYTE(jpeg[5]));
    const char exif[] = {'\xFF', '\xE1', 0, 8, 'E', 'x', 'i', 'f', 0, 0};
    jpeg.erase(jpeg.begin() + 2, jpeg.begin() + jfifEnd);
    jpeg.insert(jpeg.begin() + 2, exif, exif + sizeof exif);
    std::ofstream(dir.UnixPath("camera.jpg"), std::ios::binary).write(jpeg.data(), std::streamsize(jpeg.size()));
    // A PNG without pHYs and a BMP of zero pixels per metre state none either.
    Make("plain.png", "-strip");
    Make("plain.bmp", "-strip", "bmp3:");

    for (const char* name : {"camera.jpg", "plain.png", "plain.bmp"}) {
        SCOPED_TRACE(name);
        CRasterImage image;
        ASSERT_EQ(image.Load(dir.Path(name).c_str()), ImageOk);
        EXPECT_EQ(image.GetWriterXResolution(), 1.0);
        EXPECT_EQ(image.GetWriterYResolution(), 1.0);
        EXPECT_EQ(image.GetWriterResolutionUnit(), 1);
        // Files written from it keep that resolution, never a zero density:
        // the JFIF density fields (unit, x, y) as stored, the others as read
        // back.
        ASSERT_EQ(image.Save(dir.Path("out.jpg").c_str()), ImageOk);
        std::ifstream written(dir.UnixPath("out.jpg"), std::ios::binary);
        char head[18] = {};
        written.read(head, sizeof head);
        EXPECT_EQ(std::string(head + 6, 4), "JFIF");
        EXPECT_EQ(std::vector<int>(head + 13, head + 18), (std::vector<int>{0, 0, 1, 0, 1}));
        for (const char* out : {"out.png", "out.tif"}) {
            SCOPED_TRACE(out);
            ASSERT_EQ(image.Save(dir.Path(out).c_str()), ImageOk);
            EXPECT_EQ(vt_test::Identify("%x,%y", dir.UnixPath(out)), "1,1");
        }
    }
}

TEST_F(RasterLoad, TiffPageHasItsOwnResolution)
{
    const std::string red = dir.UnixPath("red.tif"), blue = dir.UnixPath("blue.tif");
    ASSERT_TRUE(vt_test::RunConvert("-size 8x8 xc:red -units PixelsPerInch -density 72 '" + red + "'"));
    ASSERT_TRUE(vt_test::RunConvert("-size 8x8 xc:blue -units PixelsPerInch -density 200 '" + blue + "'"));
    ASSERT_TRUE(vt_test::RunConvert("'" + red + "' '" + blue + "' '" + dir.UnixPath("pages.tif") + "'"));
    const struct {
        int page;
        double resolution;
        BYTE blue;
    } cases[] = {{0, 72, 0}, {1, 200, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CRasterImage image;
        ASSERT_EQ(image.Load(dir.Path("pages.tif").c_str(), FileTypeTiff, c.page), ImageOk);
        EXPECT_EQ(image.GetPixels()[2], c.blue);
        EXPECT_EQ(image.GetWriterXResolution(), c.resolution);
        EXPECT_EQ(image.GetWriterYResolution(), c.resolution);
    }
}

TEST_F(RasterLoad, HostileFilesFailWithoutAnException)
{
    // A few bytes that declare tiles of 2^20 x 2^20 pixels once made the kit
    // ask for a terabyte and end the program; a PSD of empty packed rows
    // made it allocate a gigabyte before failing.
    const std::uint32_t huge = 1u << 20;
    const kit_test::Bytes tiff = kit_test::TiffFile(
        {{256, 4, {16}}, {257, 4, {16}}, {258, 3, {8}}, {259, 3, {1}}, {262, 3, {1}}, {277, 3, {1}},
         {322, 4, {huge}}, {323, 4, {huge}}, {324, 4, {kit_test::kTiffDataOffset}}, {325, 4, {4}}},
        kit_test::Bytes(4, 0));
    const struct {
        const char* name;
        kit_test::Bytes file;
    } cases[] = {{"tiles.tif", tiff}, {"rows.psd", kit_test::PsdPackBits(18000, 18000, 3, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kit_test::WriteFileBytes(dir.Path(c.name), c.file));
        CRasterImage image;
        int result = ImageOk;
        EXPECT_NO_THROW(result = image.Load(dir.Path(c.name).c_str()));
        EXPECT_NE(result, ImageOk);
        EXPECT_FALSE(image.HasPixels());
    }
}

TEST_F(RasterLoad, TiffPixelsAreMadeSquare)
{
    const struct {
        const char* density;
        UINT height;
    } cases[] = {{"300x150", 200}, {"300x250", 100}, {"300x0.0001", 100}, {"150x300", 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        ASSERT_TRUE(vt_test::RunConvert("-size 60x100 gradient:red-blue -density " + std::string(c.density) +
                                        " -units PixelsPerInch '" + dir.UnixPath("aspect.tif") + "'"));
        CRasterImage image;
        ASSERT_EQ(image.Load(dir.Path("aspect.tif").c_str()), ImageOk);
        EXPECT_EQ(image.GetWidth(), 60u);
        EXPECT_EQ(image.GetHeight(), c.height);
    }
}

TEST_F(RasterLoad, PaletteTiffsAreMadeSquareAsColours)
{
    // Black and white rows of a three-colour palette (black, red, white),
    // twice as tall in resolution as wide: rows are merged in pairs.
    ASSERT_TRUE(vt_test::RunConvert("-size 8x8 pattern:horizontal2 -fill red -draw 'point 0,0' -type palette "
                                    "-density 150x300 -units PixelsPerInch '" + dir.UnixPath("rows.tif") + "'"));
    ASSERT_EQ(DetectFileType(dir.Path("rows.tif").c_str()), FileTypeTiffPalette);
    CRasterImage image;
    ASSERT_EQ(image.Load(dir.Path("rows.tif").c_str()), ImageOk);
    ASSERT_EQ(image.GetHeight(), 4u);
    // A merged pair is grey, never the palette entry between black and white.
    const BYTE* p = image.GetPixels() + (2 * 8 + 5) * 3;
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_NEAR(p[1], 128, 2);
    EXPECT_NEAR(p[2], 128, 2);
}

TEST(RasterPhotos, MatePhotosLoadLikeTheIndependentDecoder)
{
    const struct {
        const char* photo;
        int tolerance;
    } cases[] = {{"nature/Garden.jpg", 3}, {"desktop/Stripes.png", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        CRasterImage image;
        ASSERT_EQ(image.Load(vt_test::MatePhoto(c.photo).c_str()), ImageOk);
        const vt_test::RgbImage reference =
            vt_test::DecodeWithMagick(vt_test::UnixPath(vt_test::MatePhoto(c.photo)));
        ASSERT_FALSE(reference.rgb.empty());
        EXPECT_LE(MaxDifference(image, reference), c.tolerance);
    }
    // The 17.9 MP photo at 1/8 scale, against the same reduced decoding
    // (ImageMagick picks 1/8 for any size hint up to about half of 705 x 397).
    CRasterImage reduced;
    reduced.SetDecodeSize(700, 390);
    const std::string elephants = vt_test::MatePhoto("abstract/Elephants_5640x3172.jpg");
    ASSERT_EQ(reduced.Load(elephants.c_str()), ImageOk);
    EXPECT_EQ(reduced.GetWidth(), 705u);
    EXPECT_EQ(reduced.GetHeight(), 397u);
    EXPECT_LE(MaxDifference(reduced, vt_test::DecodeWithMagick(vt_test::UnixPath(elephants), "-define jpeg:size=352x198")), 3);
}

TEST(RasterNames, ExtensionsAndRawNames)
{
    const struct {
        const char* name;
        ImageFileType type;
    } cases[] = {{"photo.JPEG", FileTypeJpeg}, {"a.jpg", FileTypeJpeg}, {"archive.tar.gz", FileTypeUndetermined},
                 {"noextension", FileTypeUndetermined}, {"x.Tiff", FileTypeTiff}, {"x.wbm", FileTypeWbmp},
                 {"x.wbmp", FileTypeWbmp}, {"x.emf", FileTypeEmf}, {"x.wmf", FileTypeWmf}, {"x.psd", FileTypePsd},
                 {"x.gif", FileTypeGif}, {"x.pcx", FileTypePcx}, {"x.tga", FileTypeTga}, {"x.bmp", FileTypeBmp},
                 {"x.png", FileTypePng}, {"x.pcd", FileTypeUndetermined}, {"dir.png\\file", FileTypeUndetermined}};
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeFromExtension(c.name), c.type) << c.name;
    EXPECT_TRUE(CRasterImage::IsRawFile("IMG_0001.CR2"));
    EXPECT_TRUE(CRasterImage::IsRawFile("x.hdr"));
    EXPECT_TRUE(CRasterImage::IsRawFile("C:\\a.b\\x.Dng"));
    EXPECT_FALSE(CRasterImage::IsRawFile("raw"));
    EXPECT_FALSE(CRasterImage::IsRawFile("x.jpg"));
    EXPECT_FALSE(CRasterImage::IsRawFile(nullptr));
    CString temp;
    ASSERT_GT(CRasterImage::GetTempFolder(temp), 0);
    EXPECT_EQ(temp.Right(1), "\\");
}
