#include "platform/files/replacing_writer.h"

#include <vector>

#include "platform/files/side_files.h"
#include "platform/files/wide_path.h"

namespace files {

namespace {

// Whether the open file still has a name: another program's clean-up may
// have removed it.
bool StillNamed(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(file, &info) && info.nNumberOfLinks > 0;
}

}  // namespace

ReplacingWriter::~ReplacingWriter()
{
    Abort();
}

DWORD ReplacingWriter::Open(const char* target)
{
    Abort();
    m_target = target;
    RemoveUnheldSideFilesOf(m_target);
    // The side file lives in the target's folder, so that replacing the
    // target is a rename within one file system. Others may rename or
    // remove it through the delete share, which this writer's own commit
    // needs; nothing else opens it.
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 16 && code == ERROR_FILE_EXISTS; ++attempt) {
        m_side = SideFilePath(m_target);
        const std::vector<WCHAR> side = WideFilePath(m_side.c_str());
        if (side.empty()) {
            code = ERROR_FILENAME_EXCED_RANGE;
            break;
        }
        HANDLE file = CreateFileW(side.data(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            code = GetLastError();
            continue;
        }
        // Another program's clean-up may take the new file before it is
        // locked: then it is somebody else's to remove, and another name
        // is tried.
        if (LockWhole(file) && StillNamed(file)) {
            m_file = file;
            return NO_ERROR;
        }
        CloseHandle(file);
    }
    m_side.clear();
    return code;
}

DWORD ReplacingWriter::Write(const void* bytes, DWORD count)
{
    DWORD written = 0;
    if (count && !WriteFile(m_file, bytes, count, &written, nullptr))
        return GetLastError();
    return written == count ? NO_ERROR : ERROR_HANDLE_DISK_FULL;
}

DWORD ReplacingWriter::Commit()
{
    if (m_file == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    DWORD code = NO_ERROR;
    // Windows refuses to replace a file marked read-only; Wine's rename
    // would replace it.
    const std::vector<WCHAR> side = WideFilePath(m_side.c_str()), target = WideFilePath(m_target.c_str());
    const DWORD attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.data());
    if (!FlushFileBuffers(m_file))
        code = GetLastError();
    else if (!StillNamed(m_file))
        code = ERROR_FILE_NOT_FOUND;
    else if (target.empty())
        code = ERROR_FILENAME_EXCED_RANGE;
    else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        code = ERROR_ACCESS_DENIED;
    // Renamed while still open and locked, so that no clean-up can take it
    // between the close and the rename.
    else if (!MoveFileExW(side.data(), target.data(), MOVEFILE_REPLACE_EXISTING))
        code = GetLastError();
    if (code != NO_ERROR) {
        Abort();
        return code;
    }
    CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_side.clear();
    return NO_ERROR;
}

void ReplacingWriter::Abort()
{
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    const std::vector<WCHAR> side = WideFilePath(m_side.c_str());
    if (!side.empty())
        DeleteFileW(side.data());
    m_side.clear();
}

}  // namespace files
