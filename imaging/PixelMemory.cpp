#include "PixelMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;

std::atomic<std::size_t> g_mapped{0};

std::size_t MappedSize(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes)
{
    if (bytes < kMappedFrom)
        return std::calloc(bytes ? bytes : 1, 1);
    const std::size_t size = MappedSize(bytes);
    if (size < bytes)
        return nullptr;
    // One huge page more than needed, then the unaligned head and tail are
    // given back, so that the block starts on a huge-page boundary.
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t tail = aligned + size;
    const std::uintptr_t end = start + size + kHugePage;
    if (end > tail)
        munmap(reinterpret_cast<void*>(tail), end - tail);
    void* block = reinterpret_cast<void*>(aligned);
    ++g_mapped;
    // Advice only: without huge pages the block still works.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void FreePixelMemory(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (bytes < kMappedFrom)
        std::free(block);
    else
        munmap(block, MappedSize(bytes));
}

std::size_t CountMappedPixelBlocks()
{
    return g_mapped.load();
}
