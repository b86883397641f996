/*
 * Turns an ANSI path into the UTF-16 form the wide file calls take. A short path is kept as
 * converted, and a long one becomes a full path behind the extended-length prefix.
 */
#include "platform/files/wide_path.h"

namespace files {

std::vector<WCHAR> WideFilePath(LPCSTR path)
{
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length);
    // length counts the terminating zero, so a path of up to MAX_PATH - 1 characters stays as it
    // is.
    if (length <= MAX_PATH)
        return wide;
    const WCHAR prefix[] = {'\\', '\\', '?', '\\'};
    const DWORD needed = GetFullPathNameW(wide.data(), 0, nullptr, nullptr);
    // Four slots are left at the front for the prefix, and the full path is written after them.
    std::vector<WCHAR> full(4 + size_t(needed));
    const DWORD got = needed ? GetFullPathNameW(wide.data(), needed, full.data() + 4, nullptr) : 0;
    // Only a path on a drive takes the prefix as it stands.
    if (got == 0 || got >= needed || full[5] != ':')
        return {};
    for (int i = 0; i < 4; ++i)
        full[i] = prefix[i];
    return full;
}

}  // namespace files
