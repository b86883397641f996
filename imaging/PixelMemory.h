// Memory for whole images. A block of a megabyte or more is mapped on its
// own, aligned to 2 MB and offered to the kernel for transparent huge pages:
// the first touch of a photo-sized image then costs a few hundred page
// faults instead of tens of thousands, which on a virtual machine can take
// longer than the pixel work itself. Smaller blocks come from the C
// allocator. Every block arrives filled with zeros.
#pragma once

#include <cstddef>

// A zero-filled block of bytes, or null when the system has no memory.
void* AllocatePixelMemory(std::size_t bytes);
// Releases a block of AllocatePixelMemory; bytes is the size it was asked for.
void FreePixelMemory(void* block, std::size_t bytes);
// How many blocks were mapped so far (the large ones): a run that reuses its
// images maps none.
std::size_t CountMappedPixelBlocks();

// An owned block of pixel memory that is kept while no more is asked of it.
class CPixelBlock {
public:
    CPixelBlock() = default;
    CPixelBlock(CPixelBlock&& other) noexcept : m_data(other.m_data), m_bytes(other.m_bytes)
    {
        other.m_data = nullptr;
        other.m_bytes = 0;
    }
    CPixelBlock(const CPixelBlock&) = delete;
    CPixelBlock& operator=(const CPixelBlock&) = delete;
    ~CPixelBlock() { FreePixelMemory(m_data, m_bytes); }

    // At least bytes of memory, the old block when it is large enough (its
    // contents then stay), else a new zero-filled one; null when the system
    // has no memory.
    void* Reserve(std::size_t bytes)
    {
        if (m_data && bytes <= m_bytes)
            return m_data;
        FreePixelMemory(m_data, m_bytes);
        m_bytes = 0;
        m_data = AllocatePixelMemory(bytes);
        if (m_data)
            m_bytes = bytes;
        return m_data;
    }
    void* Get() const { return m_data; }

private:
    void* m_data = nullptr;
    std::size_t m_bytes = 0;
};
