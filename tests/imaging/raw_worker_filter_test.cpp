// The raw helper worker's filter (imaging/RawWorkerFilter.h), in a Linux
// program of its own: each case runs in a process forked for it, which
// installs the filter this program built once, as the helper's worker does.
// Every forbidden call ends that process by SIGSYS; every call a worker
// needs works under it, threads included, and a real decode and preview
// give the same bytes under it as without it. The decoder's object, which
// a worker warms up beside its heap, lies between fences that a read of
// LibRaw's out of range meets. The worker's limits (RawWorkerLimits.h),
// fixed as a warm worker fixes them before the filter: a confined worker
// holds no capability and cannot raise them, and each stage gets what it
// grants.
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/sched.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RawDecoderCore.h"
#include "RawHelperPacket.h"
#include "RawHelperWire.h"
#include "RawWorkerFilter.h"
#include "RawWorkerLimits.h"
#include "dng_fixture.h"
#include "forked_process.h"
#include "nef_fixture.h"

namespace {

// Exit statuses of a worker besides 0, its success.
const int kNotConfined = 90;                  // the filter could not be installed
const int kCallFailed = vt_test::kBodyFailed; // a needed call did not give what it should
const int kCallReturned = 92;                 // a forbidden call returned

const std::size_t kPage = std::size_t(sysconf(_SC_PAGESIZE));

using vt_test::DescribeStatus;
using vt_test::Put;
using vt_test::WrittenBytes;
using Worker = vt_test::Forked;

// Runs a worker: a process forked for it that does `before`, installs the
// filter when there is one, then runs body, which returns whether its calls
// gave what they should and may write to out. With look, the worker then
// closes out and waits, and look is given its process id, once all it wrote
// was read, before it goes on to exit.
Worker RunWorker(const rawworker::Filter* filter, const std::function<void()>& before,
                 const std::function<bool(int out)>& body, const std::function<void(pid_t)>& look = nullptr)
{
    return vt_test::RunForked(
        [&](int out) {
            before();
            if (filter && !filter->Install())
                _exit(kNotConfined);
            return body(out);
        },
        look);
}

int RunConfined(const rawworker::Filter& filter, const std::function<void()>& before,
                const std::function<bool()>& body)
{
    return RunWorker(&filter, before, [&](int) { return body(); }).status;
}

bool KilledBySigsys(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
}

void Nothing() {}

// A call a worker makes, with what it needs set up before the filter.
struct Case {
    const char* name;
    std::function<void()> before;
    std::function<bool()> body;
};

// Descriptors and memory the cases set up before the filter.
int g_pipe[2] = {-1, -1};
int g_file = -1;
int g_socket[2] = {-1, -1};
char* g_page = nullptr;
const char kFileText[] = "raw file bytes";

void MakeFile()
{
    g_file = int(syscall(SYS_memfd_create, "raw", 0));
    if (g_file < 0 || !Put(g_file, kFileText, sizeof kFileText))
        _exit(kCallFailed);
}

// The request as the server sends it, with the file as both of its
// descriptors.
void SendFile()
{
    MakeFile();
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, g_socket) != 0 ||
        !rawwire::SendRequest(g_socket[0], rawwire::kDecode, g_file, g_file, 0))
        _exit(kCallFailed);
    close(g_file);
}

// The request's file, as the worker receives it; -1 when none came.
int ReceiveFile()
{
    rawwire::Packet packet;
    if (recvmsg(g_socket[1], &packet.message, MSG_CMSG_CLOEXEC) != ssize_t(sizeof packet.word) ||
        packet.word != rawwire::kDecode)
        return -1;
    cmsghdr* rights = CMSG_FIRSTHDR(&packet.message);
    if (!rights || rights->cmsg_type != SCM_RIGHTS)
        return -1;
    int fd;
    std::memcpy(&fd, CMSG_DATA(rights), sizeof fd);
    return fd;
}

void* ThreadBody(void* tid)
{
    *static_cast<pid_t*>(tid) = gettid();
    sched_yield();
    return nullptr;
}

