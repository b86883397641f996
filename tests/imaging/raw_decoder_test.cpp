// The raw decoder front end and raw previews, on DNG files written by the
// tests: a colour filter array with a JPEG preview, one with an uncompressed
// preview, one in portrait orientation, and previews whose stored fields were
// changed afterwards.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dng_fixture.h"
#include "nef_fixture.h"
#include "child_processes.h"
#include "fifo_wait.h"
#include "own_thread.h"
#include "riff_fixture.h"
#include "RasterImage.h"
#include "RawDecoder.h"
#include "gtest_wine.h"
#include "linux_files.h"
#include "test_paths.h"

namespace {

class RawFiles : public testing::Test {
protected:
    void SetUp() override
    {
        vt_test::DngSpec spec;
        ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("jpeg.dng"), spec));
        spec.previewRed = 90;
        ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("other.nef"), spec));
        spec.previewRed = 200;
        spec.preview = vt_test::DngPreview::Uncompressed;
        ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("plain.dng"), spec));
        spec.preview = vt_test::DngPreview::Jpeg;
        spec.orientation = 6;
        ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("portrait.dng"), spec));
        HANDLE f = CreateFileA(dir.Path("fake.cr2").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written;
        WriteFile(f, "this is not a raw file at all", 29, &written, nullptr);
        CloseHandle(f);
    }

    vt_test::ScratchDir dir;
};

// Files in the temporary folder made by raw previews.
int PreviewFilesInTemp()
{
    CString temp;
    CRasterImage::GetTempFolder(temp);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(temp + "vtr*.tmp", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

}  // namespace

TEST_F(RawFiles, DecodeGivesAnRgbPhotoTurnedAsStored)
{
    int width = -1, height = -1;
    std::unique_ptr<unsigned char[]> rgb(DecodeRawToRgb(dir.Path("jpeg.dng").c_str(), &width, &height));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 64);
    // The scene brightens to the right and is warmer than it is blue.
    const unsigned char* left = &rgb[(32 * width + 4) * 3];
    const unsigned char* right = &rgb[(32 * width + 90) * 3];
    EXPECT_GT(right[1], left[1] + 50);
    EXPECT_GT(right[0], right[2]);

    std::unique_ptr<unsigned char[]> portrait(DecodeRawToRgb(dir.Path("portrait.dng").c_str(), &width, &height));
    ASSERT_TRUE(portrait);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 96);

    // A photo of a few megapixels decodes within the helper's limits.
    vt_test::DngSpec larger;
    larger.rawWidth = 2400;
    larger.rawHeight = 1800;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("larger.dng"), larger));
    std::unique_ptr<unsigned char[]> big(DecodeRawToRgb(dir.Path("larger.dng").c_str(), &width, &height));
    ASSERT_TRUE(big);
    EXPECT_EQ(width, 2400);
    EXPECT_EQ(height, 1800);

    width = height = -1;
    EXPECT_EQ(DecodeRawToRgb(dir.Path("fake.cr2").c_str(), &width, &height), nullptr);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(DecodeRawToRgb(dir.Path("missing.dng").c_str(), &width, &height), nullptr);
    // The file is not held open after a failure: it can be removed at once.
    EXPECT_TRUE(DeleteFileA(dir.Path("fake.cr2").c_str()));
}

