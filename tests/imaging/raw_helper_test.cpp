// Running the raw decoder apart: a stand-in helper program
// (raw_helper_faults.cpp) that crashes, hangs, exits with an error, says
// anything but ready or done, or answers with the wrong sizes or with
// garbage gives the same refusal as a file the decoder cannot read, in
// bounded time, leaves no process behind but the thread's one helper (the
// one that served, when its worker's end was what went wrong), and the
// program's next decode through the real helper works. A helper killed
// between requests is replaced, and a thread's helper ends with the thread.
// The real helper's worker, seen while it reads a file that makes LibRaw
// loop, is confined, holds no capability and no descriptor but its own and
// the request's, lies under hard limits fixed before any file reached it,
// and is ended by the short limit of identifying a file; a worker answers
// preview after preview as a fresh one would, and is replaced when it should
// be. A clean refusal keeps the helper; the helper holds none of the
// program's other descriptors and ends with a program killed in the middle
// of a request; the largest photo the suite writes decodes within the limits
// its size grants, which leave room to spare.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RawDecoder.h"
#include "RawHelper.h"
#include "RawWorkerLimits.h"
#include "child_processes.h"
#include "dng_fixture.h"
#include "nef_fixture.h"
#include "riff_fixture.h"
#include "gtest_wine.h"
#include "linux_files.h"
#include "own_thread.h"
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

    vt_test::OnItsOwnThread([&] {
        // The stand-in's good answers are taken, so the refusals below come
        // from what each one does wrong.
        ExpectGoodAnswers(faults, deadlines);

        // Whether the helper is kept after the refusal: it is when its
        // worker ended or ended its answer early, and reported that; an
        // answer that goes wrong in any other way, or takes too long, ends
        // it. A worker that says anything but ready or done is ended by the
        // helper at once, not waited for.
        const struct {
            const char* how;
            bool kept;
        } cases[] = {{"crash", true},    {"hang", false},  {"linger", false},  {"chatter", true},
                     {"fail", true},     {"short", true},  {"mismatch", false}, {"huge", false},
                     {"extra", false},   {"garbage", false}, {"magic", false},  {"kind", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.how);
            const std::vector<unsigned char> input = Input(c.how);
            int width = -1, height = -1;
            EXPECT_EQ(rawhelper::DecodeRaw(faults.c_str(), input.data(), input.size(), &width, &height, deadlines),
                      nullptr);
            EXPECT_EQ(width, -1);
            EXPECT_EQ(height, -1);
            EXPECT_EQ(vt_test::ChildProcesses(), childrenBefore + (c.kept ? 1 : 0));
            std::vector<unsigned char> jpeg(3, 0);
            EXPECT_EQ(rawhelper::ExtractPreview(faults.c_str(), input.data(), input.size(), jpeg, deadlines),
                      rawcore::PreviewKind::None);
            EXPECT_TRUE(jpeg.empty());
            EXPECT_EQ(vt_test::ChildProcesses(), childrenBefore + (c.kept ? 1 : 0));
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
    vt_test::OnItsOwnThread([&] {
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

namespace {

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Looks at the helper's worker while it holds the file named name for a
// request, while body runs on a thread of its own: every look, in order
// (none when it was never seen), and of them the last one that saw the most
// descriptors. A look may catch the worker while the kernel hands it the
// request's descriptors or closes them as it ends, one at a time, and then
// sees only some of them.
struct WorkerWatch {
    std::vector<vt_test::ProcessView> looks;
    vt_test::ProcessView view;
};

WorkerWatch WatchWorkerDuring(const std::string& name, std::function<void()> body)
{
    WorkerWatch watch;
    vt_test::OwnThread thread(std::move(body));
    while (thread.Running())
        for (int pid : vt_test::GrandchildProcessIds()) {
            vt_test::ProcessView view;
            if (!vt_test::ViewProcess(pid, view))
                continue;
            for (const auto& descriptor : view.descriptors)
                if (EndsWith(descriptor.second, "/" + name)) {
                    if (watch.looks.empty() || view.descriptors.size() >= watch.view.descriptors.size())
                        watch.view = view;
                    watch.looks.push_back(view);
                    break;
                }
        }
    return watch;
}

// Expects a worker to hold no capability, whoever started the program: no
// set holds any. The bounding set can be emptied only by a process that
// holds CAP_SETPCAP (8), as a helper started by root does.
void ExpectNoCapabilities(const vt_test::ProcessView& look)
{
    ASSERT_EQ(look.capabilities.size(), 5u);
    for (const auto& set : look.capabilities) {
        SCOPED_TRACE(set.first);
        if (set.first != "CapBnd" || vt_test::HoldsCapability(8))
            EXPECT_EQ(set.second, "0000000000000000");
    }
}

}  // namespace

// A file that makes LibRaw loop while it identifies it, through the front
// end, as a thumbnail and as a photo opened: while the worker reads it, the
// worker is confined (no new privileges, the seccomp filter, no capability
// whoever started the program), holds its socket, the null device as its
// output, the file opened for reading and the answer's pipe, and nothing
// else, makes no core dump, and may use the limits of identifying a file:
// two seconds of processor time beyond the whole seconds it had used, and an
// address space of the file and a fixed amount over what it had mapped when
// it warmed up. Its hard limits were fixed then, at the most a decode may be
// granted, and stand above those. The short limit ends it, not the caller's
// deadline, which would end the helper with it: the helper that served the
// request still runs after the refusal, and the next file opens.
TEST(RawHelper, AFileThatMakesTheLibraryLoopIsEndedByTheShortLimitOfAConfinedWorker)
{
    vt_test::ScratchDir dir;
    ASSERT_TRUE(vt_test::WriteLoopingRiff(dir.UnixPath("loop.nef")));
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("good.dng"), vt_test::DngSpec()));
    const long long fileBytes = vt_test::LinuxFileSize(dir.UnixPath("loop.nef"));
    const int childrenBefore = vt_test::ChildProcesses();
    for (const bool decode : {false, true}) {
        SCOPED_TRACE(decode ? "decode" : "preview");
        bool refused = false, nextWorks = false;
        std::vector<int> helpersAfter;
        const WorkerWatch watch = WatchWorkerDuring("loop.nef", [&] {
            int width = -1, height = -1;
            refused = decode ? DecodeRawToRgb(dir.Path("loop.nef").c_str(), &width, &height) == nullptr
                             : ExtractRawThumbnail(dir.Path("loop.nef").c_str(), dir.Path("p.jpg").c_str()) == 0;
            helpersAfter = vt_test::ChildProcessIds();
            std::unique_ptr<unsigned char[]> next(DecodeRawToRgb(dir.Path("good.dng").c_str(), &width, &height));
            nextWorks = next && width == 96 &&
                        ExtractRawThumbnail(dir.Path("good.dng").c_str(), dir.Path("p.jpg").c_str()) == 1;
        });
        EXPECT_TRUE(refused);
        EXPECT_TRUE(nextWorks);
        ASSERT_FALSE(watch.looks.empty());
        const vt_test::ProcessView& v = watch.view;
        EXPECT_EQ(v.noNewPrivs, "1");
        EXPECT_EQ(v.seccomp, "2");
        ASSERT_EQ(v.descriptors.size(), 5u);
        EXPECT_EQ(v.descriptors.at(0).rfind("socket:", 0), 0u) << v.descriptors.at(0);
        EXPECT_EQ(v.descriptors.at(1), "/dev/null");
        EXPECT_EQ(v.descriptors.at(2), "/dev/null");
        EXPECT_TRUE(EndsWith(v.descriptors.at(3), "/loop.nef")) << v.descriptors.at(3);
        EXPECT_TRUE(v.readOnly.at(3));
        EXPECT_EQ(v.descriptors.at(4).rfind("pipe:", 0), 0u) << v.descriptors.at(4);
        ExpectNoCapabilities(v);
        EXPECT_EQ(v.coreLimit, 0);
        EXPECT_EQ(v.coreHardLimit, 0);

        // The last look, identifying the file until the limit ends it: a
        // limit of n seconds beyond the whole ones used, at most those seen
        // used; the hard limit, the longest decode's beyond the whole
        // seconds used when it warmed up, at most those used now.
        const vt_test::ProcessView& identifying = watch.looks.back();
        const long identifySeconds = long(rawworker::kIdentifySeconds);
        const long mostSeconds = long(rawworker::kIdentifySeconds + rawworker::kDecodeSecondsMost);
        EXPECT_GE(identifying.processorLimit, identifySeconds);
        EXPECT_LE(identifying.processorLimit, identifySeconds + long(identifying.processorSeconds));
        EXPECT_GE(identifying.processorHardLimit, mostSeconds);
        EXPECT_LE(identifying.processorHardLimit, identifying.processorLimit - identifySeconds + mostSeconds);
        // A fresh worker's heap has not grown: the address space of
        // identifying is the file's and kIdentifyBytes below the hard limit's
        // kRequestBytesMost over the same warm mapping.
        ASSERT_NE(identifying.addressSpaceHardLimit, -1);
        EXPECT_EQ(identifying.addressSpaceHardLimit - identifying.addressSpaceLimit,
                  (long long)(rawworker::kRequestBytesMost - rawworker::kIdentifyBytes) - fileBytes);
        EXPECT_NE(std::find(helpersAfter.begin(), helpersAfter.end(), v.parent), helpersAfter.end());
    }
    EXPECT_EQ(vt_test::AwaitChildProcesses(childrenBefore), childrenBefore);
}

namespace {

// One request of a sequence through one helper.
struct Step {
    const char* file;
    bool decode;
    // Whether the worker that answered it answers the next one too.
    bool kept;
};

// A request's answer: a preview's kind and bytes, or a photo's size and
// pixels (kind -1 for a photo refused).
struct Answer {
    int kind = -1;
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    bool operator==(const Answer& o) const
    {
        return kind == o.kind && width == o.width && height == o.height && bytes == o.bytes;
    }
};

Answer Ask(const std::string& helper, const std::string& file, bool decode)
{
    Answer answer;
    if (decode) {
        std::unique_ptr<unsigned char[]> rgb(
            rawhelper::DecodeRawAt(helper.c_str(), file.c_str(), &answer.width, &answer.height));
        if (rgb) {
            answer.kind = 1;
            answer.bytes.assign(rgb.get(), rgb.get() + std::size_t(answer.width) * answer.height * 3);
        }
    } else {
        answer.kind = int(rawhelper::ExtractPreviewAt(helper.c_str(), file.c_str(), answer.bytes));
    }
    return answer;
}

// The worker of the helper the calling thread started, once the helper has
// forked it (the helper forks the next one after it has answered); 0 when
// none comes within half a minute.
int ThreadsWorker(int helper)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
        for (int pid : vt_test::GrandchildProcessIds()) {
            vt_test::ProcessView view;
            if (vt_test::ViewProcess(pid, view) && view.parent == helper)
                return pid;
        }
    return 0;
}

bool IsWorker(int pid)
{
    const std::vector<int> workers = vt_test::GrandchildProcessIds();
    return std::find(workers.begin(), workers.end(), pid) != workers.end();
}

// Whether the worker pid is gone within half a minute.
bool WorkerEnds(int pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (IsWorker(pid))
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    return true;
}

}  // namespace

// Files of every kind asked of one helper in a row: each answer is the one a
// fresh helper gives (asked on a thread of its own), and the worker that
// answered a JPEG preview answers the next request, while any other answer,
// a refusal, a crash or a decode is its last. A worker answering JPEG
// previews only is still replaced after a bounded number of them.
TEST(RawHelper, AWorkerAnswersAsAFreshOneAndIsReplacedAfterAnythingButAJpegPreview)
{
    const std::string helper = BesideTest("veltrane-raw");
    vt_test::ScratchDir dir;
    vt_test::DngSpec spec;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("jpeg.dng"), spec));
    spec.previewRed = 90;
    spec.orientation = 6;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("portrait.dng"), spec));
    spec = vt_test::DngSpec();
    spec.preview = vt_test::DngPreview::Uncompressed;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("plain.dng"), spec));
    spec = vt_test::DngSpec();
    spec.preview = vt_test::DngPreview::None;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("none.dng"), spec));
    ASSERT_TRUE(vt_test::WriteNikonCurveNef(dir.UnixPath("curve1.nef"), 1));
    ASSERT_TRUE(vt_test::WriteNikonCurveNef(dir.UnixPath("curve5.nef"), 5));
    {
        std::ofstream fake(dir.UnixPath("fake.cr2"));
        fake << "this is not a raw file at all";
    }
    // curve5.nef has no preview; curve1.nef crashes the library.
    const Step steps[] = {
        {"jpeg.dng", false, true},      {"portrait.dng", false, true}, {"curve5.nef", false, false},
        {"jpeg.dng", false, true},      {"plain.dng", false, false},   {"jpeg.dng", false, true},
        {"none.dng", false, false},     {"portrait.dng", false, true}, {"fake.cr2", false, false},
        {"jpeg.dng", false, true},      {"curve1.nef", false, false},  {"jpeg.dng", false, true},
        {"portrait.dng", true, false},  {"portrait.dng", false, true}, {"jpeg.dng", false, true},
        {"curve5.nef", true, false},    {"jpeg.dng", false, true},
    };
    const std::vector<int> helpersBefore = vt_test::ChildProcessIds();
    vt_test::OnItsOwnThread([&] {
        int server = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.file) + (step.decode ? " decoded" : " preview"));
            const std::string file = dir.UnixPath(step.file);
            Answer fresh;
            vt_test::OnItsOwnThread([&] { fresh = Ask(helper, file, step.decode); });
            const int worker = server ? ThreadsWorker(server) : 0;
            EXPECT_EQ(Ask(helper, file, step.decode), fresh);
            if (!server) {
                std::vector<int> helpers = vt_test::ChildProcessIds();
                for (int before : helpersBefore)
                    helpers.erase(std::remove(helpers.begin(), helpers.end(), before), helpers.end());
                ASSERT_EQ(helpers.size(), 1u);
                server = helpers[0];
                continue;
            }
            // A worker that is done is ended once its answer is reported.
            EXPECT_EQ(step.kept ? IsWorker(worker) : WorkerEnds(worker), true);
        }
        const int first = ThreadsWorker(server);
        const std::string file = dir.UnixPath("jpeg.dng");
        int answered = 0;
        for (; answered < 1000 && ThreadsWorker(server) == first; ++answered)
            EXPECT_EQ(Ask(helper, file, false).kind, int(rawcore::PreviewKind::Jpeg));
        EXPECT_LT(answered, 1000);
    });
}

