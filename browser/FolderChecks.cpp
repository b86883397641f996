/*
 * Checks and creates rooted folder paths, with the warnings and the creation question the user
 * sees. MakeFolderPath walks the path one backslash-separated name at a time, checking each name
 * and, unless only checking, creating each prefix in turn. ValidateFolder first runs it as a
 * check, then looks at what stands on disk and runs it again to create. CheckOutputFolder
 * normalises the trailing backslash before handing the path to ValidateFolder without a question.
 */
#include "browser/FolderChecks.h"

#include <cstring>

#include "platform/framework/message_box.h"

namespace {

enum class PathKind { Missing, Folder, Other };

PathKind Kind(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Other;
}

bool IsDriveRoot(const char* path)
{
    char c = path[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':' && path[2] == '\\';
}

}  // namespace

void WarnFolder(const char* path, int code)
{
    CString text;
    if (code == FolderPathInvalid)
        text.Format("The folder:\n\n%s\n\nis invalid. Please reenter.", path);
    else
        text.Format("The folder:\n\n%s\n\ncan not be created. Please double check.", path);
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

BOOL IsValidPathComponent(const char* name)
{
    if (!name || !*name)
        return FALSE;
    auto edge = [](char c) { return c == '\t' || c == ' ' || c == '.'; };
    // name is not empty here, so strlen(name) - 1 is a valid index.
    if (edge(name[0]) || edge(name[std::strlen(name) - 1]))
        return FALSE;
    return std::strpbrk(name, "\"*/:<>?\\|") == nullptr;
}

int MakeFolderPath(const char* path, BOOL checkOnly)
{
    if (!path)
        return FolderPathInvalid;
    const size_t length = std::strlen(path);
    // A relative path ("photos\2024") is never taken for a rooted one, and a
    // path the system cannot hold is refused rather than cut.
    if (length < 3 || length > MAX_PATH - 1 || !(IsDriveRoot(path) || path[0] == '\\'))
        return FolderPathInvalid;
    // A bare root has no name to walk: a check accepts it, but otherwise it must already exist,
    // since it cannot be created.
    if (length == 3) {
        if (checkOnly)
            return FolderPathValid;
        return Kind(path) == PathKind::Folder ? FolderPathValid : FolderPathNotCreated;
    }
    // The first three characters are the root; the walk starts after them.
    size_t start = 3;
    for (;;) {
        const char* end = std::strchr(path + start, '\\');
        // With no further backslash the last name runs to the end of the string.
        size_t stop = end ? size_t(end - path) : length;
        CString component(path + start, int(stop - start));
        if (!IsValidPathComponent(component))
            return FolderPathInvalid;
        if (!checkOnly) {
            CString folder(path, int(stop));
            // The call's result is not relied on, as an existing folder also fails
            // CreateDirectoryA; what counts is whether a folder stands there afterwards.
            CreateDirectoryA(folder, nullptr);
            if (Kind(folder) != PathKind::Folder)
                return FolderPathNotCreated;
        }
        if (stop == length)
            return FolderPathValid;
        // Example: "C:\a\" stops at index 4 after "a", and 4 + 1 equals the length 5.
        if (stop + 1 == length)
            return FolderPathInvalid;  // a trailing backslash
        start = stop + 1;
    }
}

int ValidateFolder(const char* path, BOOL ask)
{
    int code = MakeFolderPath(path, TRUE);
    if (code == FolderPathValid) {
        // The check passed, so path is not null here.
        switch (Kind(path)) {
        case PathKind::Folder:
            return 0;
        case PathKind::Other:
            // A file stands in the folder's place.
            code = FolderPathNotCreated;
            break;
        case PathKind::Missing:
            if (ask) {
                CString question;
                question.Format("The folder:\n\n%s\n\ndoes not exist. Do you want the folder to be created?", path);
                if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return -1;
            }
            code = MakeFolderPath(path, FALSE);
            if (code == FolderPathValid)
                return 0;
            break;
        }
    }
    // A null path is shown as an empty one.
    WarnFolder(path ? path : "", code);
    return code;
}

int CheckOutputFolder(CString path)
{
    // Example: "D:\out\" becomes "D:\out"; "D:\" becomes "D:" and gets its backslash back below,
    // as does a bare "D:".
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        path = path.Left(path.GetLength() - 1);
    if (path.GetLength() < 3)
        path += '\\';
    return ValidateFolder(path, FALSE);
}
