// Holds the test process's address space to what it uses now plus a margin,
// so that a large allocation fails at once instead of being granted and
// touched; the limit is lifted again when the object goes. Compiled without
// the Windows macros (it calls setrlimit).
#pragma once

#include <cstddef>

namespace vt_test {

class MemoryLimit {
public:
    explicit MemoryLimit(std::size_t marginBytes);
    ~MemoryLimit();
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

    // False when the limit could not be set.
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    unsigned long long m_previous = 0;
};

}  // namespace vt_test