// Makes the page that the SIGSEGV handler makes writable again.
void Unlock(int)
{
    mprotect(g_page, kPage, PROT_READ | PROT_WRITE);
}

void MakeLockedPage()
{
    void* page = mmap(nullptr, kPage, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        _exit(kCallFailed);
    g_page = static_cast<char*>(page);
}

// getpid through int 0x80, by its number in the i386 numbering.
long GetpidOf32Bits()
{
    long result = 20;
    asm volatile("int $0x80" : "+a"(result) : : "memory");
    return result;
}

}  // namespace

TEST(RawWorkerFilter, EachForbiddenCallEndsTheWorkerBySigsys)
{
    const rawworker::Filter filter;
    // Another process, which the worker may not reach.
    const pid_t other = getpid();
    std::vector<Case> cases = {
        {"open", Nothing, [] { return syscall(SYS_open, "/etc/passwd", O_RDONLY) >= 0; }},
        {"openat", Nothing, [] { return syscall(SYS_openat, AT_FDCWD, "/etc/passwd", O_RDONLY) >= 0; }},
        {"fopen", Nothing, [] { return std::fopen("/etc/passwd", "r") != nullptr; }},
        {"socket", Nothing, [] { return socket(AF_INET, SOCK_STREAM, 0) >= 0; }},
        {"unix socket", Nothing, [] { return socket(AF_UNIX, SOCK_DGRAM, 0) >= 0; }},
        {"execve", Nothing,
         [] {
             char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
             return execve("/bin/true", argv, environ) == 0;
         }},
        {"fork", Nothing, [] { return fork() >= 0; }},
        {"clone of a process", Nothing, [] { return syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0) >= 0; }},
        {"clone sharing memory, no thread", Nothing,
         [] { return syscall(SYS_clone, CLONE_VM | CLONE_VFORK | SIGCHLD, 0, 0, 0, 0) >= 0; }},
        {"vfork", Nothing, [] { return syscall(SYS_vfork) >= 0; }},
        {"ptrace", Nothing, [] { return ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0; }},
        {"executable mmap", Nothing,
         [] {
             return mmap(nullptr, kPage, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED;
         }},
        {"executable mmap of the file", MakeFile,
         [] { return mmap(nullptr, kPage, PROT_READ | PROT_EXEC, MAP_PRIVATE, g_file, 0) != MAP_FAILED; }},
        {"mprotect to executable", MakeLockedPage,
         [] { return mprotect(g_page, kPage, PROT_READ | PROT_EXEC) == 0; }},
        {"kill of another process", Nothing, [other] { return kill(other, 0) == 0; }},
        {"prlimit64 on another process", Nothing,
         [other] {
             rlimit old;
             return syscall(SYS_prlimit64, other, RLIMIT_NOFILE, nullptr, &old) == 0;
         }},
        {"x32 call", Nothing, [] { return syscall(__X32_SYSCALL_BIT | SYS_getpid) >= 0; }},
    };
    // A call of the i386 numbering, where the kernel runs them at all.
    if (RunWorker(nullptr, Nothing, [](int) { return GetpidOf32Bits() == getpid(); }).status == 0)
        cases.push_back({"32-bit call", Nothing, [] { return GetpidOf32Bits() > 0; }});
    else
        std::printf("This kernel runs no 32-bit calls: none tried.\n");
    for (const Case& forbidden : cases) {
        const int status = RunConfined(filter, forbidden.before, [&] {
            forbidden.body();
            _exit(kCallReturned);
            return false;
        });
        EXPECT_TRUE(KilledBySigsys(status)) << forbidden.name << ": " << DescribeStatus(status);
    }
}