namespace {

// The processes this one started that are not among before (whose helpers
// may end meanwhile).
std::vector<int> StartedSince(const std::vector<int>& before)
{
    std::vector<int> started = vt_test::ChildProcessIds();
    for (int pid : before)
        started.erase(std::remove(started.begin(), started.end(), pid), started.end());
    return started;
}

}  // namespace

// A file the decoder cannot read is a clean refusal, as a photo and as a
// preview: the helper that gave it is kept for the next file.
TEST(RawHelper, AFileTheDecoderCannotReadKeepsItsHelper)
{
    const std::string helper = BesideTest("veltrane-raw");
    vt_test::ScratchDir dir;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("good.dng"), vt_test::DngSpec()));
    {
        std::ofstream fake(dir.UnixPath("fake.cr2"));
        fake << "this is not a raw file at all";
    }
    const std::vector<int> helpersBefore = vt_test::ChildProcessIds();
    vt_test::OnItsOwnThread([&] {
        EXPECT_EQ(Ask(helper, dir.UnixPath("good.dng"), true).width, 96);
        const std::vector<int> helpers = StartedSince(helpersBefore);
        ASSERT_EQ(helpers.size(), 1u);
        for (const bool decode : {true, false}) {
            SCOPED_TRACE(decode ? "decode" : "preview");
            const Answer refused = Ask(helper, dir.UnixPath("fake.cr2"), decode);
            EXPECT_EQ(refused.kind, decode ? -1 : int(rawcore::PreviewKind::None));
            EXPECT_EQ(StartedSince(helpersBefore), helpers);
        }
        EXPECT_EQ(Ask(helper, dir.UnixPath("good.dng"), false).kind, int(rawcore::PreviewKind::Jpeg));
    });
}

