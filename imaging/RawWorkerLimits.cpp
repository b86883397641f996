#include "RawWorkerLimits.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace rawworker {

namespace {

// Sets the limit the kernel enforces (the soft one), within the hard one;
// final also lowers the hard limit to it, so that it can no longer be
// raised. False when value is above the hard limit.
bool SetLimit(int resource, rlim_t value, bool final)
{
    rlimit limit;
    if (getrlimit(resource, &limit) != 0 || (limit.rlim_max != RLIM_INFINITY && value > limit.rlim_max))
        return false;
    limit.rlim_cur = value;
    if (final)
        limit.rlim_max = value;
    return setrlimit(resource, &limit) == 0;
}

// The whole seconds of processor time used so far, by every thread.
unsigned long UsedSeconds()
{
    rusage used;
    if (getrusage(RUSAGE_SELF, &used) != 0)
        return ~0ul;
    return static_cast<unsigned long>(used.ru_utime.tv_sec + used.ru_stime.tv_sec);
}

// The allocator's heap and large blocks.
std::size_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.arena + info.hblkhd;
}

// The address space mapped now, from /proc/self/statm: read while the
// worker is not yet confined.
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

// The address space of the rest of a call: what it needs and each of its
// threads' share; above kRequestBytesMost, and so above any hard limit, when
// that is more than a request may have.
std::size_t StageBytes(const rawcore::Need& need)
{
    const std::size_t threads = need.threads > 0 ? std::size_t(need.threads) : 0;
    if (need.bytes > kRequestBytesMost || threads > kRequestBytesMost / kThreadBytes)
        return kRequestBytesMost + 1;
    return need.bytes + threads * kThreadBytes;
}

}  // namespace

bool Limits::Fix()
{
    warmSeconds_ = UsedSeconds();
    warmHeap_ = HeapBytes();
    warmMapped_ = MappedBytes();
    return warmMapped_ && warmSeconds_ != ~0ul && SetLimit(RLIMIT_CORE, 0, true) &&
           SetLimit(RLIMIT_CPU, warmSeconds_ + kIdentifySeconds + kDecodeSecondsMost, true) &&
           SetLimit(RLIMIT_AS, warmMapped_ + kRequestBytesMost, true);
}

bool Limits::Identify(std::size_t fileBytes)
{
    fileBytes_ = fileBytes;
    return Limit(kIdentifySeconds, kIdentifyBytes, false);
}

bool Limits::AllowPreview(const rawcore::Need& need)
{
    return Limit(kPreviewSeconds, StageBytes(need), false);
}

bool Limits::AllowDecode(const rawcore::Need& need)
{
    const unsigned long megapixels = static_cast<unsigned long>(need.pixels >> 20);
    const unsigned long seconds = kDecodeSeconds + megapixels * kDecodeSecondsPerMegapixel;
    return Limit(unsigned(seconds < kDecodeSecondsMost ? seconds : kDecodeSecondsMost), StageBytes(need), true);
}

bool Limits::RoomForADecode() const
{
    return UsedSeconds() <= warmSeconds_;
}

bool Limits::Limit(unsigned seconds, std::size_t bytes, bool final)
{
    const unsigned long used = UsedSeconds();
    const std::size_t heap = HeapBytes();
    const std::size_t grown = heap > warmHeap_ ? heap - warmHeap_ : 0;
    const std::size_t fixed = warmMapped_ + grown + fileBytes_;
    // Beyond the hard limits either way; checked before a sum could wrap.
    if (used == ~0ul || bytes > kRequestBytesMost || fixed > kRequestBytesMost + warmMapped_)
        return false;
    return SetLimit(RLIMIT_CPU, used + seconds, final) && SetLimit(RLIMIT_AS, fixed + bytes, final);
}

}  // namespace rawworker
