/*
 * Connects the favourites byte form to the disk. It builds the file's path, removes side files
 * left by saves that did not finish, feeds at most kFavouritesReadLimit bytes to ParseFavourites,
 * and writes EncodeFavourites' bytes through CReplacingFile.
 */
#include "browser/FavouritesStore.h"

#include <algorithm>

#include "browser/FavouritesFile.h"
#include "platform/files/side_files.h"
#include "platform/framework/replacing_file.h"

namespace {

const char kFavouritesFile[] = "browseravg.fav";

}  // namespace

CString FavouritesFilePath(const CString& folder)
{
    if (folder.IsEmpty())
        return CString();
    CString path = folder;
    // No backslash is added to a folder that already ends in one, so "C:\Data\" and "C:\Data" give
    // the same path.
    if (path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path + kFavouritesFile;
}

void RemoveLeftoverFavouritesFiles(const CString& folder)
{
    const CString path = FavouritesFilePath(folder);
    if (!path.IsEmpty())
        files::RemoveUnheldSideFilesOf(static_cast<LPCSTR>(path));
}

BOOL ReadFavouritesFile(const CString& path, CStringArray& favourites)
{
    favourites.RemoveAll();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size = {};
    std::vector<std::uint8_t> bytes;
    // A failed size query or a negative size reads nothing and fails.
    BOOL ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0;
    if (ok) {
        // Reading stops at kFavouritesReadLimit, so a large file costs no more memory than the
        // entries that can be kept.
        bytes.resize(size_t(std::min<LONGLONG>(size.QuadPart, LONGLONG(kFavouritesReadLimit))));
        DWORD read = 0;
        // An empty file needs no read, then fails in ParseFavourites, which needs the 4-byte
        // count.
        ok = bytes.empty() ||
             (ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) && read == bytes.size());
    }
    // The handle is closed before parsing, on every path through the function.
    CloseHandle(file);
    std::vector<std::string> list;
    if (!ok || !ParseFavourites(bytes.data(), bytes.size(), list))
        return FALSE;
    for (const std::string& s : list)
        favourites.Add(s.c_str());
    return TRUE;
}

BOOL WriteFavouritesFile(const CString& path, const CStringArray& favourites)
{
    std::vector<std::string> list;
    for (int i = 0; i < favourites.GetSize(); ++i)
        list.emplace_back(static_cast<LPCSTR>(favourites[i]), size_t(favourites[i].GetLength()));
    const std::vector<std::uint8_t> bytes = EncodeFavourites(list);
    CReplacingFile file;
    if (!file.Open(path))
        return FALSE;
    try {
        file.Write(bytes.data(), UINT(bytes.size()));
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}
