#include "platform/framework/replacing_file.h"

#include <ntsecapi.h>

#include <string>
#include <vector>

#include "platform/framework/wide_path.h"

namespace {

const char kSideSuffix[] = ".part";

// The name of a side file for target: the target's name, ".", the writer's
// process id, "-", a number, ".part". Process ids repeat between Wine
// prefixes, so the number is random.
CString SideFileName(const CString& target)
{
    unsigned number = 0;
    if (!RtlGenRandom(&number, sizeof number))
        number = unsigned(GetTickCount64() * 2654435761u);
    CString name;
    name.Format("%s.%u-%u%s", static_cast<LPCSTR>(target), unsigned(GetCurrentProcessId()), number, kSideSuffix);
    return name;
}

// Whether name (a file name without folder) is one that SideFileName makes
// for a target named targetName.
bool IsSideFileName(const std::string& name, const std::string& targetName)
{
    const std::size_t suffix = sizeof kSideSuffix - 1;
    if (name.size() < targetName.size() + 4 + suffix ||
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), int(targetName.size()), targetName.c_str(),
                       int(targetName.size())) != CSTR_EQUAL ||
        name[targetName.size()] != '.' || name.compare(name.size() - suffix, suffix, kSideSuffix) != 0)
        return false;
    const std::string middle = name.substr(targetName.size() + 1, name.size() - suffix - targetName.size() - 1);
    const std::size_t dash = middle.find('-');
    auto digits = [](const std::string& text) {
        for (char c : text)
            if (c < '0' || c > '9')
                return false;
        return !text.empty();
    };
    return dash != std::string::npos && digits(middle.substr(0, dash)) && digits(middle.substr(dash + 1));
}

// Takes the lock a writer holds on its side file for as long as it writes:
// the whole of it, exclusively. Wine keeps such locks as the system's own
// file locks, so a program in another prefix sees them too.
bool LockWhole(HANDLE file)
{
    OVERLAPPED at = {};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at);
}

// Whether the open file still has a name: another program's clean-up may
// have removed it.
bool StillNamed(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(file, &info) && info.nNumberOfLinks > 0;
}

// Removes the side files of target that no writer holds. One open without
// sharing by a writer of this Wine does not open; one locked by a writer in
// another prefix does not lock. The file is removed under this lock: a
// writer that created it a moment before cannot lock it and picks another
// name, and one that locks it as the lock goes finds it without a name,
// then or at its commit, and fails instead of losing its bytes.
void RemoveStaleSideFiles(const CString& target)
{
    const int backslash = target.ReverseFind('\\'), slash = target.ReverseFind('/');
    const int end = backslash > slash ? backslash : slash;
    const CString folder = target.Left(end + 1);
    const std::string targetName = static_cast<LPCSTR>(target.Mid(end + 1));
    const std::vector<WCHAR> pattern = WideFilePath(target + ".*" + kSideSuffix);
    if (pattern.empty())
        return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.data(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        char name[MAX_PATH * 4];
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !WideCharToMultiByte(CP_ACP, 0, found.cFileName, -1, name, sizeof name, nullptr, nullptr) ||
            !IsSideFileName(name, targetName))
            continue;
        const std::vector<WCHAR> path = WideFilePath(folder + name);
        HANDLE file = path.empty() ? INVALID_HANDLE_VALUE
                                   : CreateFileW(path.data(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        if (LockWhole(file))
            DeleteFileW(path.data());
        CloseHandle(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

CReplacingFile::~CReplacingFile()
{
    Abort();
}

BOOL CReplacingFile::Open(LPCSTR target, UINT, CFileException* error)
{
    Abort();
    m_strFileName = target;
    RemoveStaleSideFiles(m_strFileName);
    // The side file lives in the target's folder, so that replacing the
    // target is a rename within one file system. Others may rename or
    // remove it through the delete share, which this writer's own commit
    // needs; nothing else opens it.
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 16 && code == ERROR_FILE_EXISTS; ++attempt) {
        m_side = SideFileName(m_strFileName);
        const std::vector<WCHAR> side = WideFilePath(m_side);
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
            m_hFile = file;
            return TRUE;
        }
        CloseHandle(file);
    }
    m_side.Empty();
    if (error) {
        error->m_cause = CFileException::OsErrorToException(LONG(code));
        error->m_lOsError = LONG(code);
        error->m_strFileName = target;
    }
    return FALSE;
}

void CReplacingFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return;
    DWORD code = NO_ERROR;
    // Windows refuses to replace a file marked read-only; Wine's rename
    // would replace it.
    const std::vector<WCHAR> side = WideFilePath(m_side), target = WideFilePath(m_strFileName);
    const DWORD attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.data());
    if (!FlushFileBuffers(m_hFile))
        code = GetLastError();
    else if (!StillNamed(m_hFile))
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
        AfxThrowFileException(CFileException::OsErrorToException(LONG(code)), LONG(code), m_strFileName);
    }
    CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_side.Empty();
}

void CReplacingFile::Abort()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    const std::vector<WCHAR> side = WideFilePath(m_side);
    if (!side.empty())
        DeleteFileW(side.data());
    m_side.Empty();
}
