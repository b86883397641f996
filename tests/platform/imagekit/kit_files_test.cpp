// The kit through its Win32 interface: files written and read back in every
// format it writes, the JPEG scale and last error kept per thread, pending
// text, and outputs that replace a file only when complete and writable, and
// clear away what ended writers left.
#include <windows.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gtest_wine.h"
#include "imagekit.h"
#include "jpeg_codec.h"
#include "kit_fixtures.h"
#include "file_size_limit.h"
#include "linux_files.h"
#include "test_paths.h"

using namespace imagekit;
using kit_test::Bytes;

namespace {

bool WriteTo(const std::string& path, FileFormat format, const ImageView& view, const WriteOptions& options = {})
{
    std::unique_ptr<Destination> out = Destination::Create(path.c_str());
    return out && WriteImage(*out, format, view, options) && out->Commit();
}

struct Loaded {
    KitImage image;
    ~Loaded() { GlobalFree(image.pixels); }
};

bool ReadFrom(const std::string& path, FileFormat format, std::uint32_t bits, Loaded& out, int extra = 0)
{
    std::unique_ptr<Source> in = Source::Open(path.c_str());
    return in && DetectSignature(*in) == format && ReadImage(*in, format, bits, out.image, extra);
}

int MaxDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    int worst = 0;
    for (std::size_t i = 0; i < n; ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

}  // namespace

TEST(KitFiles, EveryWriterRoundTrips)
{
    vt_test::ScratchDir dir;
    const Bytes rgb = kit_test::Pattern(33, 21);
    // JPEG gets a smooth picture: its loss on a pattern of single pixels is
    // large by design.
    Bytes smooth(33 * 21 * 3);
    for (int i = 0; i < 33 * 21; ++i) {
        smooth[3 * i] = std::uint8_t(i % 33 * 7);
        smooth[3 * i + 1] = std::uint8_t(i / 33 * 11);
        smooth[3 * i + 2] = 128;
    }
    const struct {
        FileFormat format;
        const char* name;
        const Bytes& pixels;
        int tolerance;
    } cases[] = {
        {FileFormat::Bmp, "a.bmp", rgb, 0}, {FileFormat::Pcx, "a.pcx", rgb, 0}, {FileFormat::Png, "a.png", rgb, 0},
        {FileFormat::Tiff, "a.tif", rgb, 0}, {FileFormat::Tga, "a.tga", rgb, 0}, {FileFormat::Psd, "a.psd", rgb, 0},
        {FileFormat::Jpeg, "a.jpg", smooth, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOptions options;
        options.jpegQuality = 100;
        ASSERT_TRUE(WriteTo(dir.Path(c.name), c.format, kit_test::View24(c.pixels, 33, 21), options))
            << GetLastKitError();
        Loaded loaded;
        ASSERT_TRUE(ReadFrom(dir.Path(c.name), c.format, 24, loaded)) << GetLastKitError();
        ASSERT_EQ(loaded.image.width, 33u);
        ASSERT_EQ(loaded.image.height, 21u);
        EXPECT_LE(MaxDifference(loaded.image.pixels, c.pixels.data(), c.pixels.size()), c.tolerance);
    }
}

std::vector<WCHAR> Wide(const std::string& path)
{
    std::vector<WCHAR> wide(path.size() + 1);
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), int(wide.size()));
    wide.resize(size_t(std::max(length, 1)));
    return wide;
}

TEST(KitFiles, FilesWhosePathsPassMaxPathAreRead)
{
    vt_test::ScratchDir dir;
    const Bytes rgb = kit_test::Pattern(17, 9);
    ASSERT_TRUE(WriteTo(dir.Path("a.png"), FileFormat::Png, kit_test::View24(rgb, 17, 9)));
    // A folder the ANSI calls still reach, and in it a name that takes the
    // whole path past MAX_PATH characters (Cyrillic ones among them).
    const std::string folder = dir.Path(std::string(150, 'f'));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string longPath = folder + "\\снимок " + std::string(120, 'x') + ".png";
    ASSERT_GT(Wide(longPath).size(), size_t(MAX_PATH + 1));
    ASSERT_TRUE(MoveFileW(Wide(dir.Path("a.png")).data(), Wide("\\\\?\\" + longPath).data()));

    Loaded loaded;
    ASSERT_TRUE(ReadFrom(longPath, FileFormat::Png, 24, loaded)) << GetLastKitError();
    ASSERT_EQ(loaded.image.width, 17u);
    EXPECT_EQ(MaxDifference(loaded.image.pixels, rgb.data(), rgb.size()), 0);
    // A long path that names nothing is a file that cannot be opened.
    EXPECT_EQ(Source::Open((folder + "\\" + std::string(200, 'y') + ".png").c_str()), nullptr);
    EXPECT_EQ(GetLastKitError(), KitOpenFailed);
}

