// Checked size arithmetic for image buffers. Every product of values read
// from a file goes through these before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imagekit {

// Largest width or height the kit accepts, and the largest pixel buffer.
constexpr std::uint32_t kMaxDimension = 65535;
constexpr std::size_t kMaxImageBytes = std::size_t(1) << 30;

// a * b, false when it would not fit in size_t.
inline bool MulSize(std::size_t a, std::size_t b, std::size_t& out)
{
    // A zero factor is handled before dividing; otherwise a <= MAX / b
    // guarantees that a * b does not wrap.
    if (a != 0 && b > SIZE_MAX / a)
        return false;
    out = a * b;
    return true;
}

inline bool AddSize(std::size_t a, std::size_t b, std::size_t& out)
{
    if (b > SIZE_MAX - a)
        return false;
    out = a + b;
    return true;
}

// Bytes of one unpadded row: ceil(width * bits / 8).
inline bool RowBytesFor(std::uint32_t width, std::uint32_t bits, std::size_t& out)
{
    std::size_t bitCount;
    if (!MulSize(width, bits, bitCount))
        return false;
    out = bitCount / 8 + (bitCount % 8 != 0);
    return true;
}

// Dimensions an image may have: both at least 1 and at most kMaxDimension.
inline bool ValidDimensions(std::uint64_t width, std::uint64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxDimension && height <= kMaxDimension;
}

// Size of an unpadded image buffer, false when the dimensions are invalid or
// the buffer would exceed kMaxImageBytes.
inline bool ImageBytesFor(std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                          std::size_t& out)
{
    std::size_t row;
    if (!ValidDimensions(width, height) || !RowBytesFor(width, bits, row) ||
        !MulSize(row, height, out))
        return false;
    return out <= kMaxImageBytes;
}

}  // namespace imagekit