// The helper holds its socket, the program's output and error output and
// descriptors of its own (the null device for its workers, its socket to
// the worker), never another descriptor of the program's. After a decode
// the helper starts the next worker beside the answer, and holds both ends
// of that worker's socket for a moment: it is looked at once it holds five
// descriptors at most, or after half a minute.
TEST(RawHelper, TheHelperHoldsNoOtherDescriptorOfTheProgram)
{
    vt_test::ScratchDir dir;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("good.dng"), vt_test::DngSpec()));
    const int inheritable = vt_test::OpenInheritable(dir.UnixPath("good.dng"));
    ASSERT_GE(inheritable, 0);
    const std::vector<int> helpersBefore = vt_test::ChildProcessIds();
    vt_test::ProcessView view;
    vt_test::OnItsOwnThread([&] {
        int width = -1, height = -1;
        std::unique_ptr<unsigned char[]> rgb(DecodeRawToRgb(dir.Path("good.dng").c_str(), &width, &height));
        EXPECT_TRUE(rgb);
        const std::vector<int> helpers = StartedSince(helpersBefore);
        ASSERT_EQ(helpers.size(), 1u);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do
            ASSERT_TRUE(vt_test::ViewProcess(helpers[0], view));
        while (view.descriptors.size() > 5 && std::chrono::steady_clock::now() < deadline);
    });
    vt_test::CloseDescriptor(inheritable);
    EXPECT_EQ(view.descriptors.at(0).rfind("socket:", 0), 0u) << view.descriptors.at(0);
    for (const auto& descriptor : view.descriptors) {
        SCOPED_TRACE(descriptor.first);
        EXPECT_FALSE(EndsWith(descriptor.second, "/good.dng")) << descriptor.second;
        if (descriptor.first > 2)
            EXPECT_TRUE(descriptor.second == "/dev/null" || descriptor.second.rfind("socket:", 0) == 0)
                << descriptor.second;
    }
    EXPECT_LE(view.descriptors.size(), 5u);
}