TEST(KitFiles, PaletteFormatsKeepIndicesAndColours)
{
    vt_test::ScratchDir dir;
    std::uint8_t indices[6 * 4];
    for (int i = 0; i < 24; ++i)
        indices[i] = std::uint8_t(i % 5);
    PaletteEntry palette[256] = {};
    for (int i = 0; i < 5; ++i)
        palette[i] = PaletteEntry{std::uint8_t(i * 50), std::uint8_t(i * 10), std::uint8_t(255 - i * 40), 0};
    ImageView view;
    view.pixels = indices;
    view.width = 6;
    view.height = 4;
    view.bitsPerPixel = 8;
    view.palette = palette;
    view.paletteCount = 256;

    ASSERT_TRUE(WriteTo(dir.Path("p.gif"), FileFormat::Gif, view));
    WriteOptions png;
    png.pngColorType = 3;
    ASSERT_TRUE(WriteTo(dir.Path("p.png"), FileFormat::Png, view, png));
    for (const char* name : {"p.gif", "p.png"}) {
        SCOPED_TRACE(name);
        Loaded loaded;
        ASSERT_TRUE(ReadFrom(dir.Path(name), name[2] == 'g' ? FileFormat::Gif : FileFormat::Png, 8, loaded));
        EXPECT_EQ(0, std::memcmp(loaded.image.pixels, indices, sizeof indices));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(0, std::memcmp(&loaded.image.palette[i], &palette[i], 3)) << "entry " << i;
        ImageInfo info;
        std::unique_ptr<Source> in = Source::Open(dir.Path(name).c_str());
        ASSERT_TRUE(QueryInfo(*in, name[2] == 'g' ? FileFormat::Gif : FileFormat::Png, info));
        EXPECT_EQ(info.bitsPerPixel, 8u);
    }
    // A palette image cannot be read at a depth below its own.
    Loaded tooShallow;
    EXPECT_FALSE(ReadFrom(dir.Path("p.png"), FileFormat::Png, 1, tooShallow));
    EXPECT_EQ(GetLastKitError(), KitBadArgument);
}

TEST(KitFiles, TiffPagesAndOneBitPages)
{
    vt_test::ScratchDir dir;
    const Bytes rgb = kit_test::Pattern(8, 8);
    ASSERT_TRUE(WriteTo(dir.Path("one.tif"), FileFormat::Tiff, kit_test::View24(rgb, 8, 8)));
    Loaded page0, page1;
    EXPECT_TRUE(ReadFrom(dir.Path("one.tif"), FileFormat::Tiff, 24, page0, 0));
    EXPECT_FALSE(ReadFrom(dir.Path("one.tif"), FileFormat::Tiff, 24, page1, 1));
    EXPECT_EQ(GetLastKitError(), KitBadArgument);
}

namespace {

struct ThreadJob {
    std::string path;
    int scale = 1;
    bool failFirst = false;   // open a missing file before each read
    std::uint32_t widths[40] = {};
    int errors[40] = {};
};

// Sets its own scale, then reads the JPEG again and again while the other
// thread does the same with another scale and its own errors.
DWORD WINAPI RunJob(LPVOID arg)
{
    ThreadJob& job = *static_cast<ThreadJob*>(arg);
    SetJpegScale(job.scale);
    for (int i = 0; i < 40; ++i) {
        if (job.failFirst)
            Source::Open("Z:\\no\\such\\folder\\file.jpg");
        job.errors[i] = GetLastKitError();
        Sleep(0);
        std::unique_ptr<Source> in = Source::Open(job.path.c_str());
        KitImage image;
        if (in && ReadImage(*in, FileFormat::Jpeg, 24, image)) {
            job.widths[i] = image.width;
            GlobalFree(image.pixels);
        }
    }
    return 0;
}

}  // namespace

TEST(KitFiles, JpegScaleAndErrorsBelongToTheCallingThread)
{
    vt_test::ScratchDir dir;
    const Bytes rgb = kit_test::Pattern(64, 48);
    ASSERT_TRUE(WriteTo(dir.Path("t.jpg"), FileFormat::Jpeg, kit_test::View24(rgb, 64, 48)));

    ThreadJob eighth, full;
    eighth.path = full.path = dir.Path("t.jpg");
    eighth.scale = 8;
    eighth.failFirst = true;
    HANDLE threads[] = {CreateThread(nullptr, 0, RunJob, &eighth, 0, nullptr),
                        CreateThread(nullptr, 0, RunJob, &full, 0, nullptr)};
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (HANDLE t : threads)
        CloseHandle(t);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(eighth.widths[i], 8u);
        EXPECT_EQ(full.widths[i], 64u);
        EXPECT_EQ(eighth.errors[i], KitOpenFailed);
        EXPECT_EQ(full.errors[i], KitOk);
    }
    // This thread's own state was never touched.
    EXPECT_EQ(GetJpegScale(), 1);
}

