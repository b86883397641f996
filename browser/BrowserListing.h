// The thumbnail browser's listing rules, apart from its window: which files
// are listed, how names sort, where "..\" leads, what a folder lists under a
// search text, and which drives the drive list shows. The batch dialog and
// the open-folder command list folders with the same rules.
#pragma once

#include <windows.h>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"

// Whether a path names a camera raw file for the browser and the film strip:
// the text after its last "." is one of the raw extensions, "hdr" excepted.
BOOL IsRawExtension(LPCSTR path);

// Whether a file belongs in a listing: ".jpg", ".png", ".bmp", ".psd",
// ".tif" in any case, and camera raw files.
BOOL IsAcceptedImageFile(LPCSTR path);

// Sorts paths by their lower-cased bytes; equal ones keep their order.
void SortPaths(CStringArray& paths);

// A path ending in "\.." becomes its folder's parent, cut before the last
// backslash ("C:\Pictures\.." gives "C:", "C:\.." gives ""); other paths are
// returned as they are. Empty means the drive list.
CString ResolveParentPath(const CString& path);

// The sub-folders (full paths, no trailing backslash, none starting with
// ".") and the accepted image files of folder (which ends with a backslash),
// each sorted. With a search text (lower case), only entries whose
// lower-cased name contains it. Names are read whole, however long. The
// side files that ended saves left in the folder go first
// (RemoveLeftoverImageSideFiles).
void ListFolderEntries(const CString& folder, const CString& search, CStringArray& folders, CStringArray& files);

// The roots ("C:\") of the removable, fixed and remote drives from first to
// last, in letter order.
void ListDrives(char first, char last, CStringArray& roots);
