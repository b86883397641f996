/*
 * Reads the mapped size from /proc and has ProcessLimit cap RLIMIT_AS a margin above it.
 */
#include "memory_limit.h"

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace vt_test {

namespace {

// The process's mapped address space in bytes, from /proc/self/statm.
std::size_t MappedBytes()
{
    unsigned long pages = 0;
    // The first field of statm is the program's total size in pages; an unreadable file leaves 0.
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return std::size_t(pages) * std::size_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

MemoryLimit::MemoryLimit(std::size_t marginBytes)
{
    const std::size_t mapped = MappedBytes();
    // With no reading the limit is never set, so Active() stays false.
    if (mapped != 0)
        Set(RLIMIT_AS, mapped + marginBytes);
}

}  // namespace vt_test