TEST(RawWorkerFilter, EachCallAWorkerNeedsWorks)
{
    const rawworker::Filter filter;
    const std::vector<Case> cases = {
        {"pipe read, write, close", [] {
             if (pipe(g_pipe) != 0)
                 _exit(kCallFailed);
         },
         [] {
             char in[2];
             return write(g_pipe[1], "ok", 2) == 2 && read(g_pipe[0], in, 2) == 2 && close(g_pipe[1]) == 0 &&
                    close(g_pipe[0]) == 0;
         }},
        {"request received with its descriptor", SendFile,
         [] {
             const int fd = ReceiveFile();
             char text[sizeof kFileText] = {};
             return fd >= 0 && lseek(fd, 0, SEEK_SET) == 0 && read(fd, text, sizeof text) == ssize_t(sizeof text) &&
                    std::memcmp(text, kFileText, sizeof text) == 0;
         }},
        {"file size and position", MakeFile,
         [] {
             struct stat st;
             return fstat(g_file, &st) == 0 && st.st_size == ssize_t(sizeof kFileText) &&
                    lseek(g_file, 0, SEEK_SET) == 0;
         }},
        {"file mapped to read", MakeFile,
         [] {
             void* mapped = mmap(nullptr, sizeof kFileText, PROT_READ, MAP_PRIVATE, g_file, 0);
             return mapped != MAP_FAILED && std::memcmp(mapped, kFileText, sizeof kFileText) == 0 &&
                    munmap(mapped, sizeof kFileText) == 0;
         }},
        {"memory mapped, grown, advised, protected, unmapped", Nothing,
         [] {
             const std::size_t size = std::size_t(16) << 20;
             void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             if (block == MAP_FAILED || madvise(block, size, MADV_HUGEPAGE) != 0)
                 return false;
             static_cast<char*>(block)[size - 1] = 1;
             block = mremap(block, size, size * 2, MREMAP_MAYMOVE);
             return block != MAP_FAILED && static_cast<char*>(block)[size - 1] == 1 &&
                    madvise(block, size * 2, MADV_DONTNEED) == 0 && mprotect(block, size, PROT_READ) == 0 &&
                    munmap(block, size * 2) == 0;
         }},
        {"heap", Nothing,
         [] {
             if (sbrk(std::intptr_t(kPage)) == reinterpret_cast<void*>(-1))
                 return false;
             std::unique_ptr<char[]> large(new char[std::size_t(64) << 20]);
             large[0] = 1;
             return true;
         }},
        {"own limits and processor time", Nothing,
         [] {
             rlimit limit;
             rusage usage;
             if (getrlimit(RLIMIT_CPU, &limit) != 0)
                 return false;
             limit.rlim_cur = limit.rlim_max = 600;
             return setrlimit(RLIMIT_CPU, &limit) == 0 && getrusage(RUSAGE_SELF, &usage) == 0 &&
                    getrusage(RUSAGE_THREAD, &usage) == 0;
         }},
        {"threads", Nothing,
         [] {
             cpu_set_t processors;
             pthread_t threads[4];
             pid_t ids[4] = {};
             if (sched_getaffinity(0, sizeof processors, &processors) != 0)
                 return false;
             for (int i = 0; i < 4; ++i)
                 if (pthread_create(&threads[i], nullptr, ThreadBody, &ids[i]) != 0)
                     return false;
             for (int i = 0; i < 4; ++i)
                 pthread_join(threads[i], nullptr);
             for (pid_t id : ids)
                 if (id <= 0 || id == gettid())
                     return false;
             return getpid() > 0;
         }},
        {"clone3 answered ENOSYS", Nothing,
         [] {
             clone_args args = {};
             args.exit_signal = SIGCHLD;
             return syscall(SYS_clone3, &args, sizeof args) == -1 && errno == ENOSYS;
         }},
        {"signal handled and returned from", MakeLockedPage,
         [] {
             sigset_t blocked;
             sigemptyset(&blocked);
             sigaddset(&blocked, SIGUSR1);
             if (signal(SIGSEGV, Unlock) == SIG_ERR || sigprocmask(SIG_BLOCK, &blocked, nullptr) != 0)
                 return false;
             *static_cast<volatile char*>(g_page) = 1;
             return g_page[0] == 1;
         }},
    };
    for (const Case& needed : cases) {
        const int status = RunConfined(filter, needed.before, needed.body);
        EXPECT_EQ(status, 0) << needed.name << ": " << DescribeStatus(status);
    }
}

