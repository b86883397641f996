// A writer ended by the test in the middle of its work, as a kill ends the
// program during a save: the program leftover_writer (leftover_writer.cpp)
// in a process of its own, holding the files it was given half written
// through the program's own writers until the test ends it.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace vt_test {

class HeldWriter {
public:
    // Starts leftover_writer with arguments ("image C:\\a.jpg", "preview
    // C:\\temp") and waits until every file is open.
    explicit HeldWriter(const std::string& arguments);
    // Ends the process when it still runs.
    ~HeldWriter();
    HeldWriter(const HeldWriter&) = delete;
    HeldWriter& operator=(const HeldWriter&) = delete;

    // Whether it holds its files.
    bool Ready() const { return m_ready; }
    // The raw previews' temporary files it made.
    const std::vector<std::string>& Temporaries() const { return m_temporaries; }
    // Ends the process at once, as kill -9 does, and waits until it has.
    void Kill();

private:
    HANDLE m_process = nullptr;
    bool m_ready = false;
    std::vector<std::string> m_temporaries;
};

}  // namespace vt_test
