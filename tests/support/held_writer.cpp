// The standard library before the Windows headers, whose min and max macros
// break it.
#include <fstream>
#include <functional>

#include "dispatch_until.h"
#include "test_paths.h"

#include "held_writer.h"

namespace vt_test {

// Starts the writer program and waits for its named event, then reads the process id and the
// temporary paths from its report file; m_ready is set only once the process could be opened.
HeldWriter::HeldWriter(const std::string& arguments)
{
    // Named for this object alone: the writer sets it once its files are
    // open, after it wrote its report.
    static LONG count = 0;
    // The process id plus a counter keeps each writer's event name distinct across processes and
    // within this one.
    const std::string name = "leftover_writer_" + std::to_string(GetCurrentProcessId()) + "_" +
                             std::to_string(InterlockedIncrement(&count));
    // A manual-reset event that starts unset, so its signal is still seen whether it comes before
    // or after the wait.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    char folder[MAX_PATH], report[MAX_PATH];
    if (!ready || !GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "lwr", 0, report))
        return;
    std::string command = "\"" + WindowsPath(VELTRANE_LEFTOVER_WRITER) + "\" " + name + " \"" + report + "\" " +
                          arguments;
    STARTUPINFOA start = {sizeof start};
    PROCESS_INFORMATION started = {};
    // Both handles are closed at once; the process is reopened below from the reported id, with
    // only the rights Kill uses.
    if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        // 3 * kPatience, that is 60000 ms.
        if (WaitForSingleObject(ready, 3 * kPatience) == WAIT_OBJECT_0) {
            std::ifstream lines(UnixPath(report));
            for (std::string line; std::getline(lines, line);) {
                if (line.compare(0, 8, "process ") == 0)
                    m_process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, DWORD(std::stoul(line.substr(8))));
                else if (line.compare(0, 10, "temporary ") == 0)
                    m_temporaries.push_back(line.substr(10));
            }
            m_ready = m_process != nullptr;
        }
    }
    // GetTempFileNameA with 0 created the report as an empty file, so it is deleted whether or not
    // the writer ran.
    DeleteFileA(report);
    CloseHandle(ready);
}

HeldWriter::~HeldWriter()
{
    Kill();
}

void HeldWriter::Kill()
{
    // A second call does nothing, so the destructor may still call Kill after a test has.
    if (!m_process)
        return;
    TerminateProcess(m_process, 9);
    // Waiting lets the process actually end, not just be told to, before the handle is closed.
    WaitForSingleObject(m_process, 3 * kPatience);
    CloseHandle(m_process);
    m_process = nullptr;
}

}  // namespace vt_test
