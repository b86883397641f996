// Holds the files the test process writes to a size, as a full disk would:
// a write that would pass it fails part-way with nothing written beyond it.
// The limit is lifted again when the object goes. Compiled without the
// Windows macros (it calls setrlimit).
#pragma once

#include <cstdint>

namespace vt_test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    unsigned long long m_previous = 0;
    void (*m_previousHandler)(int) = nullptr;
};

}  // namespace vt_test
