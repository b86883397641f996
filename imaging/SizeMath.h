// Checked size arithmetic for pixel buffers: image sides and channel counts
// are 32-bit ints, their products are byte or value counts in size_t.
#pragma once

#include <cstddef>
#include <cstdint>

// Stores a x b x c in result and returns true; returns false when a factor is
// negative or the product does not fit in size_t.
inline bool CheckedProduct(std::size_t& result, long long a, long long b, long long c = 1)
{
    if (a < 0 || b < 0 || c < 0)
        return false;
    std::size_t product = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(a), static_cast<std::size_t>(b), &product))
        return false;
    return !__builtin_mul_overflow(product, static_cast<std::size_t>(c), &result);
}

// a x b x c for a buffer that is about to be allocated; throws std::bad_alloc
// when the product is refused, as an allocation of that size would.
std::size_t AllocationSize(long long a, long long b, long long c = 1);
