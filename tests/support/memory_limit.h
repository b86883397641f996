// Holds the test process's address space to what it uses now plus a margin,
// so that a large allocation fails at once instead of being granted and
// touched; the limit is lifted again when the object goes.
#pragma once

#include <cstddef>

#include "process_limit.h"

namespace vt_test {

class MemoryLimit : public ProcessLimit {
public:
    explicit MemoryLimit(std::size_t marginBytes);
};

}  // namespace vt_test
