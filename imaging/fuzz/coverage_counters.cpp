#include "coverage_counters.h"

// The linker's bounds of the counters' section; absent without one.
extern "C" __attribute__((weak)) std::uint8_t __start___sancov_cntrs[];
extern "C" __attribute__((weak)) std::uint8_t __stop___sancov_cntrs[];

namespace coverage {

std::uint8_t* Counters()
{
    return __start___sancov_cntrs;
}

std::size_t CounterCount()
{
    return __start___sancov_cntrs ? std::size_t(__stop___sancov_cntrs - __start___sancov_cntrs) : 0;
}

}  // namespace coverage
