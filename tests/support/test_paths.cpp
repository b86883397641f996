/*
 * Converts between Windows and Linux names through Wine's path calls, changing UTF-16 to UTF-8 on
 * the way. It builds the program folder's paths and the photo paths on top of these conversions.
 * ScratchDir creates a uniquely named folder under the Windows temporary folder and keeps both of
 * its names. It removes the folder on the Linux side when it goes, retrying while writers still
 * hold it.
 */
#include "test_paths.h"

// GoogleTest before the Windows headers, whose min and max macros break it.
#include "gtest_wine.h"

#include <windows.h>

#include <stdexcept>

#include "dispatch_until.h"
#include "linux_files.h"

namespace vt_test {

namespace {

std::wstring Widen(const std::string& utf8)
{
    // With length -1 the count includes the terminating null, so the string is sized one less. n
    // of 0 (failure) or 1 (empty input) gives an empty string.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &w[0], n);
    return w;
}

std::string Narrow(const WCHAR* wide)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, &s[0], n, nullptr, nullptr);
    return s;
}

}  // namespace

std::string WindowsPath(const std::string& unixPath)
{
    WCHAR* dos = wine_get_dos_file_name(unixPath.c_str());
    // Wine returns null for a path it cannot map; throwing stops the test rather than let it carry
    // on with an empty name.
    if (!dos)
        throw std::runtime_error("no Windows name for " + unixPath);
    std::string result = Narrow(dos);
    // The name Wine returns is freed from the process heap after it has been copied.
    HeapFree(GetProcessHeap(), 0, dos);
    return result;
}

std::string UnixPath(const std::string& windowsPath)
{
    std::wstring wide = Widen(windowsPath);
    char* unixName = wine_get_unix_file_name(reinterpret_cast<const WCHAR*>(wide.c_str()));
    if (!unixName)
        throw std::runtime_error("no Linux name for " + windowsPath);
    std::string result = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

std::string ProgramFile(const std::string& name)
{
    return WindowsPath(VELTRANE_PROGRAM_DIR "/" + name);
}

std::string MatePhoto(const std::string& relative)
{
    return WindowsPath("/usr/share/backgrounds/mate/" + relative);
}

std::vector<std::string> NamesLike(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileA already holds the first match, so each pass adds the current entry before
    // asking for the next.
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

ScratchDir::ScratchDir()
{
    char temp[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, temp);
    if (n == 0 || n >= MAX_PATH)
        throw std::runtime_error("no temporary folder");
    // The process ID and the tick count make clashes between runs unlikely. On a clash the attempt
    // number rises until a name is free; any other error stops the search.
    for (unsigned attempt = 0;; ++attempt) {
        std::string candidate = std::string(temp) + "vt_test_" +
            std::to_string(GetCurrentProcessId()) + "_" + std::to_string(GetTickCount()) + "_" +
            std::to_string(attempt);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            m_windows = candidate;
            break;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot create " + candidate);
    }
    // The Linux name is kept so that the destructor can remove the tree through std::filesystem.
    m_unix = vt_test::UnixPath(m_windows);
}

ScratchDir::~ScratchDir()
{
    // A thread of the code under test may still be writing into the folder
    // (then a removal finds it not empty): tried again for a while, and a
    // folder that stays is a failure, not a leftover found later.
    const DWORD start = GetTickCount();
    while (!LinuxRemoveTree(m_unix)) {
        // The unsigned subtraction of tick counts stays right across a wrap of GetTickCount.
        if (GetTickCount() - start >= kPatience) {
            ADD_FAILURE() << "the scratch folder " << m_unix << " cannot be removed";
            return;
        }
        Sleep(10);
    }
}

std::string ScratchDir::UnixPath(const std::string& name) const
{
    // An empty name gives the folder itself, so UnixPath() and UnixPath("") match.
    return name.empty() ? m_unix : m_unix + "/" + name;
}

}  // namespace vt_test
