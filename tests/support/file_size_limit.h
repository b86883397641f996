// Holds the files the test process writes to a size, as a full disk would:
// a write that would pass it fails part-way with nothing written beyond it.
// The limit is lifted again when the object goes.
#pragma once

#include <cstdint>

#include "process_limit.h"

namespace vt_test {

class FileSizeLimit : public ProcessLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();

private:
    void (*m_previousHandler)(int) = nullptr;
};

}  // namespace vt_test
