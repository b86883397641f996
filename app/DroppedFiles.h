// Files dropped on the program's windows: which of them can be opened, read
// from the shell's drop handle at their full length.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"

// Whether the last four characters of path, lower-cased, are ".jpg",
// ".png", ".bmp", ".tif", ".tga" or ".pcx" (".jpeg", ".tiff" and camera raw
// files are not opened by a drop).
BOOL IsDroppableImage(const CString& path);

// Appends the droppable paths of drop in the shell's order, then releases
// the drop (DragFinish).
void CollectDroppedImages(HDROP drop, CStringArray& paths);
