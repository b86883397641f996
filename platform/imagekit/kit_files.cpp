/*
 * Reads whole files into memory for decoding, and sends encoded bytes through a replacing writer.
 * Source::Open widens the path, opens the file with shared read and write access, and rejects
 * files over 2 GiB. It then reads the file in chunks of at most 16 MiB, since ReadFile takes a
 * DWORD count. Destination writes in the same chunks and remembers the first failure, so Commit
 * either aborts the side file or commits it. Every step records the thread's last error.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "imagekit.h"
#include "kit_internal.h"
#include "platform/files/wide_path.h"
#include "size_math.h"

namespace imagekit {

namespace {

// Files larger than this are not image files the kit reads.
const LONGLONG kMaxFileBytes = LONGLONG(1) << 31;

// Closes the handle on every return path of Source::Open, including the failures after the file
// was opened.
struct HandleCloser {
    HANDLE handle;
    ~HandleCloser()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

// Opens path for reading, also past MAX_PATH characters.
HANDLE OpenForReading(const char* path)
{
    const std::vector<WCHAR> wide = files::WideFilePath(path);
    // An empty result means the path could not be widened; it is then treated as a file that
    // cannot be opened.
    if (wide.empty())
        return INVALID_HANDLE_VALUE;
    // FILE_SHARE_WRITE lets a file that another program holds open for writing still be read.
    return CreateFileW(wide.data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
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
    // The 2 GiB ceiling keeps the size within std::size_t even on 32-bit builds, before the resize
    // below.
    if (file.handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(file.handle, &size) || size.QuadPart > kMaxFileBytes) {
        SetKitError(file.handle == INVALID_HANDLE_VALUE ? KitOpenFailed : KitTooLarge);
        return nullptr;
    }
    std::unique_ptr<Source> source(new Source);
    try {
        // The buffer is sized up front; an allocation failure is reported as KitOutOfMemory rather
        // than escaping as an exception.
        source->m_bytes.resize(std::size_t(size.QuadPart));
    } catch (const std::bad_alloc&) {
        SetKitError(KitOutOfMemory);
        return nullptr;
    }
    std::size_t done = 0;
    while (done < source->m_bytes.size()) {
        // 1u << 24 is 16 MiB, so each count fits a DWORD. A read returning 0 bytes before the
        // expected size, as when the file shrank, fails instead of looping forever.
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
    std::unique_ptr<Destination> d(new Destination);
    // The side file exists from here until Commit or Abort deals with it.
    if (d->m_file.Open(path) != NO_ERROR) {
        SetKitError(KitCreateFailed);
        return nullptr;
    }
    SetKitError(KitOk);
    return d;
}

bool Destination::Write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    // After one chunk fails, m_failed stops this call and every later Write. done advances by the
    // whole chunk even on failure, which only ends the loop.
    while (!m_failed && done < bytes.size()) {
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        m_failed = m_file.Write(bytes.data() + done, chunk) != NO_ERROR;
        done += chunk;
    }
    // m_failed is never reset, so every Write after a failure also returns false.
    return SetKitError(m_failed ? KitWriteFailed : KitOk);
}

bool Destination::Commit()
{
    if (!m_file.IsOpen())
        return SetKitError(KitBadArgument);
    if (m_failed) {
        // Abort removes the side file and leaves any existing target as it was.
        m_file.Abort();
        return SetKitError(KitWriteFailed);
    }
    return SetKitError(m_file.Commit() == NO_ERROR ? KitOk : KitWriteFailed);
}

}  // namespace imagekit