// DNG files of lossless-JPEG and of uncompressed data: whole, the lossless
// one at the least data lossless JPEG takes, they open; declaring 16000 x
// 16000 pixels in 4 KB of data, they are refused as a damaged file is,
// though their preview, which is whole, is still read.
TEST_F(RawFiles, AFileWhoseDataCannotHoldItsPixelsIsRefused)
{
    struct Case {
        const char* name;
        vt_test::DngData data;
        int side;
        std::size_t dataBytes;
    };
    const Case cases[] = {
        {"lossless.dng", vt_test::DngData::LosslessJpeg, 96, 0},
        {"lossless_bomb.dng", vt_test::DngData::LosslessJpeg, 16000, 4096},
        {"plain_bomb.dng", vt_test::DngData::Uncompressed, 16000, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vt_test::DngSpec spec;
        spec.data = c.data;
        spec.rawWidth = spec.rawHeight = c.side;
        spec.dataBytes = c.dataBytes;
        ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath(c.name), spec));
        int width = -1, height = -1;
        std::unique_ptr<unsigned char[]> rgb(DecodeRawToRgb(dir.Path(c.name).c_str(), &width, &height));
        EXPECT_EQ(bool(rgb), c.dataBytes == 0);
        EXPECT_EQ(width, c.dataBytes ? -1 : c.side);
        EXPECT_EQ(ExtractRawThumbnail(dir.Path(c.name).c_str(), dir.Path("preview.jpg").c_str()), 1);
    }
}

TEST_F(RawFiles, EmbeddedPreviewExtraction)
{
    EXPECT_EQ(ExtractRawThumbnail(dir.Path("jpeg.dng").c_str(), dir.Path("preview.jpg").c_str()), 1);
    std::unique_ptr<imagekit::Source> preview = imagekit::Source::Open(dir.Path("preview.jpg").c_str());
    ASSERT_TRUE(preview);
    ASSERT_GE(preview->Size(), 2u);
    EXPECT_EQ(preview->Data()[0], 0xFF);
    EXPECT_EQ(preview->Data()[1], 0xD8);
    // The stored preview has no EXIF block: one is added in front of it.
    ASSERT_GE(preview->Size(), 10u);
    EXPECT_EQ(preview->Data()[3], 0xE1);
    EXPECT_EQ(0, std::memcmp(preview->Data() + 6, "Exif", 4));

    EXPECT_EQ(ExtractRawThumbnail(dir.Path("plain.dng").c_str(), dir.Path("none.jpg").c_str()), 3);
    EXPECT_FALSE(vt_test::LinuxFileExists(dir.UnixPath("none.jpg")));
    EXPECT_EQ(ExtractRawThumbnail(dir.Path("fake.cr2").c_str(), dir.Path("fake.jpg").c_str()), 0);
    EXPECT_EQ(ExtractRawThumbnail(dir.Path("missing.dng").c_str(), dir.Path("fake.jpg").c_str()), 0);
    EXPECT_EQ(ExtractRawThumbnail(dir.Path("jpeg.dng").c_str(), dir.Path("no\\folder\\p.jpg").c_str()), 0);
    EXPECT_FALSE(vt_test::LinuxFileExists(dir.UnixPath("fake.jpg")));
}

TEST_F(RawFiles, LoadRawReadsThePreviewAndLeavesNoFile)
{
    const int before = PreviewFilesInTemp();
    CRasterImage image;
    ASSERT_EQ(image.LoadRaw(dir.Path("jpeg.dng").c_str()), ImageOk);
    EXPECT_EQ(image.GetWidth(), 48u);
    EXPECT_EQ(image.GetHeight(), 32u);
    EXPECT_NEAR(image.GetPixels()[0], 200, 6);
    // The requested decode size applies to the preview as to any JPEG.
    image.SetDecodeSize(10, 7);
    ASSERT_EQ(image.LoadRaw(dir.Path("jpeg.dng").c_str()), ImageOk);
    EXPECT_EQ(image.GetWidth(), 12u);

    EXPECT_EQ(image.LoadRaw(dir.Path("plain.dng").c_str()), ImageNoRawPreview);
    EXPECT_EQ(image.LoadRaw(dir.Path("fake.cr2").c_str()), ImageNoRawPreview);
    EXPECT_EQ(image.LoadRaw(dir.Path("photo.jpg").c_str()), ImageNoRawPreview);
    EXPECT_EQ(PreviewFilesInTemp(), before);
}