TEST(RawWorkerFilter, AThreadStartedBeforeTheFilterIsConfinedToo)
{
    const rawworker::Filter filter;
    // The thread waits on a pipe until the filter is in, then opens a file.
    static pthread_t thread;
    const int status = RunConfined(
        filter,
        [] {
            if (pipe(g_pipe) != 0 || pthread_create(&thread, nullptr,
                                                    [](void*) -> void* {
                                                        char go;
                                                        if (read(g_pipe[0], &go, 1) == 1)
                                                            syscall(SYS_openat, AT_FDCWD, "/etc/passwd", O_RDONLY);
                                                        return nullptr;
                                                    },
                                                    nullptr) != 0)
                _exit(kCallFailed);
        },
        [] {
            if (write(g_pipe[1], "x", 1) == 1)
                pthread_join(thread, nullptr);
            return false;
        });
    EXPECT_TRUE(KilledBySigsys(status)) << DescribeStatus(status);
}

TEST(RawWorkerFilter, ADecodeAndAPreviewGiveTheSameBytesUnderTheFilter)
{
    // Large enough for LibRaw to demosaic on several threads.
    vt_test::DngSpec spec;
    spec.rawWidth = 1200;
    spec.rawHeight = 800;
    const std::vector<unsigned char> file =
        WrittenBytes([&](const std::string& path) { return vt_test::WriteDng(path, spec); });
    ASSERT_FALSE(file.empty());

    // Each run in a fresh process, neither having run LibRaw's threads
    // before; the time zone is read before the filter, as the server does.
    const rawworker::Filter filter;
    auto decode = [&](const rawworker::Filter* confined) {
        return RunWorker(confined, tzset, [&](int out) {
            int width = 0, height = 0;
            std::unique_ptr<unsigned char[]> rgb(
                rawcore::DecodeRawBuffer(file.data(), file.size(), &width, &height));
            std::vector<unsigned char> jpeg;
            const rawcore::PreviewKind kind = rawcore::ExtractPreview(file.data(), file.size(), jpeg);
            const int header[3] = {width, height, int(kind)};
            return rgb && Put(out, header, sizeof header) &&
                   Put(out, rgb.get(), std::size_t(width) * std::size_t(height) * 3) &&
                   Put(out, jpeg.data(), jpeg.size());
        });
    };
    const Worker unconfined = decode(nullptr);
    ASSERT_EQ(unconfined.status, 0) << DescribeStatus(unconfined.status);
    ASSERT_GT(unconfined.output.size(), std::size_t(1200 * 800 * 3));
    const Worker confined = decode(&filter);
    ASSERT_EQ(confined.status, 0) << DescribeStatus(confined.status);
    EXPECT_TRUE(confined.output == unconfined.output);
}

namespace {

// Maps readable memory, which holds zeros, into every hole of the address
// space that lies within reach bytes of a mapping, so that a read up to that
// far from anything the process has finds memory. Holes the process may
// not map (below the lowest address it may use, above its top) stay.
void FillHolesNear(std::uintptr_t reach)
{
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> mapped;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long long start = 0, end = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &start, &end) == 2)
            mapped.emplace_back(std::uintptr_t(start), std::uintptr_t(end));
    }
    auto fill = [](std::uintptr_t from, std::uintptr_t to) {
        if (from < to)
            mmap(reinterpret_cast<void*>(from), to - from, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    };
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        const std::uintptr_t holeStart = i ? mapped[i - 1].second : 0;
        const std::uintptr_t holeEnd = mapped[i].first;
        if (holeStart >= holeEnd)
            continue;
        if (holeEnd - holeStart <= 2 * reach) {
            fill(holeStart, holeEnd);
        } else {
            fill(holeStart, holeStart + reach);
            fill(holeEnd - reach, holeEnd);
        }
    }
    if (!mapped.empty())
        fill(mapped.back().second, mapped.back().second + reach);
}

}  // namespace

