// Saving CRasterImage: every type from its extension, the resolution
// records, the conversions each type needs, and targets that stay intact
// when a save fails.
#include <windows.h>

#include <cstring>

#include "magick_reference.h"
#include "RasterImage.h"
#include "gtest_wine.h"
#include "linux_files.h"
#include "test_paths.h"

namespace {

// A 24-bit image of smooth colours.
void Smooth(CRasterImage& image, int width, int height)
{
    ASSERT_EQ(image.Create(width, height, 24), ImageOk);
    // Walks the buffer as rows of exactly 3 x width bytes; for width 41 that is 123 bytes, with no
    // padding to a multiple of 4.
    BYTE* p = image.GetPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = BYTE(x * 255 / width);
            p[1] = BYTE(y * 255 / height);
            // Integer division truncates toward zero, so the third byte stays near 128: for 41 x
            // 27, x - y runs from -26 to 40, giving 122 to 138.
            p[2] = BYTE(128 + (x - y) / 4);
        }
}

std::string ReadAll(const std::string& path)
{
    std::unique_ptr<imagekit::Source> in = imagekit::Source::Open(path.c_str());
    // A file that cannot be opened gives an empty string, which the callers' size and content
    // checks then fail on.
    return in ? std::string(reinterpret_cast<const char*>(in->Data()), in->Size()) : std::string();
}

// The data of the first chunk of a PNG with the given type.
std::string PngChunk(const std::string& png, const char* type)
{
    // A PNG is an 8-byte signature then chunks of a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, hence the start at 8, the 12-byte minimum and the step of 12 plus the
    // length.
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(BYTE(png[at])) << 24 | size_t(BYTE(png[at + 1])) << 16 |
                              size_t(BYTE(png[at + 2])) << 8 | BYTE(png[at + 3]);
        if (png.compare(at + 4, 4, type) == 0)
            return png.substr(at + 8, length);
        at += 12 + length;
    }
    return std::string();
}

// The chunk types of a PNG file in their order, separated by spaces.
std::string PngChunkTypes(const std::string& png)
{
    std::string types;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(BYTE(png[at])) << 24 | size_t(BYTE(png[at + 1])) << 16 |
                              size_t(BYTE(png[at + 2])) << 8 | BYTE(png[at + 3]);
        // The first type gets no leading space, so the result compares directly with a string such
        // as "IHDR IDAT IEND".
        types += (types.empty() ? "" : " ") + png.substr(at + 4, 4);
        at += 12 + length;
    }
    return types;
}

unsigned BigEndian32(const std::string& bytes, size_t at)
{
    return unsigned(BYTE(bytes[at])) << 24 | unsigned(BYTE(bytes[at + 1])) << 16 | unsigned(BYTE(bytes[at + 2])) << 8 |
           BYTE(bytes[at + 3]);
}

}  // namespace

