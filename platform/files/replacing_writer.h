// files::ReplacingWriter: a file that replaces its target only once it is
// complete. Its bytes go to a new side file in the target's folder
// (side_files.h), created so that no other writer holds the same name;
// Commit moves it over the target, Abort (and the destructor) removes it.
// Whatever goes wrong first (a full disk, a failed write, the process
// killed), the target stays as it was. A target marked read-only is never
// replaced (Commit fails). Paths past MAX_PATH are written as they are read
// (WideFilePath).
//
// While it is written the side file is kept from every other writer, also
// from a program in another Wine prefix, which shares no open files with
// this one: it is open without sharing and locked. Opening first removes
// the side files of the same target that no writer holds any more, left by
// a process that ended before it committed or aborted.
#pragma once

#include <string>

#include <windows.h>

namespace files {

class ReplacingWriter {
public:
    ReplacingWriter() = default;
    ~ReplacingWriter();
    ReplacingWriter(const ReplacingWriter&) = delete;
    ReplacingWriter& operator=(const ReplacingWriter&) = delete;

    // Opens a new side file for target: NO_ERROR, or the system's error code
    // when none can be created.
    DWORD Open(const char* target);
    // Appends count bytes: NO_ERROR, or the system's error code
    // (ERROR_HANDLE_DISK_FULL when fewer were written).
    DWORD Write(const void* bytes, DWORD count);
    // Moves the complete file over the target: NO_ERROR, or the system's
    // error code once the side file is removed.
    DWORD Commit();
    // Removes the side file; the target stays as it was.
    void Abort();

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // The side file's handle while it is open.
    HANDLE Handle() const { return m_file; }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::string m_target;
    std::string m_side;
};

}  // namespace files
