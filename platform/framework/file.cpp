/*
 * Wraps a Win32 file handle. Open turns the framework's mode bits into CreateFileA arguments. The
 * I/O methods call the matching Win32 function and turn a failure into a heap-allocated
 * CFileException carrying the mapped cause, the system code and the path. OsErrorToException maps
 * system codes to causes, and CFileException::GetErrorMessage turns a cause and a file name back
 * into a sentence. The handle is INVALID_HANDLE_VALUE while no file is open.
 */
#include "platform/framework/file.h"

namespace {

// Reads the system code at once, before any other call can overwrite it.
[[noreturn]] void ThrowLastError(const CString& path)
{
    LONG error = LONG(GetLastError());
    AfxThrowFileException(CFileException::OsErrorToException(error), error, path);
}

}  // namespace

// The local exception only collects the details; they are copied into a new heap exception,
// because the local one is gone once the throw leaves the constructor.
CFile::CFile(LPCSTR path, UINT flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    Abort();
}

BOOL CFile::Open(LPCSTR path, UINT flags, CFileException* error)
{
    // A file still open from an earlier Open is closed first, without reporting errors.
    Abort();
    // By the access bits (read, write, read-write) and the share bits
    // (compatibility and exclusive share nothing).
    static const DWORD kAccess[4] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE,
                                     GENERIC_READ | GENERIC_WRITE};
    static const DWORD kShare[8] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, 0, 0, 0};
    // Example: modeRead | shareDenyWrite (0x20) gives GENERIC_READ and share index 2, which is
    // FILE_SHARE_READ.
    DWORD access = kAccess[flags & 3];
    DWORD share = kShare[(flags & 0x70) >> 4];
    DWORD creation = OPEN_EXISTING;
    // modeCreate alone replaces an existing file with an empty one; with modeNoTruncate an
    // existing file is kept as it is.
    if (flags & modeCreate)
        creation = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, !(flags & modeNoInherit)};
    HANDLE h = CreateFileA(path, access, share, &security, creation, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // On failure the object stays closed, and error, when given, receives the same cause, code
        // and path that a throw would carry.
        if (error) {
            LONG code = LONG(GetLastError());
            error->m_cause = CFileException::OsErrorToException(code);
            error->m_lOsError = code;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    m_hFile = h;
    m_strFileName = path;
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return;
    BOOL ok = CloseHandle(m_hFile);
    // The handle is marked closed before throwing, so the destructor's Abort does not close it a
    // second time.
    m_hFile = INVALID_HANDLE_VALUE;
    if (!ok)
        ThrowLastError(m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    DWORD got = 0;
    // A zero count skips the system call and returns 0.
    if (count && !ReadFile(m_hFile, buffer, count, &got, nullptr))
        ThrowLastError(m_strFileName);
    return got;
}

void CFile::Write(const void* buffer, UINT count)
{
    DWORD written = 0;
    if (count && !WriteFile(m_hFile, buffer, count, &written, nullptr))
        ThrowLastError(m_strFileName);
    // A write that reports success but stores fewer bytes is treated as a full disk, with no
    // system code (-1).
    if (written != count)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    // from is passed through as the move method: begin, current and end are 0, 1 and 2, the same
    // values as FILE_BEGIN, FILE_CURRENT and FILE_END.
    if (!SetFilePointerEx(m_hFile, distance, &position, from))
        ThrowLastError(m_strFileName);
    return ULONGLONG(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero = {}, position = {};
    if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT))
        ThrowLastError(m_strFileName);
    return ULONGLONG(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowLastError(m_strFileName);
    return ULONGLONG(size.QuadPart);
}

void CFile::SetLength(ULONGLONG length)
{
    // The file pointer is left at the new end.
    Seek(LONGLONG(length), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError(m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        ThrowLastError(m_strFileName);
}

CString CFile::GetFileName() const
{
    // ReverseFind gives -1 when there is no backslash, so the whole stored path is returned.
    return m_strFileName.Mid(m_strFileName.ReverseFind('\\') + 1);
}

BOOL CFile::GetStatus(CFileStatus& status) const
{
    // Reading the attributes by name needs no access to the open file.
    return m_hFile != INVALID_HANDLE_VALUE && GetStatus(m_strFileName, status);
}

BOOL CFile::GetStatus(LPCSTR path, CFileStatus& status)
{
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &info))
        return FALSE;
    status.m_ctime = info.ftCreationTime;
    status.m_mtime = info.ftLastWriteTime;
    status.m_atime = info.ftLastAccessTime;
    status.m_size = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.m_attribute = BYTE(info.dwFileAttributes);
    // When GetFullPathNameA returns 0, the path as given is stored instead.
    if (!GetFullPathNameA(path, MAX_PATH, status.m_szFullName, nullptr))
        lstrcpynA(status.m_szFullName, path, MAX_PATH);
    return TRUE;
}

int CFileException::OsErrorToException(LONG osError)
{
    // Codes without a case of their own, including any unknown code, become genericException.
    switch (osError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return genericException;
    }
}

BOOL CFileException::GetErrorMessage(LPSTR buffer, UINT maxLength, PUINT helpContext)
{
    if (helpContext)
        *helpContext = 0;
    static const char* const reasons[] = {
        "No error occurred.",
        "An unspecified error occurred while accessing",
        "could not be found.",
        "contains an invalid path.",
        "could not be opened because there are too many open files.",
        "Access to",
        "An unsupported or invalid file handle was used with",
        "could not be removed because it is the current directory.",
        "could not be created because the directory is full.",
        "Seek failed on",
        "A hardware I/O error was reported while accessing",
        "A sharing violation occurred while accessing",
        "A locking violation occurred while accessing",
        "Disk full while accessing",
        "An attempt was made to access",
    };
    // A cause outside the enum's range is reported as genericException.
    int cause = m_cause >= 0 && m_cause <= endOfFile ? m_cause : genericException;
    CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    CString text;
    switch (cause) {
    case fileNotFound:
    case badPath:
    case tooManyOpenFiles:
    case removeCurrentDir:
    case directoryFull:
        // These reasons follow the name: fileNotFound with "a.txt" gives "a.txt could not be
        // found."
        text.Format("%s %s", static_cast<LPCSTR>(name), reasons[cause]);
        break;
    case accessDenied:
        text.Format("Access to %s was denied.", static_cast<LPCSTR>(name));
        break;
    case endOfFile:
        text.Format("An attempt was made to access %s past its end.", static_cast<LPCSTR>(name));
        break;
    case none:
        text = reasons[none];
        break;
    // The remaining causes put the reason first and end with the name and a period, e.g. diskFull
    // gives "Disk full while accessing a.txt."
    default:
        text.Format("%s %s.", reasons[cause], static_cast<LPCSTR>(name));
        break;
    }
    return AfxCopyErrorMessage(text, buffer, maxLength);
}

void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName)
{
    throw new CFileException(cause, osError, fileName);
}