TEST(RasterSave, EveryTypeFromItsExtensionReadsBack)
{
    vt_test::ScratchDir dir;
    CRasterImage image;
    Smooth(image, 41, 27);
    // Lossless types must read back exactly; JPEG may differ by 6 per sample and GIF, limited to a
    // palette, by 16.
    const struct {
        const char* name;
        int tolerance;   // per sample, against the saved image
    } cases[] = {{"a.jpg", 6}, {"a.jpeg", 6}, {"a.bmp", 0}, {"a.png", 0}, {"a.tif", 0}, {"a.tiff", 0},
                 {"a.tga", 0}, {"a.pcx", 0}, {"a.psd", 0}, {"a.gif", 16}, {"a.emf", 0}, {"a.wmf", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The type comes from the extension alone, since Save gets no type argument here.
        ASSERT_EQ(image.Save(dir.Path(c.name).c_str()), ImageOk);
        CRasterImage back;
        ASSERT_EQ(back.Load(dir.Path(c.name).c_str()), ImageOk);
        ASSERT_EQ(back.GetWidth(), 41u);
        ASSERT_EQ(back.GetHeight(), 27u);
        int worst = 0;
        for (size_t i = 0; i < image.GetBufferSize(); ++i)
            worst = std::max(worst, std::abs(int(back.GetPixels()[i]) - int(image.GetPixels()[i])));
        EXPECT_LE(worst, c.tolerance);
    }
    // The independent decoder reads what was written, too.
    for (const char* name : {"a.jpg", "a.png", "a.tif", "a.bmp", "a.tga", "a.pcx", "a.psd", "a.gif"}) {
        // Only the raster formats go through the reference decoder; EMF and WMF are left to the
        // round trip above.
        const vt_test::RgbImage seen = vt_test::DecodeWithMagick(dir.UnixPath(name));
        EXPECT_EQ(seen.width, 41) << name;
        EXPECT_EQ(seen.height, 27) << name;
    }
}

// The pixels written are sRGB and the file says so, with the gamma that goes
// with sRGB: viewers that honour the gamma show the PNG as light as the JPEG.
TEST(RasterSave, PngIsMarkedAsSrgb)
{
    vt_test::ScratchDir dir;
    CRasterImage image;
    Smooth(image, 16, 16);
    ASSERT_EQ(image.Save(dir.Path("srgb.png").c_str()), ImageOk);
    const std::string png = ReadAll(dir.Path("srgb.png"));
    const std::string gamma = PngChunk(png, "gAMA"), srgb = PngChunk(png, "sRGB");
    ASSERT_EQ(gamma.size(), 4u);
    // gAMA holds the gamma times 100000; 45455 is 1 / 2.2 rounded, the value PNG pairs with an
    // sRGB chunk.
    EXPECT_EQ(BigEndian32(gamma, 0), 45455u);
    EXPECT_EQ(srgb, std::string(1, '\0')) << "perceptual rendering intent";
    // Nothing else is added: no chromaticities or profile.
    EXPECT_EQ(PngChunkTypes(png), "IHDR gAMA sRGB pHYs IDAT IEND");
}

TEST(RasterSave, JpegIsBaselineQuality92AndGifHasAFullPalette)
{
    vt_test::ScratchDir dir;
    CRasterImage image;
    Smooth(image, 64, 64);
    ASSERT_EQ(image.Save(dir.Path("out.jpg").c_str()), ImageOk);
    // %Q prints the quality the reference tool estimates, so only its first two characters are
    // compared with 92.
    EXPECT_EQ(vt_test::Identify("%Q %[jpeg:sampling-factor] %[interlace]", dir.UnixPath("out.jpg")).substr(0, 2), "92");
    // JPEG byte stuffing puts 00 after any FF in entropy data, so FF C0 can only be the baseline
    // start-of-frame marker.
    EXPECT_NE(ReadAll(dir.Path("out.jpg")).find("\xFF\xC0"), std::string::npos) << "baseline frame";

    ASSERT_EQ(image.Save(dir.Path("out.gif").c_str()), ImageOk);
    imagekit::ImageInfo info;
    std::unique_ptr<imagekit::Source> gif = imagekit::Source::Open(dir.Path("out.gif").c_str());
    ASSERT_TRUE(imagekit::QueryInfo(*gif, imagekit::FileFormat::Gif, info));
    // The file itself holds 8-bit palette indices, while loading it gives 24 bits.
    EXPECT_EQ(info.bitsPerPixel, 8u);
    CRasterImage back;
    ASSERT_EQ(back.Load(dir.Path("out.gif").c_str(), FileTypeGif), ImageOk);
    EXPECT_EQ(back.GetBitsPerPixel(), 24u);
}

TEST(RasterSave, WbmpThresholdSplitsNearWhiteFromTheRest)
{
    vt_test::ScratchDir dir;
    CRasterImage image;
    ASSERT_EQ(image.Create(4, 1, 24), ImageOk);
    // Greys 200, 100, 127 and 126 become white, black, white, black, so the split lies between 126
    // and 127.
    const BYTE pixels[] = {200, 200, 200, 100, 100, 100, 127, 127, 127, 126, 126, 126};
    std::memcpy(image.GetPixels(), pixels, sizeof pixels);
    ASSERT_EQ(image.Save(dir.Path("out.wbmp").c_str()), ImageOk);
    CRasterImage back;
    ASSERT_EQ(back.Load(dir.Path("out.wbmp").c_str()), ImageOk);
    const BYTE want[] = {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(back.GetPixels(), want, sizeof want));
}

TEST(RasterSave, ResolutionRecordsFollowTheWriterResolution)
{
    vt_test::ScratchDir dir;
    CRasterImage fresh;
    Smooth(fresh, 8, 8);
    // A fresh image: 300 x 300 without a unit.
    ASSERT_EQ(fresh.Save(dir.Path("fresh.png").c_str()), ImageOk);
    const std::string png = ReadAll(dir.Path("fresh.png"));
    const std::string phys = PngChunk(png, "pHYs");
    ASSERT_EQ(phys.size(), 9u);
    // pHYs holds 4-byte big-endian pixels per unit for x and y, then one unit byte: 0 unknown, 1
    // metre.
    EXPECT_EQ(BigEndian32(phys, 0), 300u);
    EXPECT_EQ(BigEndian32(phys, 4), 300u);
    EXPECT_EQ(phys[8], 0);
    ASSERT_EQ(fresh.Save(dir.Path("fresh.tif").c_str()), ImageOk);
    EXPECT_EQ(vt_test::Identify("%C %x %y %U", dir.UnixPath("fresh.tif")), "None 300 300 Undefined");
    ASSERT_EQ(fresh.Save(dir.Path("fresh.bmp").c_str()), ImageOk);
    const std::string bmp = ReadAll(dir.Path("fresh.bmp"));
    // biXPelsPerMeter and biYPelsPerMeter sit at bytes 38 to 45, after the 14-byte file header;
    // all zero means no resolution was stored.
    EXPECT_EQ(bmp.substr(38, 8), std::string(8, '\0'));
    ASSERT_EQ(fresh.Save(dir.Path("fresh.jpg").c_str()), ImageOk);
    EXPECT_EQ(vt_test::Identify("%x %y %U", dir.UnixPath("fresh.jpg")), "300 300 Undefined");

    // Loaded from 72 dots per inch: BMP stores 2834 pixels per metre.
    ASSERT_TRUE(vt_test::RunConvert("-size 8x8 xc:gray -density 72 -units PixelsPerInch '" + dir.UnixPath("dpi.jpg") + "'"));
    CRasterImage dpi;
    ASSERT_EQ(dpi.Load(dir.Path("dpi.jpg").c_str()), ImageOk);
    ASSERT_EQ(dpi.Save(dir.Path("dpi.bmp").c_str()), ImageOk);
    const std::string dpiBmp = ReadAll(dir.Path("dpi.bmp"));
    // 72 / 0.0254 is 2834.6, stored as 2834; the two low bytes are read little-endian.
    EXPECT_EQ(BYTE(dpiBmp[38]) | BYTE(dpiBmp[39]) << 8, 2834);

    // Loaded from 150 dots per centimetre: PNG stores 15000 pixels per metre.
    ASSERT_TRUE(vt_test::RunConvert("-size 8x8 xc:gray -density 150 -units PixelsPerCentimeter '" +
                                    dir.UnixPath("dpcm.tif") + "'"));
    CRasterImage dpcm;
    ASSERT_EQ(dpcm.Load(dir.Path("dpcm.tif").c_str()), ImageOk);
    ASSERT_EQ(dpcm.Save(dir.Path("dpcm.png").c_str()), ImageOk);
    const std::string dpcmPhys = PngChunk(ReadAll(dir.Path("dpcm.png")), "pHYs");
    ASSERT_EQ(dpcmPhys.size(), 9u);
    // 150 per centimetre is 15000 per metre, with unit byte 1.
    EXPECT_EQ(BigEndian32(dpcmPhys, 0), 15000u);
    EXPECT_EQ(dpcmPhys[8], 1);

    // Wild resolutions are stored within what each format can hold.
    dpcm.SetWriterResolution(1e12, -5, 2);
    for (const char* name : {"wild.jpg", "wild.bmp", "wild.png", "wild.tif"})
        EXPECT_EQ(dpcm.Save(dir.Path(name).c_str()), ImageOk) << name;
}

TEST(RasterSave, FailedSavesLeaveTheTargetAlone)
{
    vt_test::ScratchDir dir;
    CRasterImage image;
    Smooth(image, 8, 8);
    for (const char* name : {"out.xyz", "out.jpg"}) {
        HANDLE f = CreateFileA(dir.Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written;
        // Each target starts as a 7-byte file, so a size still of 7 after a failed save shows it
        // was not touched.
        WriteFile(f, "keep me", 7, &written, nullptr);
        CloseHandle(f);
    }
    EXPECT_EQ(image.Save(dir.Path("out.xyz").c_str()), ImageBadArgument);
    EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath("out.xyz")), 7);
    // The JPEG writer refuses a quality beyond 100 after the output was opened.
    image.SetJpegQuality(150);
    EXPECT_EQ(image.Save(dir.Path("out.jpg").c_str()), imagekit::KitBadArgument);
    // Still 7 bytes though the writer had opened its output, so this failure does not truncate the
    // target.
    EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath("out.jpg")), 7);
    image.SetJpegQuality(92);
    EXPECT_EQ(image.Save(dir.Path("out.jpg").c_str()), ImageOk);
    EXPECT_GT(vt_test::LinuxFileSize(dir.UnixPath("out.jpg")), 7);

    CRasterImage empty;
    EXPECT_EQ(empty.Save(dir.Path("empty.png").c_str()), ImageBadArgument);
    EXPECT_FALSE(vt_test::LinuxFileExists(dir.UnixPath("empty.png")));
    // A path through folders that do not exist fails with the kit's create error rather than an
    // ImageXxx code.
    EXPECT_EQ(image.Save(dir.Path("no\\such\\folder\\x.png").c_str()), imagekit::KitCreateFailed);
    // Grey and 1-bit variants are not save types.
    EXPECT_EQ(image.Save(dir.Path("grey.jpg").c_str(), FileTypeJpegGrey), ImageBadArgument);
}