// A FIFO named like a raw file, which a program could be handed as one:
// opening it for reading would wait until something writes to it. Each road
// to the decoder opens the file without waiting and refuses it, as it is no
// regular file. A caller seen waiting to open it is let go (the FIFO opened
// from here) and fails the test.
TEST_F(RawFiles, AFifoNamedLikeARawFileIsRefusedWithoutWaitingForIt)
{
    const std::string fifo = dir.UnixPath("pipe.dng");
    ASSERT_TRUE(vt_test::MakeFifo(fifo));
    const std::string path = dir.Path("pipe.dng");
    const struct {
        const char* road;
        std::function<bool()> refused;
    } roads[] = {
        {"photo",
         [&] {
             int width = -1, height = -1;
             return DecodeRawToRgb(path.c_str(), &width, &height) == nullptr && width == -1;
         }},
        {"preview", [&] { return ExtractRawThumbnail(path.c_str(), dir.Path("p.jpg").c_str()) == 0; }},
        {"thumbnail",
         [&] {
             CRasterImage image;
             return image.LoadRaw(path.c_str()) == ImageNoRawPreview;
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        std::atomic<int> caller(0);
        bool refused = false, waited = false;
        {
            vt_test::OwnThread thread([&] {
                caller = vt_test::KernelThreadId();
                refused = road.refused();
            });
            ASSERT_TRUE(thread.Started());
            while (thread.Running() && !waited)
                waited = caller && vt_test::WaitsToOpenFifo(caller, fifo);
            if (waited)
                vt_test::OpenFifoOtherEnd(fifo);
        }
        EXPECT_FALSE(waited);
        EXPECT_TRUE(refused);
        EXPECT_FALSE(vt_test::LinuxFileExists(dir.UnixPath("p.jpg")));
    }
}

// While a photo is decoded the calling thread's windows are painted, and
// nothing else of its input is taken: a request to quit that reaches its
// queue meanwhile is there for its message loop afterwards, with its exit
// code. The file makes LibRaw loop until the worker's limit ends it, so the
// caller waits on the way.
TEST_F(RawFiles, ARequestToQuitDuringADecodeIsLeftForTheMessageLoop)
{
    ASSERT_TRUE(vt_test::WriteLoopingRiff(dir.UnixPath("loop.nef")));
    bool quitKept = false;
    WPARAM exitCode = 0;
    vt_test::OnItsOwnThread([&] {
        PostQuitMessage(5);
        int width = -1, height = -1;
        EXPECT_EQ(DecodeRawToRgb(dir.Path("loop.nef").c_str(), &width, &height), nullptr);
        MSG message = {};
        quitKept = PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        exitCode = message.wParam;
    });
    EXPECT_TRUE(quitKept);
    EXPECT_EQ(exitCode, 5u);
}

namespace {

struct PreviewJob {
    std::string path;
    int failures = 0;
    int wrongPreviews = 0;
    int expectedRed = 0;
};

DWORD WINAPI LoadPreviews(LPVOID arg)
{
    PreviewJob& job = *static_cast<PreviewJob*>(arg);
    for (int i = 0; i < 25; ++i) {
        CRasterImage image;
        if (image.LoadRaw(job.path.c_str()) != ImageOk)
            ++job.failures;
        else if (std::abs(int(image.GetPixels()[0]) - job.expectedRed) > 6)
            ++job.wrongPreviews;
    }
    return 0;
}

}  // namespace

TEST_F(RawFiles, ThreadsNeverSeeEachOthersPreview)
{
    PreviewJob a{dir.Path("jpeg.dng"), 0, 0, 200}, b{dir.Path("other.nef"), 0, 0, 90};
    HANDLE threads[] = {CreateThread(nullptr, 0, LoadPreviews, &a, 0, nullptr),
                        CreateThread(nullptr, 0, LoadPreviews, &b, 0, nullptr)};
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (HANDLE t : threads)
        CloseHandle(t);
    EXPECT_EQ(a.failures + b.failures, 0);
    EXPECT_EQ(a.wrongPreviews + b.wrongPreviews, 0);
}

// Previews whose stored fields were changed after writing: only a JPEG lying
// whole inside the file, and long enough to be one, is read (one shorter
// than the file but reaching past its end would be read with whatever
// follows). A plain preview marked with compression 0 is one LibRaw reads as
// colour planes into a buffer sized from its dimensions, with as many bytes
// as its declared length; it is never read.
TEST_F(RawFiles, PreviewFieldsThatDisagreeWithTheFileAreNotRead)
{
    struct Case {
        const char* name;
        vt_test::DngPreview preview;   // an uncompressed one is marked with compression 0
        std::uint32_t length;          // declared preview length; 0: as written
        int expected;
    };
    const std::uint32_t kFileSizeLessOne = 0xFFFFFFFF;
    const Case cases[] = {
        {"planes.dng", vt_test::DngPreview::Uncompressed, 0, 3},
        {"planes_longer.dng", vt_test::DngPreview::Uncompressed, 6000, 3},
        {"jpeg_past_end.dng", vt_test::DngPreview::Jpeg, 1000000, 0},
        {"jpeg_with_more.dng", vt_test::DngPreview::Jpeg, 5000, 1},
        {"jpeg_reaching_past_end.dng", vt_test::DngPreview::Jpeg, kFileSizeLessOne, 0},
        {"jpeg_too_short.dng", vt_test::DngPreview::Jpeg, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vt_test::DngSpec spec;
        spec.preview = c.preview;
        const std::string path = dir.UnixPath(c.name);
        ASSERT_TRUE(vt_test::WriteDng(path, spec));
        if (c.preview == vt_test::DngPreview::Uncompressed) {
            ASSERT_TRUE(vt_test::PatchIfd0Entry(path, 259, vt_test::EntryField::Value, 0));   // Compression
        }
        std::uint32_t length = c.length;
        if (length == kFileSizeLessOne) {
            std::unique_ptr<imagekit::Source> file = imagekit::Source::Open(dir.Path(c.name).c_str());
            ASSERT_TRUE(file);
            length = std::uint32_t(file->Size() - 1);
        }
        if (length) {
            ASSERT_TRUE(vt_test::PatchIfd0Entry(path, 279, vt_test::EntryField::Value, length));   // StripByteCounts
        }
        const std::string output = dir.Path("preview.jpg");
        DeleteFileA(output.c_str());
        EXPECT_EQ(ExtractRawThumbnail(dir.Path(c.name).c_str(), output.c_str()), c.expected);
        EXPECT_EQ(vt_test::LinuxFileExists(dir.UnixPath("preview.jpg")), c.expected == 1);
        CRasterImage image;
        EXPECT_EQ(image.LoadRaw(dir.Path(c.name).c_str()), c.expected == 1 ? ImageOk : ImageNoRawPreview);
        // The photo itself is untouched and still opens.
        int width = 0, height = 0;
        std::unique_ptr<unsigned char[]> rgb(DecodeRawToRgb(dir.Path(c.name).c_str(), &width, &height));
        EXPECT_TRUE(rgb);
        EXPECT_EQ(width, 96);
    }
}

// Files on which LibRaw itself faults: a Nikon curve of one point, whose
// missing step sends LibRaw's curve reader far past its table while it
// identifies the file, and the inputs stored in tests/data/raw_hostile,
// found by fuzzing LibRaw in process; and one on which it loops. Through the
// front end each is a file that cannot be read: no photo, no preview, the
// program's own mark in thumbnails; and the next photo opens. The same file
// with a curve of five points is an ordinary photo, so the refusal is the
// fault's. No helper is left once the thread that read them has ended.
TEST_F(RawFiles, FilesThatCrashTheLibraryAreRefused)
{
    const int childrenBefore = vt_test::ChildProcesses();
    vt_test::OnItsOwnThread([&] {
        ASSERT_TRUE(vt_test::WriteNikonCurveNef(dir.UnixPath("curve5.nef"), 5));
        int width = -1, height = -1;
        std::unique_ptr<unsigned char[]> control(DecodeRawToRgb(dir.Path("curve5.nef").c_str(), &width, &height));
        ASSERT_TRUE(control);
        EXPECT_EQ(height, 48);

        ASSERT_TRUE(vt_test::WriteNikonCurveNef(dir.UnixPath("curve1.nef"), 1));
        ASSERT_TRUE(vt_test::WriteLoopingRiff(dir.UnixPath("loop.nef")));
        std::vector<std::string> hostile = {dir.Path("curve1.nef"), dir.Path("loop.nef")};
        const std::string stored = vt_test::WindowsPath(VELTRANE_TEST_DATA_DIR "/raw_hostile");
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((stored + "\\*").c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        do
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                hostile.push_back(stored + "\\" + found.cFileName);
        while (FindNextFileA(search, &found));
        FindClose(search);
        ASSERT_GE(hostile.size(), 4u);
        for (const std::string& path : hostile) {
            SCOPED_TRACE(path);
            width = height = -1;
            EXPECT_EQ(DecodeRawToRgb(path.c_str(), &width, &height), nullptr);
            EXPECT_EQ(width, -1);
            EXPECT_EQ(ExtractRawThumbnail(path.c_str(), dir.Path("p.jpg").c_str()), 0);
            EXPECT_FALSE(vt_test::LinuxFileExists(dir.UnixPath("p.jpg")));
            CRasterImage image;
            EXPECT_EQ(image.LoadRaw(path.c_str()), ImageNoRawPreview);

            std::unique_ptr<unsigned char[]> next(DecodeRawToRgb(dir.Path("jpeg.dng").c_str(), &width, &height));
            EXPECT_TRUE(next);
            EXPECT_EQ(width, 96);
        }
    });
    EXPECT_EQ(vt_test::AwaitChildProcesses(childrenBefore), childrenBefore);
}

// X-Trans DNG files, whose 6 x 6 colour pattern LibRaw reads correctly, and
// colour patterns of 36 values without the 6 x 6 repeat, which send LibRaw
// into a write without end: the first open and give their preview, the
// second are refused.
TEST_F(RawFiles, SixBySixPatterns)
{
    // LibRaw demosaics X-Trans files of at least 512 x 512 pixels only.
    vt_test::DngSpec spec;
    spec.xTrans = true;
    spec.rawWidth = 600;
    spec.rawHeight = 520;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("xtrans.dng"), spec));
    int width = -1, height = -1;
    std::unique_ptr<unsigned char[]> rgb(DecodeRawToRgb(dir.Path("xtrans.dng").c_str(), &width, &height));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 520);
    // The same scene as the colour filter array's: brighter to the right.
    EXPECT_GT(rgb[(260 * width + 580) * 3 + 1], rgb[(260 * width + 20) * 3 + 1] + 50);
    EXPECT_EQ(ExtractRawThumbnail(dir.Path("xtrans.dng").c_str(), dir.Path("x.jpg").c_str()), 1);
    CRasterImage image;
    EXPECT_EQ(image.LoadRaw(dir.Path("xtrans.dng").c_str()), ImageOk);

    spec = vt_test::DngSpec();
    spec.preview = vt_test::DngPreview::None;
    const std::string unixPath = dir.UnixPath("pattern36.dng");
    ASSERT_TRUE(vt_test::WriteDng(unixPath, spec));
    ASSERT_TRUE(vt_test::PatchIfd0Entry(unixPath, 33422, vt_test::EntryField::Count, 36));   // CFAPattern
    const std::string path = dir.Path("pattern36.dng");
    EXPECT_EQ(ExtractRawThumbnail(path.c_str(), dir.Path("p.jpg").c_str()), 0);
    EXPECT_FALSE(vt_test::LinuxFileExists(dir.UnixPath("p.jpg")));
    width = height = -1;
    EXPECT_EQ(DecodeRawToRgb(path.c_str(), &width, &height), nullptr);
    EXPECT_EQ(width, -1);
}
