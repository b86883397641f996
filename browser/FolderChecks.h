// Folder checks shared by the folder picker and the batch: whether a typed
// path is a valid folder path, creating the folders it names, and asking the
// user before creating them. Messages go through the application's message
// box, whose title is the text before the first line break.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

// Results of MakeFolderPath.
enum FolderPathResult {
    FolderPathValid = 0,      // valid (and existing, unless only checked)
    FolderPathInvalid = 1,    // not a rooted path of valid folder names
    FolderPathNotCreated = 2, // cannot be created, or a drive root that does not exist
};

// The rule for one folder name: not empty, no leading or trailing tab,
// space or ".", none of  " * / : < > ? \ |  (so "." and ".." are refused).
BOOL IsValidPathComponent(const char* name);

// Checks a folder path and, unless checkOnly, creates every missing level.
// A path is rooted when it starts with a drive root ("C:\") or a backslash
// and is at least 3 characters long; a trailing backslash is invalid except
// on a drive root; paths longer than MAX_PATH - 1 characters are invalid.
int MakeFolderPath(const char* path, BOOL checkOnly);

// 0 when the folder exists or was created; -1 when the user declined to
// create it (ask TRUE asks first); otherwise the failing MakeFolderPath code
// after a warning. A file in the folder's place is not a folder: it cannot
// be created.
int ValidateFolder(const char* path, BOOL ask);

// The warning for a folder path that MakeFolderPath refused with code:
// invalid, or cannot be created.
void WarnFolder(const char* path, int code);

// An output folder of the batch: one trailing backslash dropped, a bare drive
// ("C:") given its backslash, then checked and created without asking.
// 0 = usable.
int CheckOutputFolder(CString path);