// A program killed while its helper's worker is in the middle of a request
// (it runs nothing of its own then to end them): the helper and its worker
// end with it.
TEST(RawHelper, TheHelperAndItsWorkerEndWithAProgramKilledDuringARequest)
{
    const int caller = vt_test::StartProgram({BesideTest("raw_helper_caller"), BesideTest("raw_helper_faults"), "hang"});
    ASSERT_GT(caller, 0);
    // The helper, and its worker once it holds the request's answer pipe.
    int helper = 0, worker = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!worker && std::chrono::steady_clock::now() < deadline) {
        const std::vector<int> helpers = vt_test::ChildProcessIdsOf(caller);
        helper = helpers.empty() ? 0 : helpers[0];
        for (int pid : helper ? vt_test::ChildProcessIdsOf(helper) : std::vector<int>()) {
            vt_test::ProcessView view;
            if (vt_test::ViewProcess(pid, view))
                for (const auto& descriptor : view.descriptors)
                    if (descriptor.second.rfind("pipe:", 0) == 0)
                        worker = pid;
        }
    }
    vt_test::KillAndReap(caller);
    ASSERT_NE(worker, 0);
    // Either left running would stay for good: it is ended here.
    for (const int pid : {helper, worker}) {
        const bool ended = vt_test::AwaitProcessEnd(pid);
        EXPECT_TRUE(ended) << pid;
        if (!ended)
            vt_test::KillAndReap(pid);
    }
}

