#include "rules/StartFolder.h"

#include <windows.h>

#include "platform/framework/app.h"

namespace {

// A drive root ("C:\") or a server share ("\\server\..."): the only starts
// that do not depend on the process's current folder or drive.
bool IsFullPath(const CString& path)
{
    if (path.GetLength() >= 3 && path[1] == ':' && path[2] == '\\')
        return (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    return path.GetLength() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
}

}  // namespace

CString UsableStartFolder(LPCSTR stored)
{
    CString folder(stored);
    if (!IsFullPath(folder))
        return CString();
    if (folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    if (folder.GetLength() > MAX_PATH - 1)
        return CString();
    // With its trailing backslash the last name is a folder's, never a
    // device's, for the check here as for the dialog later.
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return CString();
    return folder;
}

CString RememberedStartFolder(LPCSTR section, LPCSTR entry)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return CString();
    const CString stored = app->GetProfileString(section, entry, "");
    const CString folder = UsableStartFolder(stored);
    if (folder.IsEmpty() && !stored.IsEmpty())
        app->WriteProfileString(section, entry, "");
    return folder;
}
