#include "RawHelper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "RawHelperPacket.h"
#include "RawHelperWire.h"
#include "size_math.h"

namespace rawhelper {

namespace {

// waitid's kind of id for a process descriptor (Linux 5.4), which the C
// library's headers do not name yet.
const idtype_t kByPidfd = static_cast<idtype_t>(3);

// The JPEG file the helper makes of a stored preview may have an EXIF block
// put in front of it; that block is far smaller than this.
const std::size_t kExifBlockBytes = std::size_t(64) << 10;

// How often a caller's Idle is called while an answer is awaited.
const int kIdleMs = 10;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The raw file's bytes as a memory file the helper maps, sealed against any
// change and opened for reading only: written once, so that neither side
// can block on the other while it is handed over. -1 when it cannot be made.
int SealedCopy(const unsigned char* data, std::size_t size)
{
    Descriptor file(memfd_create("veltrane-raw-input", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (file.Get() < 0)
        return -1;
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = pwrite(file.Get(), data + done, size - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        done += std::size_t(n);
    }
    if (fcntl(file.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return -1;
    const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
    return open(self.c_str(), O_RDONLY | O_CLOEXEC);
}

// The file at unixPath opened for reading only, without waiting on it (a
// pipe's or a device's other end); -1 when it cannot be.
int OpenForReading(const char* unixPath)
{
    return unixPath ? open(unixPath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1;
}

// The size of the raw file behind fd, a regular file or a memory file; 0
// when it is empty or no such file.
std::size_t InputSize(int fd)
{
    struct stat file;
    if (fd < 0 || fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || file.st_size <= 0)
        return 0;
    return std::size_t(file.st_size);
}

// Lets the pages of a buffer about to be written whole be faulted in two
// megabytes at a time instead of four kilobytes.
void UseLargePages(void* buffer, std::size_t size)
{
    const std::uintptr_t large = std::uintptr_t(2) << 20;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(buffer) + large - 1) & ~(large - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(buffer) + size) & ~(large - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// The helper that serves one thread's requests (RawHelperWire.h), started
// by its first request and again after one that went wrong. It ends with
// the thread, and its children with it; the thread reaps it first, as it
// does when it gives it up.
class Server {
public:
    Server() = default;
    ~Server() { End(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // True when the helper at helperPath is running, started if need be.
    bool Ready(const char* helperPath)
    {
        if (process_.Get() >= 0 && (path_ != helperPath || Ended()))
            End();
        return process_.Get() >= 0 || Start(helperPath);
    }

    int Socket() const { return socket_.Get(); }

    // Kills and reaps the helper, and with it the process answering.
    void End()
    {
        if (process_.Get() < 0)
            return;
        syscall(SYS_pidfd_send_signal, process_.Get(), SIGKILL, nullptr, 0);
        siginfo_t info;
        while (waitid(kByPidfd, id_t(process_.Get()), &info, WEXITED) != 0 && errno == EINTR) {
        }
        process_.Reset();
        socket_.Reset();
        path_.clear();
    }

private:
    // True when the helper has ended between requests (killed from outside).
    bool Ended() const
    {
        pollfd waiting = {process_.Get(), POLLIN, 0};
        return poll(&waiting, 1, 0) != 0;
    }

    bool Start(const char* helperPath)
    {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return false;
        Descriptor mine(ends[0]);
        Descriptor its(ends[1]);

        // The helper gets its end of the socket and no other descriptor, no
        // blocked signals and every signal's default action (whatever this
        // process set up for its own), and an environment of three settings:
        // the C library's allocator asks for transparent huge pages for its
        // large blocks, which halves the time of a decode whose buffers are
        // otherwise faulted in 4 KiB at a time by a fresh process; LibRaw's
        // threads sleep while they wait for work, rather than spin on
        // processors other programs need; and every library function is
        // bound once, as the helper starts, rather than by each worker at
        // its first call.
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        bool ready = posix_spawn_file_actions_adddup2(&actions, its.Get(), STDIN_FILENO) == 0 &&
                     posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0 &&
                     posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                     posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
                     posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
        char* argv[] = {const_cast<char*>(helperPath), const_cast<char*>(rawwire::kServe), nullptr};
        char* environment[] = {const_cast<char*>("GLIBC_TUNABLES=glibc.malloc.hugetlb=1"),
                               const_cast<char*>("OMP_WAIT_POLICY=passive"), const_cast<char*>("LD_BIND_NOW=1"),
                               nullptr};
        pid_t pid = -1;
        ready = ready && posix_spawn(&pid, helperPath, &actions, &attributes, argv, environment) == 0;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (!ready)
            return false;
        // The helper is waited for, signalled and reaped through its
        // descriptor, never by its number, which could be another process's
        // once this one is gone.
        process_.Reset(int(syscall(SYS_pidfd_open, pid, 0)));
        if (process_.Get() < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return false;
        }
        socket_.Reset(mine.Release());
        path_ = helperPath;
        return true;
    }

    std::string path_;
    Descriptor process_;
    Descriptor socket_;
};

thread_local Server t_server;

// One request to the thread's helper, from its packet to the wait status of
// the process that answered. A request given up before then ends the
// helper, so that the next one starts from a helper that waits for it.
class HelperRun {
public:
    HelperRun(int deadlineMs, Idle idle)
        : deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs)), idle_(idle)
    {
    }
    ~HelperRun()
    {
        // A worker that ended its answer early (it crashed or passed a
        // limit) is reaped by the helper, which then says so and is kept.
        if (pending_ && !(answerEnded_ && Status()))
            t_server.End();
    }
    HelperRun(const HelperRun&) = delete;
    HelperRun& operator=(const HelperRun&) = delete;

    bool Start(const char* helperPath, std::uint64_t request, int input)
    {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return false;
        answer_.Reset(pipeEnds[0]);
        Descriptor answerEnd(pipeEnds[1]);
        if (!t_server.Ready(helperPath))
            return false;
        pending_ = true;
        return rawwire::SendRequest(t_server.Socket(), request, input, answerEnd.Get(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    // Exactly size bytes of the answer, before the deadline.
    bool Read(void* out, std::size_t size)
    {
        char* at = static_cast<char*>(out);
        while (size) {
            if (!WaitFor(answer_.Get()))
                return false;
            const ssize_t n = read(answer_.Get(), at, size);
            if (n < 0 && errno == EINTR)
                continue;
            answerEnded_ = n == 0;
            if (n <= 0)
                return false;
            at += n;
            size -= std::size_t(n);
        }
        return true;
    }

    // True when the answer ends here and the worker that gave it then
    // says it is done with 0, both before the deadline.
    bool Finish()
    {
        char more;
        ssize_t n;
        do {
            if (!WaitFor(answer_.Get()))
                return false;
            n = read(answer_.Get(), &more, 1);
        } while (n < 0 && errno == EINTR);
        answerEnded_ = n == 0;
        return answerEnded_ && Status() && status_ == 0;
    }

private:
    // The helper's word on the request, before the deadline; the request is
    // then over.
    bool Status()
    {
        if (!WaitFor(t_server.Socket()))
            return false;
        ssize_t n;
        do
            n = recv(t_server.Socket(), &status_, sizeof status_, MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
        if (n != ssize_t(sizeof status_))
            return false;
        pending_ = false;
        return true;
    }

    // Waits until fd can be read without blocking, calling idle_ whenever
    // kIdleMs pass without that; false when the deadline passes first.
    bool WaitFor(int fd)
    {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline_ - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            int wait = int(left.count() < 1000000 ? left.count() : 1000000);
            if (idle_ && wait > kIdleMs)
                wait = kIdleMs;
            pollfd waiting = {fd, POLLIN, 0};
            const int ready = poll(&waiting, 1, wait);
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready == 0 && idle_)
                idle_();
        }
    }

    const std::chrono::steady_clock::time_point deadline_;
    const Idle idle_;
    bool pending_ = false;
    bool answerEnded_ = false;
    std::uint64_t status_ = 0;
    Descriptor answer_;
};

}  // namespace

unsigned char* DecodeRawFile(const char* helperPath, int file, int* width, int* height, const Deadlines& deadlines,
                             Idle idle)
{
    if (!helperPath || !InputSize(file) || !width || !height)
        return nullptr;
    HelperRun run(deadlines.decodeMs, idle);
    std::uint64_t header[rawwire::kWords];
    if (!run.Start(helperPath, rawwire::kDecode, file) || !run.Read(header, sizeof header) ||
        header[rawwire::Magic] != rawwire::kMagic)
        return nullptr;
    if (header[rawwire::Kind] != rawwire::kPhoto) {
        // A file LibRaw cannot read: the helper is kept for the next one.
        if (header[rawwire::Kind] == rawwire::kRefused && header[rawwire::Length] == 0)
            run.Finish();
        return nullptr;
    }
    // The photo must be one the program takes as an image, of exactly the
    // announced size.
    std::size_t bytes = 0;
    if (!imagekit::ValidDimensions(header[rawwire::Width], header[rawwire::Height]) ||
        !imagekit::ImageBytesFor(std::uint32_t(header[rawwire::Width]), std::uint32_t(header[rawwire::Height]),
                                 24, bytes) ||
        header[rawwire::Length] != bytes)
        return nullptr;
    std::unique_ptr<unsigned char[]> rgb(new (std::nothrow) unsigned char[bytes]);
    if (!rgb)
        return nullptr;
    UseLargePages(rgb.get(), bytes);
    if (!run.Read(rgb.get(), bytes) || !run.Finish())
        return nullptr;
    *width = int(header[rawwire::Width]);
    *height = int(header[rawwire::Height]);
    return rgb.release();
}

rawcore::PreviewKind ExtractPreviewFile(const char* helperPath, int file, std::vector<unsigned char>& jpeg,
                                        const Deadlines& deadlines, Idle idle)
{
    using rawcore::PreviewKind;
    jpeg.clear();
    const std::size_t size = InputSize(file);
    if (!helperPath || !size)
        return PreviewKind::None;
    HelperRun run(deadlines.previewMs, idle);
    std::uint64_t header[rawwire::kWords];
    if (!run.Start(helperPath, rawwire::kPreview, file) || !run.Read(header, sizeof header) ||
        header[rawwire::Magic] != rawwire::kMagic)
        return PreviewKind::None;
    const std::uint64_t kind = header[rawwire::Kind];
    const std::uint64_t length = header[rawwire::Length];
    if (kind == std::uint64_t(PreviewKind::Jpeg)) {
        // The preview is part of the file, with at most an EXIF block put
        // in front of it.
        if (length < 2 || length > std::uint64_t(size) + kExifBlockBytes)
            return PreviewKind::None;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
        if (!run.Read(bytes.data(), bytes.size()) || !run.Finish())
            return PreviewKind::None;
        jpeg.swap(bytes);
        return PreviewKind::Jpeg;
    }
    if ((kind != std::uint64_t(PreviewKind::Other) && kind != std::uint64_t(PreviewKind::None)) || length != 0 ||
        !run.Finish())
        return PreviewKind::None;
    return PreviewKind(kind);
}

unsigned char* DecodeRawAt(const char* helperPath, const char* unixPath, int* width, int* height,
                           const Deadlines& deadlines, Idle idle)
{
    Descriptor input(OpenForReading(unixPath));
    return DecodeRawFile(helperPath, input.Get(), width, height, deadlines, idle);
}

rawcore::PreviewKind ExtractPreviewAt(const char* helperPath, const char* unixPath, std::vector<unsigned char>& jpeg,
                                      const Deadlines& deadlines)
{
    Descriptor input(OpenForReading(unixPath));
    return ExtractPreviewFile(helperPath, input.Get(), jpeg, deadlines);
}

unsigned char* DecodeRaw(const char* helperPath, const unsigned char* data, std::size_t size, int* width,
                         int* height, const Deadlines& deadlines)
{
    if (!data || !size)
        return nullptr;
    Descriptor input(SealedCopy(data, size));
    return DecodeRawFile(helperPath, input.Get(), width, height, deadlines);
}

rawcore::PreviewKind ExtractPreview(const char* helperPath, const unsigned char* data, std::size_t size,
                                    std::vector<unsigned char>& jpeg, const Deadlines& deadlines)
{
    jpeg.clear();
    if (!data || !size)
        return rawcore::PreviewKind::None;
    Descriptor input(SealedCopy(data, size));
    return ExtractPreviewFile(helperPath, input.Get(), jpeg, deadlines);
}

}  // namespace rawhelper
