/*
 * Keeps per-user copies of shipped content folders. GetSubFolderPath builds the path under the
 * documents folder, GetContentFolder creates it and fills it from the shipped folder, and
 * SyncContentVersion tops it up when the version recorded in the profile is lower. ListFiles
 * chains the version check, the folder and a sorted listing. All copying goes through
 * ListFolderFiles and CopyFolderFiles, which never replace a file already present.
 */
#include "UserContentFolder.h"

#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "platform/framework/app.h"
#include "platform/framework/file_find.h"
#include "rules/PathText.h"
#include "rules/SystemFolders.h"

namespace {

const char kSyncSection[] = "Sync";

bool Exists(const CString& path)
{
    // Any attributes count, so a directory exists here just as a file does.
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

CString Lowered(const CString& text)
{
    CString lower(text);
    lower.MakeLower();
    return lower;
}

}  // namespace

CUserContentFolder::CUserContentFolder(LPCSTR productFolder, int contentVersion)
    : m_contentVersion(contentVersion), m_productFolder(productFolder)
{
}

CUserContentFolder::~CUserContentFolder() = default;

CString CUserContentFolder::GetDocumentsFolder() const
{
    // SHFOLDER.DLL creates the folder when it is missing; shell32 is asked
    // whenever SHFOLDER gives no path at all.
    const ShellFolderSource sources[] = {
        {"SHFOLDER.DLL", CSIDL_PERSONAL | CSIDL_FLAG_CREATE},
        {"shell32.dll", CSIDL_PERSONAL},
    };
    return GetShellFolderPath(sources, 2);
}

CString CUserContentFolder::GetShippedContentFolder() const
{
    return GetProgramFolder();
}

CString CUserContentFolder::GetSubFolderPath(LPCSTR subFolder) const
{
    const CString documents = DropTrailingBackslash(GetDocumentsFolder());
    if (documents.IsEmpty())
        return CString();
    // Example: documents "C:\Docs\" and product "App" with sub-folder "Presets" give
    // "C:\Docs\App\Presets"; the trailing backslash is dropped first so that only one separator
    // joins them.
    return documents + "\\" + m_productFolder + "\\" + subFolder;
}

CString CUserContentFolder::GetContentFolder(LPCSTR subFolder, BOOL topUp)
{
    const CString path = GetSubFolderPath(subFolder);
    if (path.IsEmpty())
        return CString();
    const CString product = FolderOf(path);
    const CString source = GetShippedContentFolder() + "\\" + subFolder;
    if (!Exists(path)) {
        // CreateDirectoryA makes a single level, so the product folder must exist before the
        // sub-folder is made.
        if (!Exists(product))
            CreateDirectoryA(product, nullptr);
        CreateDirectoryA(path, nullptr);
        CopyFolderFiles(source, path);
    } else if (topUp) {
        CopyFolderFiles(source, path);
    }
    return path;
}

int CUserContentFolder::SyncContentVersion(int version, LPCSTR subFolder)
{
    CWinApp* app = AfxGetApp();
    const int recorded = int(app->GetProfileInt(kSyncSection, subFolder, 0));
    // Example: recorded 2 and version 3 tops the folder up and records 3, while recorded 3 returns
    // 0 at once, as does version 0 on a first start.
    if (recorded >= version)
        return 0;
    // Without a documents folder nothing can be copied: the version stays
    // unrecorded so that a later start tops the folder up.
    if (DropTrailingBackslash(GetDocumentsFolder()).IsEmpty())
        return 0;
    app->WriteProfileInt(kSyncSection, subFolder, version);
    GetContentFolder(subFolder, TRUE);
    return 1;
}

CString CUserContentFolder::GetSyncedFolder(LPCSTR subFolder)
{
    SyncContentVersion(m_contentVersion, subFolder);
    return GetContentFolder(subFolder, FALSE);
}

CString CUserContentFolder::ListFiles(LPCSTR subFolder, LPCSTR extension, CStringArray& files)
{
    const CString path = GetSyncedFolder(subFolder);
    if (!path.IsEmpty())
        ListFolderFiles(path, extension, files, TRUE);
    return path;
}

void CUserContentFolder::ListFolderFiles(const CString& folder, LPCSTR extension, CStringArray& files,
                                         BOOL sort)
{
    CFileFind finder;
    BOOL more = finder.FindFile(DropTrailingBackslash(folder) + "\\*." + extension);
    while (more) {
        // FindNextFile returns FALSE on the last match while the finder still holds it, so the
        // loop body runs for that last file too.
        more = finder.FindNextFile();
        if (finder.GetFileName().IsEmpty() || finder.IsDots() || finder.IsDirectory())
            continue;
        files.Add(finder.GetFilePath());
    }
    if (!sort || files.GetSize() < 2)
        return;
    // The sort covers the whole array, including entries added before this call, and stable_sort
    // keeps names that differ only in case in their listed order.
    std::vector<CString> entries(files.GetData(), files.GetData() + files.GetSize());
    std::stable_sort(entries.begin(), entries.end(), [](const CString& a, const CString& b) {
        return Lowered(a).Compare(Lowered(b)) < 0;
    });
    for (int i = 0; i < files.GetSize(); ++i)
        files.SetAt(i, entries[size_t(i)]);
}

void CUserContentFolder::CopyFolderFiles(const CString& source, const CString& destination)
{
    CStringArray files;
    ListFolderFiles(source, "*", files, FALSE);
    const CString target = DropTrailingBackslash(destination);
    for (int i = 0; i < files.GetSize(); ++i)
        CopyFileA(files[i], target + "\\" + FileNameOf(files[i]), TRUE);
}