// The largest photo the suite writes, 48 megapixels, decodes through the
// front end, with room to spare for a slower or busier machine: the
// processor time the worker may use for it is at least four times what it
// used, and the caller waits at least that long (the decode may get no
// more than one processor). That time is the decode's grant, ten seconds
// and two for each of its 45 whole megapixels, beyond the whole seconds the
// worker had used when it was given (at most those seen used when it is
// first seen decoding), and the decode's limits are fixed for good: its
// hard limits are lowered to them.
TEST(RawHelper, TheLargestPhotoDecodesWithRoomToSpare)
{
    vt_test::ScratchDir dir;
    vt_test::DngSpec spec;
    spec.rawWidth = 8000;
    spec.rawHeight = 6000;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("large.dng"), spec));
    int width = -1, height = -1;
    const WorkerWatch watch = WatchWorkerDuring("large.dng", [&] {
        std::unique_ptr<unsigned char[]> rgb(DecodeRawToRgb(dir.Path("large.dng").c_str(), &width, &height));
    });
    EXPECT_EQ(width, 8000);
    EXPECT_EQ(height, 6000);
    ASSERT_FALSE(watch.looks.empty());
    const vt_test::ProcessView& v = watch.looks.back();
    ASSERT_NE(v.processorLimit, -1);
    EXPECT_GE(double(v.processorLimit), 4 * v.processorSeconds) << v.processorSeconds << " s used";
    EXPECT_GE(rawhelper::Deadlines().decodeMs / 1000, v.processorLimit);

    // The first look at the decode: hard limits lowered to the soft ones,
    // below the processor time fixed at warm-up (the longest decode's and
    // identifying's beyond the whole seconds used then).
    const long mostSeconds = long(rawworker::kIdentifySeconds + rawworker::kDecodeSecondsMost);
    const auto decoding = std::find_if(watch.looks.begin(), watch.looks.end(), [&](const vt_test::ProcessView& look) {
        return look.processorLimit == look.processorHardLimit && look.processorHardLimit < mostSeconds;
    });
    ASSERT_NE(decoding, watch.looks.end());
    const long grant = long(rawworker::kDecodeSeconds + 45 * rawworker::kDecodeSecondsPerMegapixel);
    EXPECT_GE(decoding->processorLimit, grant);
    EXPECT_LE(decoding->processorLimit, grant + long(decoding->processorSeconds));
    EXPECT_NE(decoding->addressSpaceLimit, -1);
    EXPECT_EQ(decoding->addressSpaceLimit, decoding->addressSpaceHardLimit);
    // Every later look sees the same limits.
    EXPECT_EQ(v.processorLimit, decoding->processorLimit);
    EXPECT_EQ(v.processorHardLimit, decoding->processorHardLimit);
    EXPECT_EQ(v.addressSpaceLimit, decoding->addressSpaceLimit);
    EXPECT_EQ(v.addressSpaceHardLimit, decoding->addressSpaceHardLimit);
}