// A one-point Nikon curve makes LibRaw compute the index of its curve table
// from a value it never set and read up to 4 GiB away from the table, in
// its decoder object. The object's fences make that read fault even where
// the process has memory at every address near the object, as a helper
// worker's warm heap may be; without them LibRaw reads on and makes a
// picture of what it found. The same file with a curve of five points
// decodes in such a process, so what ends the other is the read.
TEST(RawDecoderFences, ATableReadOutOfRangeFaultsWhereverTheProcessHasMemory)
{
    const auto nef = [](int points) {
        return WrittenBytes([&](const std::string& path) { return vt_test::WriteNikonCurveNef(path, points); });
    };
    const std::vector<unsigned char> onePoint = nef(1), fivePoints = nef(5);
    ASSERT_FALSE(onePoint.empty());
    ASSERT_FALSE(fivePoints.empty());

    for (const bool faulty : {false, true}) {
        SCOPED_TRACE(faulty ? "one point" : "five points");
        const std::vector<unsigned char>& file = faulty ? onePoint : fivePoints;
        const Worker worker = RunWorker(nullptr, Nothing, [&](int) {
            std::unique_ptr<rawcore::Decoder> decoder = rawcore::Decoder::Create();
            if (!decoder)
                return false;
            FillHolesNear(std::uintptr_t(5) << 30);
            int width = 0, height = 0;
            std::unique_ptr<unsigned char[]> rgb(decoder->Decode(file.data(), file.size(), &width, &height));
            return rgb && height == 48;
        });
        if (faulty)
            EXPECT_TRUE(WIFSIGNALED(worker.status) && WTERMSIG(worker.status) == SIGSEGV)
                << DescribeStatus(worker.status);
        else
            EXPECT_EQ(worker.status, 0) << DescribeStatus(worker.status);
    }
}

namespace {

// The worker's limits (imaging/RawWorkerLimits.h), fixed in `before` as a
// warm worker fixes them before its filter.
rawworker::Limits g_limits;

void FixLimits()
{
    if (!g_limits.Fix())
        _exit(kCallFailed);
}

// The value of the line of a /proc file that starts with key.
std::string ProcField(pid_t pid, const char* file, const std::string& key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(line.find_first_not_of(" \t", key.size()));
    return std::string();
}

// A worker's soft and hard limits of processor time and address space, after
// a stage that gave granted.
struct Snapshot {
    bool granted;
    rlim_t cpuSoft, cpuHard, spaceSoft, spaceHard;
};

bool PutSnapshot(int out, bool granted)
{
    rlimit cpu, space;
    if (getrlimit(RLIMIT_CPU, &cpu) != 0 || getrlimit(RLIMIT_AS, &space) != 0)
        return false;
    const Snapshot snapshot = {granted, cpu.rlim_cur, cpu.rlim_max, space.rlim_cur, space.rlim_max};
    return Put(out, &snapshot, sizeof snapshot);
}

std::vector<Snapshot> Snapshots(const std::string& output)
{
    std::vector<Snapshot> snapshots(output.size() / sizeof(Snapshot));
    std::memcpy(snapshots.data(), output.data(), snapshots.size() * sizeof(Snapshot));
    return snapshots;
}

// What one stage needs.
rawcore::Need Needing(std::size_t bytes, std::size_t pixels, int threads)
{
    rawcore::Need need;
    need.bytes = bytes;
    need.pixels = pixels;
    need.threads = threads;
    return need;
}

const std::size_t kMiB = std::size_t(1) << 20;

}  // namespace

