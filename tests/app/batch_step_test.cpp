// One batch step as the batch worker runs it: no windows, the current tone
// settings at the file's own scale, every size type, camera raw input, and
// settings changed by the UI thread while steps run.
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "PhotoLoader.h"
#include "RasterImage.h"
#include "RawDecoder.h"
#include "VeltraneDoc.h"
#include "app_fixtures.h"
#include "dng_fixture.h"
#include "gtest_wine.h"
#include "memory_limit.h"
#include "platform/framework/file.h"
#include "rules/ExportRules.h"
#include "test_paths.h"

namespace {

using vt_test::FileBytes;
using vt_test::ToneMap;

const char kPhoto[] = "nature/FreshFlower.jpg";  // 1600 x 1203

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What a step should write for input: loaded, fitted into the box when
// fitBox, tone-mapped at the fit's scale and saved (then reduced again when
// reduceAfter), as a file to compare byte for byte.
std::vector<BYTE> Expected(const std::string& input, const ToneSettings& settings, bool fitBox,
                           bool reduceAfter, int boxWidth, int boxHeight, const std::string& scratch)
{
    CRasterImage image;
    EXPECT_EQ(LoadPhoto(input.c_str(), image), ImageOk);
    double scale = 1.0;
    if (fitBox) {
        FittedSize fitted = FitIntoBox(int(image.GetWidth()), int(image.GetHeight()), boxWidth, boxHeight);
        EXPECT_EQ(image.Resize(SIZE{fitted.width, fitted.height}, ResizeResampler, 0), ImageOk);
        scale = fitted.scale;
    }
    ToneMap(image, settings, scale);
    if (reduceAfter) {
        FittedSize fitted = FitIntoBox(int(image.GetWidth()), int(image.GetHeight()), boxWidth, boxHeight);
        EXPECT_EQ(image.Resize(SIZE{fitted.width, fitted.height}, ResizeResampler, 0), ImageOk);
    }
    EXPECT_EQ(image.Save(scratch.c_str()), ImageOk);
    return FileBytes(scratch);
}

ToneSettings Settings(float strength, int toneMode)
{
    ToneSettings s;
    s.strength = strength;
    s.toneMode = toneMode;
    s.radius = 8.0f;
    s.haloSuppression = 0.5f;
    return s;
}

TEST(BatchStep, EverySizeTypeWritesTheEngineRunAtTheFilesScale)
{
    vt_test::ScratchDir dir;
    CVeltraneDoc doc;
    const ToneSettings settings = Settings(0.5f, ToneModeNormalPlus);
    doc.SetToneSettings(settings);
    const std::string photo = vt_test::MatePhoto(kPhoto);

    struct Case {
        const char* output;
        int width, height, sizeMode;
        int writtenWidth, writtenHeight;
        bool fitted;
        const char* smallCopy;
        int smallWidth, smallHeight;
    } cases[] = {
        {"keep.jpg", 800, 600, BatchFullSize, 1600, 1203, false, nullptr, 0, 0},
        {"fit.jpg", 800, 600, BatchFitted, 798, 600, true, nullptr, 0, 0},
        {"enlarge.png", 2000, 2000, BatchFitted, 2000, 1504, true, nullptr, 0, 0},
        {"both.png", 800, 600, BatchFullAndFitted, 1600, 1203, false, "both_small.png", 798, 600},
        // A box without width or height keeps the size and writes no copy.
        {"nobox.tif", 0, 600, BatchFitted, 1600, 1203, false, nullptr, 0, 0},
        {"nocopy.bmp", 800, 0, BatchFullAndFitted, 1600, 1203, false, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string out = dir.Path(c.output);
        doc.BatchProcessFile(photo.c_str(), out.c_str(), c.width, c.height, c.sizeMode);
        CRasterImage written;
        ASSERT_EQ(written.Load(out.c_str()), ImageOk);
        EXPECT_EQ(int(written.GetWidth()), c.writtenWidth);
        EXPECT_EQ(int(written.GetHeight()), c.writtenHeight);
        EXPECT_EQ(DetectFileType(out.c_str()), FileTypeFromExtension(c.output));
        const std::string scratch = dir.Path(std::string("expected_") + c.output);
        EXPECT_EQ(FileBytes(out), Expected(photo, settings, c.fitted, false, c.width, c.height, scratch));
        if (c.smallCopy) {
            const std::string reduced = dir.Path(c.smallCopy);
            ASSERT_EQ(written.Load(reduced.c_str()), ImageOk);
            EXPECT_EQ(int(written.GetWidth()), c.smallWidth);
            EXPECT_EQ(int(written.GetHeight()), c.smallHeight);
            EXPECT_EQ(FileBytes(reduced), Expected(photo, settings, false, true, c.width, c.height, scratch));
        }
    }
    EXPECT_FALSE(Exists(dir.Path("nobox_small.tif")));
    EXPECT_FALSE(Exists(dir.Path("nocopy_small.bmp")));
    // The step derived its values for itself: the shared block still holds
    // what the UI thread stored.
    EXPECT_EQ(doc.GetToneSettings().scaledRadius, settings.scaledRadius);
    EXPECT_EQ(doc.GetToneSettings().engineMode, settings.engineMode);
}

TEST(BatchStep, RawFilesAreDecodedAndUnreadableFilesSkipped)
{
    vt_test::ScratchDir dir;
    CVeltraneDoc doc;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("shot.dng"), vt_test::DngSpec()));
    const std::string out = dir.Path("shot.jpg");
    doc.BatchProcessFile(dir.Path("shot.dng").c_str(), out.c_str(), 0, 0, BatchFullSize);
    int width = 0, height = 0;
    std::unique_ptr<unsigned char[]> rgb(DecodeRawToRgb(dir.Path("shot.dng").c_str(), &width, &height));
    ASSERT_TRUE(rgb);
    CRasterImage written;
    ASSERT_EQ(written.Load(out.c_str()), ImageOk);
    EXPECT_EQ(int(written.GetWidth()), width);
    EXPECT_EQ(int(written.GetHeight()), height);
    EXPECT_EQ(FileBytes(out), Expected(dir.Path("shot.dng"), doc.GetToneSettings(), false, false, 0,
                                       0, dir.Path("expected.jpg")));

