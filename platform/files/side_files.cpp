/*
 * Names the side files a writer fills before it replaces their target, and finds and removes the
 * ones left behind. A side file's name is its target's, a dot, the writing process's id, a dash, a
 * random number and ".part"; SideFileTarget reads the target back from such a name.
 * RemoveUnheldFiles lists a folder by a pattern and removes each match it can lock whole, which a
 * side file still locked by its writer refuses. RemoveUnheldSideFilesOf narrows the listing to one
 * target's side files.
 */
#include "platform/files/side_files.h"

#include <ntsecapi.h>

#include <vector>

#include "platform/files/wide_path.h"

namespace files {

namespace {

const char kSideSuffix[] = ".part";

bool AllDigits(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    // Empty text is not all digits, so "1200-.part" is not a side file's name.
    return !text.empty();
}

// folder (with or without its closing backslash; "" for the current one)
// and name.
std::string InFolder(const std::string& folder, const std::string& name)
{
    // Both "C:\a" and "C:\a\" with "b.jpg" give "C:\a\b.jpg"; "" gives "b.jpg".
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}

bool SameName(const std::string& a, const std::string& b)
{
    // Case is ignored; names of different lengths are never the same.
    return a.size() == b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), int(a.size()), b.c_str(), int(b.size())) ==
               CSTR_EQUAL;
}

}  // namespace

std::string FolderPart(const std::string& path)
{
    const std::size_t end = path.find_last_of("\\/");
    // The closing separator is kept: "C:\a\b.jpg" gives "C:\a\", a bare name gives "".
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string SideFilePath(const std::string& target)
{
    unsigned number = 0;
    // When no random number can be had, one is mixed from the tick count.
    if (!RtlGenRandom(&number, sizeof number))
        number = unsigned(GetTickCount64() * 2654435761u);
    // For example "C:\a\b.jpg" in process 1200 with number 7 gives "C:\a\b.jpg.1200-7.part".
    return target + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(number) + kSideSuffix;
}

bool SideFileTarget(const std::string& name, std::string& target)
{
    const std::size_t suffix = sizeof kSideSuffix - 1;
    if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kSideSuffix) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - suffix);
    const std::size_t dot = stem.rfind('.');
    // A dot at the start would leave no target name.
    if (dot == std::string::npos || dot == 0)
        return false;
    const std::string middle = stem.substr(dot + 1);
    const std::size_t dash = middle.find('-');
    // Both sides of the dash must be digits: "b.jpg.1200-7.part" gives the target "b.jpg".
    if (dash == std::string::npos || !AllDigits(middle.substr(0, dash)) || !AllDigits(middle.substr(dash + 1)))
        return false;
    target = stem.substr(0, dot);
    return true;
}

bool LockWhole(HANDLE file)
{
    OVERLAPPED at = {};
    // The whole range is locked and the call does not wait: a file locked by anyone else gives
    // false.
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at);
}

bool RemoveUnlessHeld(const std::string& path)
{
    const std::vector<WCHAR> wide = WideFilePath(path.c_str());
    if (wide.empty())
        return false;
    // A writer's own open shares only deletion, so this open fails while the writer holds the file
    // in this prefix; the lock refuses it from elsewhere.
    HANDLE file = CreateFileW(wide.data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Removed while locked, so no writer can take the file between the check and the removal.
    const bool removed = LockWhole(file) && DeleteFileW(wide.data());
    CloseHandle(file);
    return removed;
}

void RemoveUnheldFiles(const std::string& folder, const char* pattern,
                       const std::function<bool(const std::string& name)>& isLeftover)
{
    const std::vector<WCHAR> search = WideFilePath(InFolder(folder, pattern).c_str());
    if (search.empty())
        return;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(search.data(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        char name[MAX_PATH * 4];
        // Folders, and names that do not convert to the ANSI code page, are skipped.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            WideCharToMultiByte(CP_ACP, 0, found.cFileName, -1, name, sizeof name, nullptr, nullptr) &&
            isLeftover(name))
            RemoveUnlessHeld(InFolder(folder, name));
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

void RemoveUnheldSideFiles(const std::string& folder, const std::function<bool(const std::string& target)>& ofTarget)
{
    RemoveUnheldFiles(folder, (std::string("*") + kSideSuffix).c_str(), [&](const std::string& name) {
        std::string target;
        return SideFileTarget(name, target) && ofTarget(target);
    });
}

void RemoveUnheldSideFilesOf(const std::string& target)
{
    // Only the target's own side files are listed.
    const std::string folder = FolderPart(target), targetName = target.substr(folder.size());
    // The pattern "b.jpg.*.part" only narrows the listing; each name is still checked in full.
    RemoveUnheldFiles(folder, (targetName + ".*" + kSideSuffix).c_str(), [&](const std::string& name) {
        std::string of;
        return SideFileTarget(name, of) && SameName(of, targetName);
    });
}

}  // namespace files
