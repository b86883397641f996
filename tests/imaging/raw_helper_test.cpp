// Running the raw decoder apart: a stand-in helper program
// (raw_helper_faults.cpp) that crashes, hangs, exits with an error or
// answers with the wrong sizes or with garbage gives the same refusal as a
// file the decoder cannot read, in bounded time, leaves no process behind
// but the thread's one helper, and the program's next decode through the
// real helper works. A helper killed between requests is replaced, and a
// thread's helper ends with the thread.
#include <windows.h>

#include <functional>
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

DWORD WINAPI RunBody(LPVOID body)
{
    (*static_cast<const std::function<void()>*>(body))();
    return 0;
}

// Runs body on a thread of its own, which has ended on return.
void OnItsOwnThread(const std::function<void()>& body)
{
    HANDLE thread = CreateThread(nullptr, 0, RunBody, const_cast<std::function<void()>*>(&body), 0, nullptr);
    ASSERT_TRUE(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

// The stand-in's good answers, which it gives for the input "photo".
void ExpectGoodAnswers(const std::string& helper, const rawhelper::Deadlines& deadlines)
{
    int width = -1, height = -1;
    const std::vector<unsigned char> photo = Input("photo");
    std::unique_ptr<unsigned char[]> rgb(
        rawhelper::DecodeRaw(helper.c_str(), photo.data(), photo.size(), &width, &height, deadlines));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    std::vector<unsigned char> jpeg;
    EXPECT_EQ(rawhelper::ExtractPreview(helper.c_str(), photo.data(), photo.size(), jpeg, deadlines),
              rawcore::PreviewKind::Jpeg);
    EXPECT_EQ(jpeg.size(), 4u);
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

    OnItsOwnThread([&] {
        // The stand-in's good answers are taken, so the refusals below come
        // from what each one does wrong.
        ExpectGoodAnswers(faults, deadlines);

        for (const char* how : {"crash", "hang", "linger", "fail", "short", "mismatch", "huge", "extra", "garbage"}) {
            SCOPED_TRACE(how);
            const std::vector<unsigned char> input = Input(how);
            int width = -1, height = -1;
            EXPECT_EQ(rawhelper::DecodeRaw(faults.c_str(), input.data(), input.size(), &width, &height, deadlines),
                      nullptr);
            EXPECT_EQ(width, -1);
            EXPECT_EQ(height, -1);
            std::vector<unsigned char> jpeg(3, 0);
            EXPECT_EQ(rawhelper::ExtractPreview(faults.c_str(), input.data(), input.size(), jpeg, deadlines),
                      rawcore::PreviewKind::None);
            EXPECT_TRUE(jpeg.empty());
            // The stand-in is in a state to answer the next request.
            ExpectGoodAnswers(faults, deadlines);

            std::unique_ptr<unsigned char[]> next(DecodeRawToRgb(dir.Path("good.dng").c_str(), &width, &height));
            EXPECT_TRUE(next);
            EXPECT_EQ(width, 96);
            // Every stand-in was ended and reaped: what runs is the real
            // helper alone.
            EXPECT_EQ(vt_test::ChildProcesses(), childrenBefore + 1);
        }

        // No helper program at all.
        const std::string missing = BesideTest("no-such-helper");
        const std::vector<unsigned char> photo = Input("photo");
        int width = -1, height = -1;
        EXPECT_EQ(rawhelper::DecodeRaw(missing.c_str(), photo.data(), photo.size(), &width, &height, deadlines),
                  nullptr);
        std::vector<unsigned char> jpeg;
        EXPECT_EQ(rawhelper::ExtractPreview(missing.c_str(), photo.data(), photo.size(), jpeg, deadlines),
                  rawcore::PreviewKind::None);
        EXPECT_EQ(vt_test::ChildProcesses(), childrenBefore);
    });
    EXPECT_EQ(vt_test::ChildProcesses(), childrenBefore);
}

TEST(RawHelper, AHelperKilledBetweenRequestsIsReplacedAndEndsWithItsThread)
{
    const std::string faults = BesideTest("raw_helper_faults");
    const rawhelper::Deadlines deadlines;
    const int childrenBefore = vt_test::ChildProcesses();
    OnItsOwnThread([&] {
        ExpectGoodAnswers(faults, deadlines);
        EXPECT_EQ(vt_test::ChildProcesses(), childrenBefore + 1);
        EXPECT_EQ(vt_test::KillThreadChildProcesses(), 1);
        ExpectGoodAnswers(faults, deadlines);
        // The one killed was reaped.
        EXPECT_EQ(vt_test::ChildProcesses(), childrenBefore + 1);
    });
    // The thread's helper is reaped as the thread ends, which it finishes
    // doing after it is seen to end.
    EXPECT_EQ(vt_test::AwaitChildProcesses(childrenBefore), childrenBefore);
}
