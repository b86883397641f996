/*
 * Wraps CheckedProduct so that a refused buffer size throws std::bad_alloc.
 */
#include "SizeMath.h"

#include <new>

std::size_t AllocationSize(long long a, long long b, long long c)
{
    std::size_t result = 0;
    if (!CheckedProduct(result, a, b, c))
        throw std::bad_alloc();
    return result;
}