// A worker confined as the helper's are holds no capability, whoever runs it
// (the suite runs as root, which holds them all and may raise any limit),
// and cannot raise its hard limits, fixed before the filter at the most any
// stage may grant: the time of identifying a file and of the longest decode,
// and an address space of kRequestBytesMost over what it had mapped. Its soft
// limits, lower once it identifies a file, cannot pass them, and core dumps
// stay off.
TEST(RawWorkerLimits, AConfinedWorkerHoldsNoCapabilityAndCannotRaiseItsHardLimits)
{
    const rawworker::Filter filter;
    struct Raise {
        int resource;
        rlim_t hard;
        bool raised;
    };
    std::map<std::string, std::string> capabilities;
    long long mapped = -1;
    const Worker worker = RunWorker(
        &filter, FixLimits,
        [](int out) {
            if (!g_limits.Identify(kMiB))
                return false;
            for (const int resource : {RLIMIT_CPU, RLIMIT_AS, RLIMIT_CORE}) {
                rlimit now;
                if (getrlimit(resource, &now) != 0)
                    return false;
                Raise raise = {resource, now.rlim_max, false};
                if (now.rlim_max != RLIM_INFINITY) {
                    const rlimit softPastHard = {now.rlim_max + 1, now.rlim_max};
                    const rlimit bothHigher = {now.rlim_max + 1, now.rlim_max + 1};
                    raise.raised = setrlimit(resource, &softPastHard) == 0 || setrlimit(resource, &bothHigher) == 0;
                }
                if (!Put(out, &raise, sizeof raise))
                    return false;
            }
            return true;
        },
        [&](pid_t pid) {
            for (const char* set : {"CapInh:", "CapPrm:", "CapEff:", "CapBnd:", "CapAmb:"})
                capabilities[set] = ProcField(pid, "status", set);
            mapped = std::atoll(ProcField(pid, "status", "VmSize:").c_str()) * 1024;
        });
    ASSERT_EQ(worker.status, 0) << DescribeStatus(worker.status);
    ASSERT_EQ(worker.output.size(), 3 * sizeof(Raise));
    Raise raises[3];
    std::memcpy(raises, worker.output.data(), sizeof raises);
    for (const Raise& raise : raises) {
        SCOPED_TRACE(raise.resource);
        EXPECT_NE(raise.hard, RLIM_INFINITY);
        EXPECT_FALSE(raise.raised);
    }
    // A worker fixes its limits having used no whole second.
    EXPECT_EQ(raises[0].hard, rlim_t(rawworker::kIdentifySeconds + rawworker::kDecodeSecondsMost));
    EXPECT_GE(raises[1].hard, rawworker::kRequestBytesMost);
    EXPECT_LE(raises[1].hard, rawworker::kRequestBytesMost + rlim_t(mapped));
    EXPECT_EQ(raises[2].hard, 0u);

    // The bounding set can be emptied only by a process that holds
    // CAP_SETPCAP, as root does.
    const unsigned long long held = std::strtoull(ProcField(getpid(), "status", "CapEff:").c_str(), nullptr, 16);
    for (const auto& set : capabilities) {
        SCOPED_TRACE(set.first);
        if (set.first != "CapBnd:" || (held & (1ull << CAP_SETPCAP))) {
            EXPECT_EQ(set.second, "0000000000000000");
        }
    }
}

// Each stage's limits are what it grants, within the hard limits, which it
// leaves as they are: identifying a file a short time and, over what the
// worker had, the file and a fixed address space; reading its preview a
// short time and what that needs. Measured in a worker that has used no
// whole second, so each time is the grant itself.
TEST(RawWorkerLimits, IdentifyingAndPreviewingGetWhatTheyGrant)
{
    const rawworker::Filter filter;
    const Worker worker = RunWorker(&filter, FixLimits, [](int out) {
        return PutSnapshot(out, g_limits.Identify(kMiB)) && PutSnapshot(out, g_limits.Identify(65 * kMiB)) &&
               PutSnapshot(out, g_limits.AllowPreview(Needing(8 * kMiB, 0, 1)));
    });
    ASSERT_EQ(worker.status, 0) << DescribeStatus(worker.status);
    const std::vector<Snapshot> s = Snapshots(worker.output);
    ASSERT_EQ(s.size(), 3u);
    const rlim_t hardSeconds = rawworker::kIdentifySeconds + rawworker::kDecodeSecondsMost;
    for (const Snapshot& stage : s) {
        EXPECT_TRUE(stage.granted);
        EXPECT_EQ(stage.cpuHard, hardSeconds);
        EXPECT_EQ(stage.spaceHard, s[0].spaceHard);
    }
    EXPECT_EQ(s[0].cpuSoft, rawworker::kIdentifySeconds);
    EXPECT_EQ(s[2].cpuSoft, rawworker::kPreviewSeconds);
    // The file's mapping counts, byte for byte.
    EXPECT_EQ(s[1].spaceSoft - s[0].spaceSoft, 64 * kMiB);
    // A preview's need, with its one thread, in place of identifying's.
    EXPECT_EQ(s[2].spaceSoft + rawworker::kIdentifyBytes, s[1].spaceSoft + 8 * kMiB + rawworker::kThreadBytes);
    EXPECT_LT(s[1].spaceSoft, s[1].spaceHard);
}

