// veltrane-raw: the raw decoder in a process of its own. LibRaw is not safe
// on hostile files; run here, a fault in it ends the worker answering the
// request, which the program reports as a file it cannot read. The server
// forks each worker ahead and the worker warms up before any file reaches
// it: its LibRaw object made, the C library's first-use set-up done, and
// then confined for good. A worker answers previews as long as each gives a
// JPEG, up to a bound, and while a decode would still get all of its time;
// a decode, any other answer or any failure is its last. Each stage of a
// request runs under limits set before it starts, within hard limits fixed
// as the worker warms up (RawWorkerLimits.h).
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "RawDecoderCore.h"
#include "RawHelperServe.h"
#include "RawHelperWire.h"
#include "RawWorkerFilter.h"
#include "RawWorkerLimits.h"

namespace {

// Requests a worker answers at most.
const int kWorkerRequests = 64;
// Memory a worker's heap holds from its warm-up on, its pages already
// faulted in: enough for identifying any file and for the whole decode of a
// small one, whose blocks would otherwise each be mapped afresh and faulted
// in page by page. Blocks up to twice that size are taken from the heap, and
// freed memory stays in it.
const std::size_t kWarmHeapBytes = std::size_t(16) << 20;

// The worker's confinement, built once by the server.
const rawworker::Filter* g_filter = nullptr;

// The worker's decoder, its limits and the requests it answered.
std::unique_ptr<rawcore::Decoder> g_decoder;
rawworker::Limits g_limits;
int g_requests = 0;

// Once a file to decode is identified: for good, what the decode needs; a
// decode needing more than the worker may ever have is refused, as a file
// that passes a limit is.
void AllowTheDecode(const rawcore::Need& need)
{
    if (!g_limits.AllowDecode(need))
        _exit(3);
}

// Once a file's preview is identified: what reading it needs, for this
// request.
void AllowThePreview(const rawcore::Need& need)
{
    if (!g_limits.AllowPreview(need))
        _exit(3);
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size) {
        const ssize_t n = write(fd, at, size);
        if (n <= 0)
            return false;
        at += n;
        size -= std::size_t(n);
    }
    return true;
}

bool Answer(int fd, std::uint64_t kind, std::uint64_t width, std::uint64_t height, const void* payload,
            std::size_t length)
{
    std::uint64_t header[rawwire::kWords] = {};
    header[rawwire::Magic] = rawwire::kMagic;
    header[rawwire::Kind] = kind;
    header[rawwire::Width] = width;
    header[rawwire::Height] = height;
    header[rawwire::Length] = length;
    return WriteAll(fd, header, sizeof header) && (!length || WriteAll(fd, payload, length));
}

// Confines the worker for good: from here on it makes no system call but
// those answering a request needs, and gains no privilege.
bool ConfineWorker()
{
    return g_filter && g_filter->Install();
}

// Has the pages of [start, start + size) faulted in now, for writing or
// only for reading; what cannot be is left to be faulted when used.
void FaultIn(const void* start, std::size_t size, bool write)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + size + page - 1) & ~(page - 1);
    void* at = reinterpret_cast<void*>(first);
    if (!write || madvise(at, end - first, MADV_POPULATE_WRITE) != 0)
        madvise(at, end - first, MADV_POPULATE_READ);
}

// Faults in the segments of the program and of every library it loaded:
// a forked process shares them with its parent but has to fault in each
// page it uses, its code included, when it first touches it.
int FaultInSegments(dl_phdr_info* object, std::size_t, void*)
{
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD)
            FaultIn(reinterpret_cast<const void*>(object->dlpi_addr + segment.p_vaddr), segment.p_memsz,
                    segment.p_flags & PF_W);
    }
    return 0;
}

// A worker's set-up, before any file reaches it (RawHelperServe.h): its
// heap and every page it shares with the server faulted in, its decoder
// made (its LibRaw object between fences of its own, RawDecoderCore.h), its
// limits fixed from what it has then mapped, fences included, and used; then
// it is confined.
bool WarmUp()
{
    dl_iterate_phdr(FaultInSegments, nullptr);
    void* heap = std::malloc(kWarmHeapBytes);
    if (!heap)
        return false;
    FaultIn(heap, kWarmHeapBytes, true);
    std::free(heap);
    g_decoder = rawcore::Decoder::Create();
    if (!g_decoder)
        return false;
    return g_limits.Fix() && ConfineWorker();
}

// One request, in the worker (RawHelperServe.h).
rawserve::Outcome Request(bool decode, int input, int answer)
{
    ++g_requests;
    struct stat file;
    if (fstat(input, &file) != 0 || !S_ISREG(file.st_mode) || file.st_size <= 0)
        return {2, false};
    const std::size_t size = std::size_t(file.st_size);
    if (!g_limits.Identify(size))
        return {3, false};
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, input, 0);
    if (mapped == MAP_FAILED)
        return {3, false};
    const unsigned char* data = static_cast<const unsigned char*>(mapped);

    rawserve::Outcome outcome = {0, false};
    if (decode) {
        int width = 0, height = 0;
        std::unique_ptr<unsigned char[]> rgb(g_decoder->Decode(data, size, &width, &height, AllowTheDecode));
        const bool written = rgb ? Answer(answer, rawwire::kPhoto, std::uint64_t(width), std::uint64_t(height),
                                          rgb.get(), std::size_t(width) * std::size_t(height) * 3)
                                 : Answer(answer, rawwire::kRefused, 0, 0, nullptr, 0);
        outcome.status = written ? 0 : 1;
    } else {
        std::vector<unsigned char> jpeg;
        const rawcore::PreviewKind kind = g_decoder->Preview(data, size, jpeg, AllowThePreview);
        outcome.status = Answer(answer, std::uint64_t(kind), 0, 0, jpeg.data(), jpeg.size()) ? 0 : 1;
        outcome.again = kind == rawcore::PreviewKind::Jpeg && g_requests < kWorkerRequests &&
                        g_limits.RoomForADecode();
    }
    if (munmap(mapped, size) != 0)
        outcome = {3, false};
    return outcome;
}

}  // namespace

int main(int argc, char** argv)
{
    // Done once here for every worker, so that none reads a file for it:
    // the time zone (LibRaw's preview writer dates its EXIF block; without
    // TZ the C library reads the system's zone file at every call, with it
    // once), and one heap for all threads (the C library would otherwise
    // count the processors, and reserve a 64 MiB heap of address space for
    // each of LibRaw's threads), which keeps what it was given
    // (kWarmHeapBytes).
    if (setenv("TZ", ":/etc/localtime", 0) != 0)
        return 3;
    tzset();
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, int(kWarmHeapBytes * 2));
    mallopt(M_TRIM_THRESHOLD, int(kWarmHeapBytes * 4));
    const rawworker::Filter filter;
    g_filter = &filter;
    return rawserve::Serve(argc, argv, WarmUp, Request);
}