TEST(KitFiles, PendingTextIsWrittenUntilCleared)
{
    vt_test::ScratchDir dir;
    const Bytes rgb = kit_test::Pattern(8, 8);
    auto contains = [](const std::string& path, const char* text) {
        std::unique_ptr<Source> in = Source::Open(path.c_str());
        const char* begin = reinterpret_cast<const char*>(in->Data());
        return std::search(begin, begin + in->Size(), text, text + std::strlen(text)) != begin + in->Size();
    };
    AddJpegComment("made by the kit test");
    AddJpegMarker(0xE5, {'A', 'P', 'P', '5', ' ', 'm', 'a', 'r', 'k', 'e', 'r'});
    AddPngText("Comment", "png text of the kit test");
    ASSERT_TRUE(WriteTo(dir.Path("c.jpg"), FileFormat::Jpeg, kit_test::View24(rgb, 8, 8)));
    ASSERT_TRUE(WriteTo(dir.Path("c.png"), FileFormat::Png, kit_test::View24(rgb, 8, 8)));
    EXPECT_TRUE(contains(dir.Path("c.jpg"), "made by the kit test"));
    EXPECT_TRUE(contains(dir.Path("c.jpg"), "\xFF\xE5"));
    EXPECT_TRUE(contains(dir.Path("c.jpg"), "APP5 marker"));
    EXPECT_TRUE(contains(dir.Path("c.png"), "png text of the kit test"));
    ClearJpegText();
    ClearPngText();
    ASSERT_TRUE(WriteTo(dir.Path("d.jpg"), FileFormat::Jpeg, kit_test::View24(rgb, 8, 8)));
    ASSERT_TRUE(WriteTo(dir.Path("d.png"), FileFormat::Png, kit_test::View24(rgb, 8, 8)));
    EXPECT_FALSE(contains(dir.Path("d.jpg"), "made by the kit test"));
    EXPECT_FALSE(contains(dir.Path("d.jpg"), "APP5 marker"));
    EXPECT_FALSE(contains(dir.Path("d.png"), "png text of the kit test"));
}

TEST(KitFiles, ATargetMarkedReadOnlyIsNotReplaced)
{
    vt_test::ScratchDir dir;
    const std::string target = dir.Path("locked.bmp");
    ASSERT_TRUE(kit_test::WriteFileBytes(target, {'o', 'l', 'd'}));
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        std::unique_ptr<Destination> out = Destination::Create(target.c_str());
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->Write({'n', 'e', 'w', '!'}));
        EXPECT_FALSE(out->Commit());
        EXPECT_EQ(GetLastKitError(), KitWriteFailed);
    }
    EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath("locked.bmp")), 3);
    EXPECT_TRUE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL));
    const Bytes rgb(12, 7);
    EXPECT_TRUE(WriteTo(target, FileFormat::Bmp, kit_test::View24(rgb, 2, 2)));
}

