// veltrane-raw: the raw decoder in a process of its own. LibRaw is not safe
// on hostile files; run here, a fault in it ends this process, which the
// program reports as a file it cannot read. The process limits itself before
// it looks at the data: processor time, and an address space that it
// narrows to the decode's need once the file is identified.
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "RawDecoderCore.h"
#include "RawHelperWire.h"

namespace {

// Processor seconds (all threads together) for each request.
const rlim_t kDecodeSeconds = 120;
const rlim_t kPreviewSeconds = 20;
// Address space for identifying the file, beyond what is mapped at start and
// the file itself; the decode then gets what it needs (rawcore::MemoryNeed).
const std::size_t kIdentifyBytes = std::size_t(512) << 20;

bool SetLimit(int resource, rlim_t value)
{
    const rlimit limit = {value, value};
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

// Narrows the address space to what is mapped now plus bytes. The limit
// only ever shrinks: once set, this process cannot raise it again.
void AllowMore(std::size_t bytes)
{
    const std::size_t mapped = MappedBytes();
    if (!mapped || !SetLimit(RLIMIT_AS, mapped + bytes))
        _exit(3);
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

}  // namespace

int main(int argc, char** argv)
{
    const bool decode = argc == 2 && !std::strcmp(argv[1], rawwire::kDecode);
    const bool preview = argc == 2 && !std::strcmp(argv[1], rawwire::kPreview);
    struct stat input;
    if ((!decode && !preview) || fstat(STDIN_FILENO, &input) != 0 || input.st_size <= 0) {
        std::fprintf(stderr, "usage: veltrane-raw decode|preview < raw-file\n");
        return 2;
    }
    const std::size_t size = std::size_t(input.st_size);
    if (!SetLimit(RLIMIT_CPU, decode ? kDecodeSeconds : kPreviewSeconds) || !SetLimit(RLIMIT_CORE, 0))
        return 3;
    AllowMore(size + kIdentifyBytes);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapped == MAP_FAILED)
        return 3;
    const unsigned char* data = static_cast<const unsigned char*>(mapped);

    bool written;
    if (decode) {
        int width = 0, height = 0;
        std::unique_ptr<unsigned char[]> rgb(rawcore::DecodeRawBuffer(data, size, &width, &height, AllowMore));
        written = rgb ? Answer(rawwire::kPhoto, std::uint64_t(width), std::uint64_t(height), rgb.get(),
                               std::size_t(width) * std::size_t(height) * 3)
                      : Answer(rawwire::kRefused, 0, 0, nullptr, 0);
    } else {
        std::vector<unsigned char> jpeg;
        const rawcore::PreviewKind kind = rawcore::ExtractPreview(data, size, jpeg, AllowMore);
        written = Answer(std::uint64_t(kind), 0, 0, jpeg.data(), jpeg.size());
    }
    return written ? 0 : 1;
}