    FILE* f = fopen(dir.UnixPath("broken.jpg").c_str(), "wb");
    fputs("not a JPEG", f);
    fclose(f);
    EXPECT_NE(doc.BatchProcessFile(dir.Path("broken.jpg").c_str(), dir.Path("broken_out.jpg").c_str(), 0, 0,
                                   BatchFullSize),
              ImageOk);
    EXPECT_NE(doc.BatchProcessFile(dir.Path("missing.png").c_str(), dir.Path("missing_out.jpg").c_str(), 0, 0,
                                   BatchFullSize),
              ImageOk);
    EXPECT_FALSE(Exists(dir.Path("broken_out.jpg")));
    EXPECT_FALSE(Exists(dir.Path("missing_out.jpg")));
}

TEST(BatchStep, EveryFailureIsReported)
{
    vt_test::ScratchDir dir;
    CVeltraneDoc doc;
    const std::string photo = vt_test::MatePhoto(kPhoto);
    EXPECT_EQ(doc.BatchProcessFile(photo.c_str(), dir.Path("ok.jpg").c_str(), 0, 0, BatchFullSize), ImageOk);
    // A folder that does not exist cannot be written into.
    EXPECT_NE(doc.BatchProcessFile(photo.c_str(), dir.Path("none\\out.jpg").c_str(), 0, 0, BatchFullSize),
              ImageOk);
    // The reduced copy counts too: its name is taken by a folder.
    CreateDirectoryA(dir.Path("copy_small.png").c_str(), nullptr);
    EXPECT_NE(doc.BatchProcessFile(photo.c_str(), dir.Path("copy.png").c_str(), 200, 150, BatchFullAndFitted),
              ImageOk);
    EXPECT_TRUE(Exists(dir.Path("copy.png")));

    // A box the photo is enlarged into beyond what memory holds, and a
    // photo whose working images do not fit: failed files, not the end of
    // the program.
    vt_test::MemoryLimit limit(SIZE_T(48) << 20);
    ASSERT_TRUE(limit.Active());
    EXPECT_EQ(doc.BatchProcessFile(photo.c_str(), dir.Path("huge.jpg").c_str(), 60000, 60000, BatchFitted),
              ImageOutOfMemory);
    EXPECT_EQ(doc.BatchProcessFile(photo.c_str(), dir.Path("full.jpg").c_str(), 0, 0, BatchFullSize),
              ImageOutOfMemory);
    EXPECT_FALSE(Exists(dir.Path("huge.jpg")));
    EXPECT_FALSE(Exists(dir.Path("full.jpg")));
}

