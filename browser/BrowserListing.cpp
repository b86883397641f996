/*
 * Decides what the browser lists and in what order. Extension tests pick out image and raw files,
 * SortPaths orders names without regard to case, and ResolveParentPath turns a trailing "\.." into
 * the parent folder. ListFolderEntries removes leftover side files first, then appends matches
 * from one find pass to both arrays and sorts each array whole, including anything it already
 * held. ListDrives tests each drive letter with GetDriveTypeA.
 */
#include "browser/BrowserListing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "imaging/Leftovers.h"
#include "imaging/RasterImage.h"
#include "rules/PathText.h"

namespace {

// Compares the last strlen(ending) characters exactly, so callers lower-case the string first; a
// string shorter than ending never matches.
bool EndsWith(const CString& s, const char* ending)
{
    int n = int(std::strlen(ending));
    return s.GetLength() >= n && s.Right(n) == ending;
}

}  // namespace

BOOL IsRawExtension(LPCSTR path)
{
    if (!path)
        return FALSE;
    // The last dot anywhere in the path is used, so for "C:\a.b\photo" the tested text is
    // "b\photo", which matches no extension; a path with no dot gives an empty extension.
    const char* dot = std::strrchr(path, '.');
    CString ext = Lower(dot ? dot + 1 : "");
    for (const char* raw : RawExtensions)
        if (ext == raw && ext != "hdr")
            return TRUE;
    return FALSE;
}

BOOL IsAcceptedImageFile(LPCSTR path)
{
    CString lower = Lower(path);
    for (const char* ending : {".jpg", ".png", ".bmp", ".psd", ".tif"})
        if (EndsWith(lower, ending))
            return TRUE;
    // The path is passed as given, because IsRawExtension lower-cases the extension itself.
    return IsRawExtension(path);
}

void SortPaths(CStringArray& paths)
{
    // Each lower-cased key is built once per path rather than once per comparison.
    std::vector<std::pair<std::string, CString>> keyed;
    keyed.reserve(size_t(paths.GetSize()));
    for (int i = 0; i < paths.GetSize(); ++i)
        keyed.emplace_back(Lower(paths[i]).str(), paths[i]);
    // Byte order of the lower-cased copies, stable like the pairwise passes
    // that swap only a strictly greater first element.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // keyed holds exactly one pair per path, in sorted order, and its original strings are written
    // back in place.
    for (int i = 0; i < paths.GetSize(); ++i)
        paths[i] = keyed[size_t(i)].second;
}

CString ResolveParentPath(const CString& path)
{
    // Needs more than the two characters of ".." and the full "\.." ending. For example
    // "D:\a\b\.." drops three characters to "D:\a\b" and cuts at its last backslash to give
    // "D:\a"; "x\.." has no backslash left and gives an empty string.
    if (path.GetLength() <= 2 || !EndsWith(path, "\\.."))
        return path;
    CString folder = path.Left(path.GetLength() - 3);
    int cut = folder.ReverseFind('\\');
    return cut < 0 ? CString() : folder.Left(cut);
}

void ListFolderEntries(const CString& folder, const CString& search, CStringArray& folders, CStringArray& files)
{
    RemoveLeftoverImageSideFiles(folder);
    WIN32_FIND_DATAA entry;
    // folder already ends with a backslash, so the pattern is folder followed by "*.*"; when the
    // find fails, both arrays are still sorted below.
    HANDLE find = FindFirstFileA(folder + "*.*", &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const CString name = entry.cFileName;
            if (name.IsEmpty() || name == "." || name == "..")
                continue;
            // search is compared as given against the lower-cased name, so only a lower-case
            // search text can match.
            const bool matches = search.IsEmpty() || Lower(name).Find(search) >= 0;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A folder whose name starts with a dot is left out even when it matches the
                // search.
                if (name[0] != '.' && matches)
                    folders.Add(folder + name);
            } else if (matches && IsAcceptedImageFile(folder + name)) {
                files.Add(folder + name);
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    SortPaths(folders);
    SortPaths(files);
}

void ListDrives(char first, char last, CStringArray& roots)
{
    // Each root has the "X:\" form that GetDriveTypeA takes; CD-ROM, RAM-disk, unknown and missing
    // drives are not added.
    for (char letter = first; letter <= last; ++letter) {
        CString root;
        root.Format("%c:\\", letter);
        UINT type = GetDriveTypeA(root);
        if (type == DRIVE_REMOVABLE || type == DRIVE_FIXED || type == DRIVE_REMOTE)
            roots.Add(root);
    }
}
