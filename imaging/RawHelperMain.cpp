// veltrane-raw: the raw decoder in a process of its own. LibRaw is not safe
// on hostile files; run here, a fault in it ends the process forked for that
// request, which the program reports as a file it cannot read. That process
// limits itself before it looks at the data: processor time, and an address
// space enough to identify the file, which it then sets, for good, to the
// need of the rest of the call worked out from the file's dimensions. LibRaw
// is loaded once, by the process that serves the requests.
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "RawDecoderCore.h"
#include "RawHelperServe.h"
#include "RawHelperWire.h"

namespace {

// Processor seconds (all threads together) for each request.
const rlim_t kDecodeSeconds = 120;
const rlim_t kPreviewSeconds = 20;
// Address space for identifying the file, beyond what is mapped at start and
// the file itself; the rest of the call then gets what it needs
// (rawcore::MemoryNeed).
const std::size_t kIdentifyBytes = std::size_t(256) << 20;
// Address space of one worker thread: its stack and its demosaicing tile.
const std::size_t kThreadBytes = std::size_t(32) << 20;

// Sets the limit the kernel enforces (the soft one), never above the hard
// one; final also lowers the hard limit to it, so that it can no longer be
// raised.
bool SetLimit(int resource, rlim_t value, bool final)
{
    rlimit limit;
    if (getrlimit(resource, &limit) != 0)
        return false;
    if (limit.rlim_max != RLIM_INFINITY && value > limit.rlim_max)
        value = limit.rlim_max;
    limit.rlim_cur = value;
    if (final)
        limit.rlim_max = value;
    return setrlimit(resource, &limit) == 0;
}

// The address space mapped now, from /proc/self/statm.
std::size_t MappedBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return std::size_t(pages) * std::size_t(sysconf(_SC_PAGESIZE));
}

// Limits the address space to what is mapped now plus bytes; final: for
// good.
void LimitAddressSpace(std::size_t bytes, bool final)
{
    const std::size_t mapped = MappedBytes();
    if (!mapped || !SetLimit(RLIMIT_AS, mapped + bytes, final))
        _exit(3);
}

// Once the file is identified: what is mapped now plus what the rest of the
// call needs, for good, with the stack and working buffers of each of
// LibRaw's worker threads (one a processor).
void AllowForTheRest(std::size_t bytes)
{
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    LimitAddressSpace(bytes + std::size_t(processors > 0 ? processors : 1) * kThreadBytes, true);
}

bool WriteAll(const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size) {
        const ssize_t n = write(STDOUT_FILENO, at, size);
        if (n <= 0)
            return false;
        at += n;
        size -= std::size_t(n);
    }
    return true;
}

bool Answer(std::uint64_t kind, std::uint64_t width, std::uint64_t height, const void* payload,
            std::size_t length)
{
    std::uint64_t header[rawwire::kWords] = {};
    header[rawwire::Magic] = rawwire::kMagic;
    header[rawwire::Kind] = kind;
    header[rawwire::Width] = width;
    header[rawwire::Height] = height;
    header[rawwire::Length] = length;
    return WriteAll(header, sizeof header) && (!length || WriteAll(payload, length));
}

// One request, in the process forked for it (RawHelperServe.h).
int Request(bool decode)
{
    struct stat input;
    if (fstat(STDIN_FILENO, &input) != 0 || input.st_size <= 0)
        return 2;
    const std::size_t size = std::size_t(input.st_size);
    // One heap for all threads: the C library would otherwise reserve a
    // 64 MiB heap of address space for each of LibRaw's worker threads.
    mallopt(M_ARENA_MAX, 1);
    if (!SetLimit(RLIMIT_CPU, decode ? kDecodeSeconds : kPreviewSeconds, true) || !SetLimit(RLIMIT_CORE, 0, true))
        return 3;
    LimitAddressSpace(size + kIdentifyBytes, false);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapped == MAP_FAILED)
        return 3;
    const unsigned char* data = static_cast<const unsigned char*>(mapped);

    bool written;
    if (decode) {
        int width = 0, height = 0;
        std::unique_ptr<unsigned char[]> rgb(rawcore::DecodeRawBuffer(data, size, &width, &height, AllowForTheRest));
        written = rgb ? Answer(rawwire::kPhoto, std::uint64_t(width), std::uint64_t(height), rgb.get(),
                               std::size_t(width) * std::size_t(height) * 3)
                      : Answer(rawwire::kRefused, 0, 0, nullptr, 0);
    } else {
        std::vector<unsigned char> jpeg;
        const rawcore::PreviewKind kind = rawcore::ExtractPreview(data, size, jpeg, AllowForTheRest);
        written = Answer(std::uint64_t(kind), 0, 0, jpeg.data(), jpeg.size());
    }
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return rawserve::Serve(argc, argv, Request);
}