struct WorkerJob {
    CVeltraneDoc* doc;
    std::string input;
    std::vector<std::string> outputs;
    std::atomic<bool> done{false};
};

DWORD WINAPI RunSteps(void* param)
{
    auto* job = static_cast<WorkerJob*>(param);
    for (const std::string& out : job->outputs)
        job->doc->BatchProcessFile(job->input.c_str(), out.c_str(), 0, 0, BatchFullSize);
    job->done = true;
    return 0;
}

TEST(BatchStep, SettingsChangedDuringARunNeverMixInOneFile)
{
    vt_test::ScratchDir dir;
    CRasterImage reduced;
    ASSERT_EQ(LoadPhoto(vt_test::MatePhoto(kPhoto).c_str(), reduced), ImageOk);
    ASSERT_EQ(reduced.Resize(SIZE{320, 240}, ResizeResampler, 0), ImageOk);
    const std::string input = dir.Path("input.png");
    ASSERT_EQ(reduced.Save(input.c_str()), ImageOk);

    // Two renderings that differ in every field the set-up reads or derives.
    ToneSettings a = Settings(0.3f, ToneModeNormal);
    ToneSettings b = Settings(0.9f, ToneModeDynamic);
    b.radius = 30.0f;
    b.haloSuppression = 2.0f;
    b.colour = 1.5f;
    const std::vector<BYTE> expectA = Expected(input, a, false, false, 0, 0, dir.Path("a.png"));
    const std::vector<BYTE> expectB = Expected(input, b, false, false, 0, 0, dir.Path("b.png"));
    ASSERT_NE(expectA, expectB);

    // Settings that change between any two reads, as another thread may
    // change them: a step that read them twice would mix both renderings.
    class FlippingDoc : public CVeltraneDoc {
    public:
        ToneSettings GetToneSettings() const override { return reads++ % 2 ? second : first; }
        ToneSettings first, second;
        mutable int reads = 0;
    } flipping;
    flipping.first = a;
    flipping.second = b;
    for (int start : {0, 1}) {
        const std::string out = dir.Path("flipping" + std::to_string(start) + ".png");
        flipping.reads = start;
        flipping.BatchProcessFile(input.c_str(), out.c_str(), 0, 0, BatchFullSize);
        EXPECT_EQ(FileBytes(out), start ? expectB : expectA) << start;
    }

    CVeltraneDoc doc;
    doc.SetToneSettings(a);
    WorkerJob job;
    job.doc = &doc;
    job.input = input;
    for (int i = 0; i < 12; ++i)
        job.outputs.push_back(dir.Path("out" + std::to_string(i) + ".png"));
    HANDLE worker = CreateThread(nullptr, 0, RunSteps, &job, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    // The UI thread moves the sliders as fast as it can, so that a step
    // reading the settings twice would see both renderings, and now and
    // then runs its own set-up, which stores its derived values.
    CToneProcessor uiProcessor;
    uiProcessor.SetSourceRGB(reduced.GetPixels(), 320, 240);
    for (int i = 0; !job.done; ++i) {
        doc.SetToneSettings(i % 2 ? a : b);
        if (i % 1024 == 0)
            doc.ApplySettings(uiProcessor, i / 1024 % 3 ? 0.5 : 2.0, FALSE);
    }
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    int asA = 0, asB = 0;
    for (const std::string& out : job.outputs) {
        const std::vector<BYTE> bytes = FileBytes(out);
        asA += bytes == expectA;
        asB += bytes == expectB;
    }
    EXPECT_EQ(asA + asB, int(job.outputs.size()));
}

}  // namespace
