#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "imagekit.h"
#include "kit_internal.h"
#include "size_math.h"

namespace imagekit {

namespace {

// Files larger than this are not image files the kit reads.
const LONGLONG kMaxFileBytes = LONGLONG(1) << 31;

struct HandleCloser {
    HANDLE handle;
    ~HandleCloser()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

// Opens path for reading. The ANSI call stops at MAX_PATH characters, so
// the path goes to the wide call; a longer one is made a full path and
// given the prefix that lifts the limit.
HANDLE OpenForReading(const char* path)
{
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0)
        return INVALID_HANDLE_VALUE;
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length);
    if (length > MAX_PATH) {
        const WCHAR prefix[] = {'\\', '\\', '?', '\\'};
        const DWORD needed = GetFullPathNameW(wide.data(), 0, nullptr, nullptr);
        std::vector<WCHAR> full(4 + size_t(needed));
        const DWORD got = needed ? GetFullPathNameW(wide.data(), needed, full.data() + 4, nullptr) : 0;
        // Only a path on a drive takes the prefix as it stands.
        if (got == 0 || got >= needed || full[5] != ':')
            return INVALID_HANDLE_VALUE;
        std::copy(prefix, prefix + 4, full.begin());
        wide.swap(full);
    }
    return CreateFileW(wide.data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

const char kSideSuffix[] = ".part";

// The name of a side file that a Destination makes for target: the target's
// name, ".", the writer's process id, "-", a number, ".part".
std::string SideFileName(const std::string& target, unsigned long process, unsigned number)
{
    return target + "." + std::to_string(process) + "-" + std::to_string(number) + kSideSuffix;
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
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string::npos && digits(middle.substr(0, dash)) && digits(middle.substr(dash + 1));
}

// Removes the side files that writers of target left behind when their
// process ended before the commit or the clean-up. A side file still being
// written is open without sharing: it cannot be deleted and stays.
void RemoveStaleSideFiles(const std::string& target)
{
    const std::size_t slash = target.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string targetName = target.substr(folder.size());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((target + ".*" + kSideSuffix).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsSideFileName(found.cFileName, targetName))
            DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

std::unique_ptr<Source> Source::Open(const char* path)
{
    if (!path || !*path) {
        SetKitError(KitBadArgument);
        return nullptr;
    }
    HandleCloser file{OpenForReading(path)};
    LARGE_INTEGER size;
    if (file.handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(file.handle, &size) || size.QuadPart > kMaxFileBytes) {
        SetKitError(file.handle == INVALID_HANDLE_VALUE ? KitOpenFailed : KitTooLarge);
        return nullptr;
    }
    std::unique_ptr<Source> source(new Source);
    try {
        source->m_bytes.resize(std::size_t(size.QuadPart));
    } catch (const std::bad_alloc&) {
        SetKitError(KitOutOfMemory);
        return nullptr;
    }
    std::size_t done = 0;
    while (done < source->m_bytes.size()) {
        DWORD chunk = DWORD(std::min<std::size_t>(source->m_bytes.size() - done, 1u << 24)), got = 0;
        if (!ReadFile(file.handle, source->m_bytes.data() + done, chunk, &got, nullptr) || got == 0) {
            SetKitError(KitOpenFailed);
            return nullptr;
        }
        done += got;
    }
    SetKitError(KitOk);
    return source;
}

std::unique_ptr<Destination> Destination::Create(const char* path)
{
    if (!path || !*path) {
        SetKitError(KitBadArgument);
        return nullptr;
    }
    static std::atomic<unsigned> counter{0};
    std::unique_ptr<Destination> d(new Destination);
    d->m_target = path;
    RemoveStaleSideFiles(d->m_target);
    // The side file lives in the target's folder, so that replacing the
    // target is a rename within one file system.
    for (int attempt = 0; attempt < 16 && d->m_file == INVALID_HANDLE_VALUE; ++attempt) {
        d->m_side = SideFileName(d->m_target, GetCurrentProcessId(), counter++);
        d->m_file = CreateFileA(d->m_side.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (d->m_file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (d->m_file == INVALID_HANDLE_VALUE) {
        SetKitError(KitCreateFailed);
        return nullptr;
    }
    SetKitError(KitOk);
    return d;
}

Destination::~Destination()
{
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        DeleteFileA(m_side.c_str());
    }
}

bool Destination::Write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (!m_failed && done < bytes.size()) {
        DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 24)), put = 0;
        if (!WriteFile(m_file, bytes.data() + done, chunk, &put, nullptr) || put == 0)
            m_failed = true;
        done += put;
    }
    return SetKitError(m_failed ? KitWriteFailed : KitOk);
}

bool Destination::Commit()
{
    if (m_file == INVALID_HANDLE_VALUE)
        return SetKitError(KitBadArgument);
    const bool flushed = !m_failed && FlushFileBuffers(m_file);
    CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    // Windows refuses to replace a file marked read-only; Wine's rename
    // would replace it.
    const DWORD attributes = GetFileAttributesA(m_target.c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (!flushed || readOnly || !MoveFileExA(m_side.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(m_side.c_str());
        return SetKitError(KitWriteFailed);
    }
    return SetKitError(KitOk);
}

}  // namespace imagekit
