// libFuzzer target for the raw readers: each input goes the roads a raw file
// goes in the raw helper's worker (RawHelperMain.cpp). Its embedded preview,
// which thumbnails, the film strip and the batch preview ask for, is asked
// of one decoder that answers input after input, as a worker answers up to
// 64 previews, and of a decoder of its own; the two answers must be the
// same. Its full decode, which opening a photo and a batch step ask for, is
// made where a worker makes it, on that decoder in a process that has
// answered those previews and decodes nothing else (forked from this one),
// and in a process that has done nothing before (forked from one started
// before the first input); the two answers must be the same too. Each stage
// runs under the processor time the helper allows it at most, and a
// decode's process sends back its coverage counters, so that the code it
// ran guides the fuzzing too. There is no size or input filter here beyond
// the readers' own.
//
// A decode that ends its process otherwise than with an answer (a crash, a
// sanitizer's report, a leak, the processor limit), or answers that differ,
// end this process too (abort), after a line "fuzz_raw: ..." that says
// which, so that libFuzzer keeps the input; scripts/fuzz-raw runs this
// target in libFuzzer's fork mode, which goes on, and sorts what it kept by
// replaying it: by where it failed, in LibRaw or in our own code.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RawDecoderCore.h"
#include "coverage_counters.h"

namespace rawfuzz {

// Processor seconds of this process's previews of one input (identifying it
// and reading its preview, as the helper allows), and of one decode (the
// most the helper allows any).
const rlim_t kPreviewSeconds = 4;
const rlim_t kDecodeSeconds = 120;

// A decode that leaves more heap than this behind is looked at for leaks
// (LeakSanitizer takes a fifth of a second to look through a process): what
// a process keeps from its first decode (OpenMP's settings, LibRaw's) is
// less, the 4 KB LibRaw was seen to leak on a lossy DNG more.
const std::size_t kLeakHintBytes = 1024;

// Exit statuses of a decode's process besides 0, its answer given.
const int kHang = 80;    // the processor limit met it
const int kLeaked = 81;  // LeakSanitizer found memory it lost

// Whether this process is a decode's.
bool g_decodeProcess = false;

// The processor limit: says where it met the process (its symbolized place,
// which scripts/fuzz-raw sorts by) and ends it.
void OnProcessorLimit(int, siginfo_t*, void* context)
{
    char place[512] = "?";
    void* pc = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
    __sanitizer_symbolize_pc(pc, "%p %F %L", place, sizeof place);
    dprintf(STDERR_FILENO, "fuzz_raw: hang: the processor limit met the %s at %s\n",
            g_decodeProcess ? "decode" : "preview", place);
    if (g_decodeProcess)
        _exit(kHang);
    std::abort();
}

// Sets the processor time the process may use from now: seconds more, or
// no limit.
void LimitProcessorTime(rlim_t seconds)
{
    rlimit limit;
    rusage used;
    if (getrlimit(RLIMIT_CPU, &limit) != 0 || getrusage(RUSAGE_SELF, &used) != 0)
        std::abort();
    limit.rlim_cur = seconds ? rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + seconds : RLIM_INFINITY;
    if (setrlimit(RLIMIT_CPU, &limit) != 0)
        std::abort();
}

// A decode's answer: the photo's size and a hash of its pixels.
struct Answer {
    bool decoded = false;
    int width = 0, height = 0;
    std::size_t hash = 0;
    bool operator==(const Answer& o) const
    {
        return decoded == o.decoded && width == o.width && height == o.height && hash == o.hash;
    }
};

// A decode made in a process of its own: its answer and how the process
// ended.
struct Outcome {
    Answer answer;
    int status = -1;
};

// Moves all of size bytes at at through fd with transfer (read or write),
// however a pipe splits them; false when the pipe ends first.
template <typename Byte, typename Transfer>
bool Whole(int fd, Byte* at, std::size_t size, Transfer transfer)
{
    while (size) {
        const ssize_t n = transfer(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= std::size_t(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size)
{
    return Whole(fd, static_cast<char*>(data), size, read);
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    return Whole(fd, static_cast<const char*>(data), size, write);
}

// A decode's process sends back its coverage counters with its answer, and
// this process takes them into its own, so that the code a decode ran guides
// the fuzzing as the code run here does.
void AddCoverage(const std::vector<std::uint8_t>& counters)
{
    std::uint8_t* const mine = coverage::Counters();
    for (std::size_t i = 0; i < counters.size() && i < coverage::CounterCount(); ++i)
        mine[i] = std::max(mine[i], counters[i]);
}

// Forks a process that ends with this one and whose end keeps no input for
// libFuzzer (a sanitizer's report in it is its own): its id, 0 in it.
pid_t ForkAttached()
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        std::abort();
    if (pid == 0) {
        __sanitizer_set_death_callback(nullptr);
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
            _exit(3);
    }
    return pid;
}

using DecodeCall = std::function<unsigned char*(int* width, int* height)>;

// Runs decode in a process forked for it (ForkAttached), which may use the
// processor time a decode may, answers with the coverage counters of its
// decode and exits; when leaks are looked for, memory it leaked
// (kLeakHintBytes) is its end too.
Outcome DecodeApart(const DecodeCall& decode, bool leaks, std::vector<std::uint8_t>& counters)
{
    Outcome outcome;
    counters.assign(coverage::CounterCount(), 0);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        std::abort();
    const pid_t child = ForkAttached();
    if (child == 0) {
        close(ends[0]);
        std::fill_n(coverage::Counters(), coverage::CounterCount(), 0);
        g_decodeProcess = true;
        LimitProcessorTime(kDecodeSeconds);
        Answer answer;
        const std::size_t heapBefore = __sanitizer_get_current_allocated_bytes();
        {
            std::unique_ptr<unsigned char[]> rgb(decode(&answer.width, &answer.height));
            answer.decoded = bool(rgb);
            if (rgb)
                answer.hash = std::hash<std::string_view>()(std::string_view(
                    reinterpret_cast<const char*>(rgb.get()), std::size_t(answer.width) * answer.height * 3));
        }
        if (leaks && __sanitizer_get_current_allocated_bytes() > heapBefore + kLeakHintBytes &&
            __lsan_do_recoverable_leak_check() != 0)
            _exit(kLeaked);
        _exit(WriteAll(ends[1], &answer, sizeof answer) &&
                      WriteAll(ends[1], coverage::Counters(), coverage::CounterCount())
                  ? 0
                  : 3);
    }
    close(ends[1]);
    if (!ReadAll(ends[0], &outcome.answer, sizeof outcome.answer) ||
        !ReadAll(ends[0], counters.data(), counters.size()))
        outcome.answer = Answer();
    close(ends[0]);
    while (waitpid(child, &outcome.status, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

// A process started before the first input, which has done nothing since:
// each decode it is sent runs in a process it forks for it (DecodeApart), on
// a decoder of its own.
class FreshProcess {
public:
    FreshProcess()
    {
        int requests[2], answers[2];
        if (pipe2(requests, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0)
            std::abort();
        if (ForkAttached() == 0) {
            close(requests[1]);
            close(answers[0]);
            Serve(requests[0], answers[1]);
        }
        close(requests[0]);
        close(answers[1]);
        requests_ = requests[1];
        answers_ = answers[0];
    }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

    // Hands it a decode, which runs while this process goes on.
    void Send(const std::uint8_t* data, std::size_t size)
    {
        const std::uint64_t length = size;
        if (!WriteAll(requests_, &length, sizeof length) || !WriteAll(requests_, data, size))
            std::abort();
    }

    // The outcome of the decode sent, and its coverage counters.
    Outcome Receive(std::vector<std::uint8_t>& counters)
    {
        Outcome outcome;
        counters.resize(coverage::CounterCount());
        if (!ReadAll(answers_, &outcome, sizeof outcome) || !ReadAll(answers_, counters.data(), counters.size()))
            std::abort();
        return outcome;
    }

private:
    [[noreturn]] static void Serve(int requests, int answers)
    {
        for (std::uint64_t length; ReadAll(requests, &length, sizeof length);) {
            std::vector<unsigned char> input(length);
            if (!ReadAll(requests, input.data(), input.size()))
                break;
            std::vector<std::uint8_t> counters;
            const Outcome outcome = DecodeApart(
                [&](int* width, int* height) {
                    return rawcore::DecodeRawBuffer(input.data(), input.size(), width, height);
                },
                true, counters);
            if (!WriteAll(answers, &outcome, sizeof outcome) || !WriteAll(answers, counters.data(), counters.size()))
                break;
        }
        _exit(0);
    }

    int requests_ = -1;
    int answers_ = -1;
};

std::string Describe(const Outcome& outcome)
{
    const int status = outcome.status;
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status))
        return "ended with status " + std::to_string(status);
    switch (WEXITSTATUS(status)) {
    case 0:
        return outcome.answer.decoded ? "gave a photo of " + std::to_string(outcome.answer.width) + " x " +
                                            std::to_string(outcome.answer.height)
                                      : "refused it";
    case kHang:
        return "met its processor limit";
    case kLeaked:
        return "leaked memory";
    default:
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    }
}

void Fail(const std::string& what)
{
    dprintf(STDERR_FILENO, "fuzz_raw: %s\n", what.c_str());
    std::abort();
}

// The fresh process, started with the processor limit's handler in place
// before this process makes a decoder.
FreshProcess& Fresh()
{
    static FreshProcess* const fresh = [] {
        struct sigaction limit = {};
        limit.sa_sigaction = OnProcessorLimit;
        limit.sa_flags = SA_SIGINFO;
        if (sigaction(SIGXCPU, &limit, nullptr) != 0)
            std::abort();
        return new FreshProcess;
    }();
    return *fresh;
}

}  // namespace rawfuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rawfuzz;
    FreshProcess& fresh = Fresh();
    static const std::unique_ptr<rawcore::Decoder> reused = rawcore::Decoder::Create();

    LimitProcessorTime(kPreviewSeconds);
    std::vector<unsigned char> fromFresh, fromReused;
    const rawcore::PreviewKind kind = rawcore::ExtractPreview(data, size, fromFresh);
    const bool samePreview = reused->Preview(data, size, fromReused) == kind && fromReused == fromFresh;
    LimitProcessorTime(0);
    if (!samePreview)
        Fail("differs: the preview of the decoder that answered every input before is not a fresh decoder's");

    fresh.Send(data, size);
    // Leaks are looked for in the fresh process's decode only: this
    // process's heap is larger to look through, and the decoder kept here
    // holds its heap blocks from memory of its own, which LeakSanitizer does
    // not look into.
    std::vector<std::uint8_t> counters;
    const Outcome afterPreviews = DecodeApart(
        [&](int* width, int* height) { return reused->Decode(data, size, width, height); }, false, counters);
    AddCoverage(counters);
    const Outcome alone = fresh.Receive(counters);
    AddCoverage(counters);
    const bool answered = alone.status == 0 && afterPreviews.status == 0;
    if (!answered || !(alone.answer == afterPreviews.answer))
        Fail(std::string(answered ? "differs" : "decode") + ": the decode in a fresh process " + Describe(alone) +
             "; in a process after the previews of every input before, on their decoder, it " +
             Describe(afterPreviews));
    return 0;
}