TEST(RasterSave, DepthConversions)
{
    CRasterImage colour;
    Smooth(colour, 16, 16);
    CRasterImage indexed;
    // QuantizeInto writes the 8-bit result to another image, so colour stays 24-bit for the
    // comparison below.
    ASSERT_EQ(colour.QuantizeInto(indexed), ImageOk);
    EXPECT_EQ(indexed.GetBitsPerPixel(), 8u);
    EXPECT_EQ(indexed.GetPaletteCount(), 256u);
    CRasterImage expanded;
    ASSERT_EQ(indexed.ConvertTo24Into(expanded), ImageOk);
    for (size_t i = 0; i < colour.GetBufferSize(); ++i)
        ASSERT_LE(std::abs(int(expanded.GetPixels()[i]) - int(colour.GetPixels()[i])), 8) << i;

    // 1 bit: unpacked keeping its two entries, then expanded.
    CRasterImage mono;
    ASSERT_EQ(mono.Create(10, 2, 1), ImageOk);
    // 10 pixels at 1 bit need 10 bits, so 2 bytes a row with no padding to 4.
    EXPECT_EQ(mono.GetRowBytes(), 2u);
    const BYTE bits[] = {0xA0, 0x40, 0xFF, 0xC0};
    std::memcpy(mono.GetPixels(), bits, 4);
    mono.GetPalette()[0] = RGBQUAD{0, 0, 255, 0};
    mono.GetPalette()[1] = RGBQUAD{0, 255, 0, 0};
    ASSERT_EQ(mono.ConvertTo24(), ImageOk);
    EXPECT_EQ(mono.GetBitsPerPixel(), 24u);
    const BYTE firstThree[] = {0, 255, 0, 255, 0, 0, 0, 255, 0};
    // 0xA0 reads most significant bit first as 1, 0, 1: entry 1 (green), entry 0 (red 255), entry
    // 1; the expected bytes put red first, so entry 0 gives 255, 0, 0.
    EXPECT_EQ(0, std::memcmp(mono.GetPixels(), firstThree, 9));

    CRasterImage none;
    EXPECT_EQ(none.ConvertTo24(), ImageBadArgument);
    EXPECT_EQ(none.Quantize(), ImageBadArgument);
    EXPECT_EQ(colour.ConvertTo24(), ImageOk);
    EXPECT_EQ(none.Create(0, 5, 24), ImageBadArgument);
    EXPECT_EQ(none.Create(5, 5, 16), ImageBadArgument);
    // 65535 x 65535 at 4 bytes a pixel is about 17 GB, which fails as out of memory rather than as
    // a bad argument.
    EXPECT_EQ(none.Create(65535, 65535, 32), ImageOutOfMemory);
}
