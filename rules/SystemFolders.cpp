/*
 * Wraps the system's module and folder calls. LoadSystemLibrary builds a full path under
 * GetSystemDirectoryA. GetShellFolderPath uses it to load each candidate library, looks up
 * SHGetFolderPathA at run time, and frees the library before moving on. GetProgramFolder cuts the
 * path that GetModulePath reads.
 */
#include "rules/SystemFolders.h"

#include <vector>

#include "rules/ExportRules.h"
#include "rules/PathText.h"

HMODULE LoadSystemLibrary(LPCSTR name)
{
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, sizeof folder);
    // The call returns the needed size when the buffer is too small, so a length of the buffer or
    // more means the path did not fit.
    if (length == 0 || length >= sizeof folder)
        return nullptr;
    const CString path = DropTrailingBackslash(folder) + "\\" + name;
    return LoadLibraryA(path);
}

CString GetModulePath(HMODULE module)
{
    // The answer fills the buffer when the path was cut: grow and ask again.
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(module, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return CString();
        // A fitting answer's length excludes the terminating null; a length equal to the buffer
        // means the path was cut.
        if (length < buffer.size())
            return CString(buffer.data(), int(length));
        // Stops doubling at 131072 characters and gives "" rather than looping.
        if (buffer.size() >= 32768 * 4)
            return CString();
        buffer.resize(buffer.size() * 2);
    }
}

CString GetProgramFolder()
{
    return FolderOf(GetModulePath());
}

CString GetShellFolderPath(const ShellFolderSource* sources, int count)
{
    typedef HRESULT(WINAPI * GetFolderPath)(HWND, int, HANDLE, DWORD, LPSTR);
    for (int i = 0; i < count; ++i) {
        HMODULE library = LoadSystemLibrary(sources[i].library);
        if (!library)
            continue;
        CString path;
        auto call = reinterpret_cast<GetFolderPath>(GetProcAddress(library, "SHGetFolderPathA"));
        char buffer[MAX_PATH] = {};
        // An HRESULT of zero or more is success; the text is copied into path before the library
        // is freed.
        if (call && call(nullptr, sources[i].csidl, nullptr, 0, buffer) >= 0)
            path = buffer;
        FreeLibrary(library);
        if (!path.IsEmpty())
            return path;
    }
    return CString();
}