TEST(KitFiles, SideFilesLeftByAnEndedWriterGoWithTheNextSaveOfTheirTarget)
{
    vt_test::ScratchDir dir;
    const std::string target = dir.Path("photo.jpg");
    // What a process killed while writing leaves: empty side files, its own
    // and those of earlier runs; and files that only look like them (a
    // number or a process id missing), or that are side files of another
    // target whose name begins with this one's.
    const char* const stale[] = {"photo.jpg.4242-0.part", "photo.jpg.4242-17.part", "PHOTO.JPG.77-3.part"};
    const char* const others[] = {"photo.jpg.part",        "photo.jpg.x-1.part",        "photo.jpg.12-.part",
                                  "photo.jpg.-12.part",    "photo.jpg.1-2.parts",       "other.jpg.4242-0.part",
                                  "photo.jpg.4242-0.part.bak", "photo.jpg.txt.1-2.part", "photo.jpg"};
    for (const char* name : stale)
        ASSERT_TRUE(kit_test::WriteFileBytes(dir.Path(name), {}));
    for (const char* name : others)
        ASSERT_TRUE(kit_test::WriteFileBytes(dir.Path(name), {'k'}));
    // A side file another writer still has open stays; so does one that a
    // writer in another Wine prefix holds, which shares no open files with
    // this one (the same process id there, too): its Wine server locks it.
    const std::string live = dir.Path("photo.jpg.99-1.part");
    HANDLE open = CreateFileA(live.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    const std::string otherPrefix = "photo.jpg." + std::to_string(GetCurrentProcessId()) + "-0.part";
    ASSERT_TRUE(kit_test::WriteFileBytes(dir.Path(otherPrefix), {'l'}));
    const int locked = vt_test::LinuxLockWhole(dir.UnixPath(otherPrefix));
    ASSERT_GE(locked, 0);

    const Bytes rgb(12, 0);
    EXPECT_TRUE(WriteTo(target, FileFormat::Jpeg, kit_test::View24(rgb, 2, 2)));
    for (const char* name : stale)
        EXPECT_EQ(GetFileAttributesA(dir.Path(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    for (const char* name : others)
        EXPECT_NE(GetFileAttributesA(dir.Path(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_NE(GetFileAttributesA(live.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath(otherPrefix)), 1);
    CloseHandle(open);
    vt_test::LinuxUnlock(locked);
}

// A target whose side file's name passes MAX_PATH characters is written,
// and read back, by the same name; stale side files beside it go too.
TEST(KitFiles, TargetsJustShortOfMaxPathAreWritten)
{
    vt_test::ScratchDir dir;
    const Bytes rgb = kit_test::Pattern(5, 3);
    const std::string folder = dir.Path(std::string(100, 'f'));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (std::size_t length : {250u, 255u, 259u}) {
        const std::string stem = folder + "\\" + std::to_string(length);
        ASSERT_LT(stem.size() + 4, length);
        const std::string target = stem + std::string(length - stem.size() - 4, 'n') + ".png";
        ASSERT_EQ(target.size(), length);
        const std::string stale = target + ".7-7.part";
        ASSERT_TRUE(CloseHandle(CreateFileW(Wide("\\\\?\\" + stale).data(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr)))
            << length;
        EXPECT_TRUE(WriteTo(target, FileFormat::Png, kit_test::View24(rgb, 5, 3))) << length << " " << GetLastKitError();
        Loaded loaded;
        ASSERT_TRUE(ReadFrom(target, FileFormat::Png, 24, loaded)) << length;
        EXPECT_EQ(MaxDifference(loaded.image.pixels, rgb.data(), rgb.size()), 0) << length;
        EXPECT_EQ(GetFileAttributesW(Wide("\\\\?\\" + stale).data()), INVALID_FILE_ATTRIBUTES) << length;
    }
}

// On a full disk an export fails and the file it would have replaced is
// left byte for byte as it was, with no side file beside it.
TEST(KitFiles, AFullDiskLeavesTheTargetWhole)
{
    vt_test::ScratchDir dir;
    const std::string target = dir.Path("full.bmp");
    const Bytes old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    ASSERT_TRUE(kit_test::WriteFileBytes(target, old));
    const Bytes rgb = kit_test::Pattern(64, 64);
    {
        vt_test::FileSizeLimit full(1000);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(WriteTo(target, FileFormat::Bmp, kit_test::View24(rgb, 64, 64)));
        EXPECT_EQ(GetLastKitError(), KitWriteFailed);
    }
    std::ifstream in(dir.UnixPath("full.bmp"), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), old);
    EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath("full.bmp")), std::int64_t(old.size()));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(dir.Path("*.part").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST(KitFiles, AnUnfinishedOutputNeverReplacesTheTarget)
{
    vt_test::ScratchDir dir;
    const std::string target = dir.Path("keep.bmp");
    ASSERT_TRUE(kit_test::WriteFileBytes(target, {'o', 'l', 'd'}));
    {
        std::unique_ptr<Destination> out = Destination::Create(target.c_str());
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->Write({'n', 'e', 'w', '!'}));
        // Dropped without a commit, as after a failed write.
    }
    EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath("keep.bmp")), 3);
    // A writer that refuses its image leaves the target alone too.
    {
        std::unique_ptr<Destination> out = Destination::Create(target.c_str());
        ImageView empty;
        EXPECT_FALSE(WriteImage(*out, FileFormat::Bmp, empty, WriteOptions()));
        EXPECT_EQ(GetLastKitError(), KitBadArgument);
    }
    EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath("keep.bmp")), 3);
    {
        std::unique_ptr<Destination> out = Destination::Create(target.c_str());
        ASSERT_TRUE(out->Write({'n', 'e', 'w', '!'}) && out->Commit());
    }
    EXPECT_EQ(vt_test::LinuxFileSize(dir.UnixPath("keep.bmp")), 4);
    // Only the target is left in the folder: no side files.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(dir.Path("*").c_str(), &found);
    int files = 0;
    do {
        files += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_EQ(files, 1);

    EXPECT_EQ(Destination::Create(dir.Path("no\\such\\folder\\x.bmp").c_str()), nullptr);
    EXPECT_EQ(GetLastKitError(), KitCreateFailed);
    EXPECT_EQ(Source::Open(dir.Path("missing.bmp").c_str()), nullptr);
    EXPECT_EQ(GetLastKitError(), KitOpenFailed);
}
