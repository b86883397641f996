/*
 * Supplies the heap allocator used by native builds and the ownership logic of PixelBlock. A
 * PixelBlock remembers the allocator that made its block, so Reset, reallocation, move assignment
 * and the destructor all release the block through that same allocator.
 */
#include "kit_image.h"

#include <new>

namespace imagekit {

namespace {

class NewAllocator : public PixelAllocator {
public:
    // Nothrow new returns null instead of throwing, so PixelBlock::Allocate can report failure as
    // false.
    std::uint8_t* Allocate(std::size_t bytes) override { return new (std::nothrow) std::uint8_t[bytes]; }
    void Release(std::uint8_t* block) override { delete[] block; }
};

}  // namespace

PixelAllocator& HeapAllocator()
{
    // A function-local static: every caller shares one instance, built on the first call.
    static NewAllocator allocator;
    return allocator;
}

PixelBlock::PixelBlock(PixelBlock&& other) noexcept
    : m_allocator(other.m_allocator), m_block(other.m_block)
{
    // The source keeps its allocator pointer, which is harmless because Reset only uses it while a
    // block is held.
    other.m_block = nullptr;
}

PixelBlock& PixelBlock::operator=(PixelBlock&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_allocator = other.m_allocator;
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

bool PixelBlock::Allocate(PixelAllocator& allocator, std::size_t bytes)
{
    Reset();
    m_allocator = &allocator;
    // A zero-byte request becomes one byte, so null still means only that the allocator refused.
    m_block = allocator.Allocate(bytes ? bytes : 1);
    return m_block != nullptr;
}

void PixelBlock::Reset()
{
    if (m_block)
        m_allocator->Release(m_block);
    m_block = nullptr;
}

std::uint8_t* PixelBlock::Detach()
{
    std::uint8_t* block = m_block;
    m_block = nullptr;
    return block;
}

}  // namespace imagekit
