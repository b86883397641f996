// Running the raw decoder apart: a stand-in helper program
// (raw_helper_faults.cpp) that crashes, hangs, exits with an error or
// answers with the wrong sizes or with garbage gives the same refusal as a
// file the decoder cannot read, in bounded time, leaves no process behind,
// and the program's next decode through the real helper works.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "RawDecoder.h"
#include "RawHelper.h"
#include "child_processes.h"
#include "dng_fixture.h"
#include "gtest_wine.h"
#include "test_paths.h"

namespace {

// A program built beside this test's executable, as a Linux path.
std::string BesideTest(const std::string& name)
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string unixPath = vt_test::UnixPath(module);
    return unixPath.substr(0, unixPath.rfind('/') + 1) + name;
}

const std::vector<unsigned char> Input(const std::string& how)
{
    return std::vector<unsigned char>(how.begin(), how.end());
}

}  // namespace

TEST(RawHelper, MisbehavingHelpersAreRefusalsAndTheNextDecodeWorks)
{
    const std::string faults = BesideTest("raw_helper_faults");
    // Short deadlines: the stand-ins that never answer or never exit are
    // ended when they pass.
    rawhelper::Deadlines deadlines;
    deadlines.decodeMs = deadlines.previewMs = 1500;
    vt_test::ScratchDir dir;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("good.dng"), vt_test::DngSpec()));
    const int childrenBefore = vt_test::ChildProcesses();

    // The stand-in's good answers are taken, so the refusals below come from
    // what each one does wrong.
    int width = -1, height = -1;
    const std::vector<unsigned char> photo = Input("photo");
    std::unique_ptr<unsigned char[]> rgb(
        rawhelper::DecodeRaw(faults.c_str(), photo.data(), photo.size(), &width, &height, deadlines));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    std::vector<unsigned char> jpeg;
    EXPECT_EQ(rawhelper::ExtractPreview(faults.c_str(), photo.data(), photo.size(), jpeg, deadlines),
              rawcore::PreviewKind::Jpeg);
    EXPECT_EQ(jpeg.size(), 4u);

    for (const char* how : {"crash", "hang", "linger", "fail", "short", "mismatch", "huge", "extra", "garbage"}) {
        SCOPED_TRACE(how);
        const std::vector<unsigned char> input = Input(how);
        width = height = -1;
        EXPECT_EQ(rawhelper::DecodeRaw(faults.c_str(), input.data(), input.size(), &width, &height, deadlines),
                  nullptr);
        EXPECT_EQ(width, -1);
        EXPECT_EQ(height, -1);
        jpeg.assign(3, 0);
        EXPECT_EQ(rawhelper::ExtractPreview(faults.c_str(), input.data(), input.size(), jpeg, deadlines),
                  rawcore::PreviewKind::None);
        EXPECT_TRUE(jpeg.empty());
        // Every stand-in was ended and reaped.
        EXPECT_EQ(vt_test::ChildProcesses(), childrenBefore);

        std::unique_ptr<unsigned char[]> next(DecodeRawToRgb(dir.Path("good.dng").c_str(), &width, &height));
        EXPECT_TRUE(next);
        EXPECT_EQ(width, 96);
    }

    // No helper program at all.
    const std::string missing = BesideTest("no-such-helper");
    EXPECT_EQ(rawhelper::DecodeRaw(missing.c_str(), photo.data(), photo.size(), &width, &height, deadlines),
              nullptr);
    EXPECT_EQ(rawhelper::ExtractPreview(missing.c_str(), photo.data(), photo.size(), jpeg, deadlines),
              rawcore::PreviewKind::None);
}