// A decode's limits follow its size and are fixed for good (its hard limits
// lowered to them): a base time and a share for each whole megapixel, up to
// a bound; the address space it needs with its threads' shares. One that
// needs more than a worker may ever have is refused.
TEST(RawWorkerLimits, ADecodeGetsWhatItsSizeGrantsForGood)
{
    const std::size_t kMegapixel = std::size_t(1) << 20;
    const struct {
        const char* name;
        std::size_t pixels, bytes;
        int threads;
        bool granted;
        rlim_t seconds;
    } cases[] = {
        {"under a megapixel", kMegapixel - 1, 64 * kMiB, 1, true, rawworker::kDecodeSeconds},
        {"four megapixels", 4 * kMegapixel + 5, 1024 * kMiB, 3, true, rawworker::kDecodeSeconds + 8},
        {"at the bound", 55 * kMegapixel, 2048 * kMiB, 8, true, rawworker::kDecodeSecondsMost},
        {"past the bound", 300 * kMegapixel, 2048 * kMiB, 8, true, rawworker::kDecodeSecondsMost},
        {"more than a worker may have", 4 * kMegapixel, rawworker::kRequestBytesMost, 1, false, 0},
        {"a need that wraps", 4 * kMegapixel, ~std::size_t(0) - kMiB, 1, false, 0},
    };
    const rawworker::Filter filter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rawcore::Need need = Needing(c.bytes, c.pixels, c.threads);
        const Worker worker = RunWorker(&filter, FixLimits, [&](int out) {
            return PutSnapshot(out, g_limits.Identify(kMiB)) && PutSnapshot(out, g_limits.AllowDecode(need));
        });
        ASSERT_EQ(worker.status, 0) << DescribeStatus(worker.status);
        const std::vector<Snapshot> s = Snapshots(worker.output);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[1].granted, c.granted);
        if (!c.granted)
            continue;
        EXPECT_EQ(s[1].cpuSoft, c.seconds);
        EXPECT_EQ(s[1].cpuHard, c.seconds);
        EXPECT_EQ(s[1].spaceSoft + rawworker::kIdentifyBytes,
                  s[0].spaceSoft + c.bytes + std::size_t(c.threads) * rawworker::kThreadBytes);
        EXPECT_EQ(s[1].spaceHard, s[1].spaceSoft);
    }
}

// A worker takes another request only while a decode in it would still get
// all of its time within the hard limit: not once it has used a whole second
// more than when it fixed its limits.
TEST(RawWorkerLimits, ThereIsRoomForADecodeUntilTheWorkerHasUsedASecond)
{
    const rawworker::Filter filter;
    const Worker worker = RunWorker(&filter, FixLimits, [](int out) {
        const bool before = g_limits.RoomForADecode();
        rusage used = {};
        while (getrusage(RUSAGE_SELF, &used) == 0 && used.ru_utime.tv_sec + used.ru_stime.tv_sec < 1) {
        }
        const bool rooms[2] = {before, g_limits.RoomForADecode()};
        return Put(out, rooms, sizeof rooms);
    });
    ASSERT_EQ(worker.status, 0) << DescribeStatus(worker.status);
    ASSERT_EQ(worker.output.size(), 2u);
    EXPECT_TRUE(worker.output[0]);
    EXPECT_FALSE(worker.output[1]);
}
