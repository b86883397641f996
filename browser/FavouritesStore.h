// The favourites file on disk: the one place that reads and writes it, in
// the byte form of FavouritesFile.h.
#pragma once

#include <windows.h>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"

// The favourites file "browseravg.fav" in folder (the program's: the common
// application-data folder); "" for an unknown folder, which keeps no file:
// never one at a drive root.
CString FavouritesFilePath(const CString& folder);

// Removes the side files of the favourites file in folder that no running
// writer holds: what a save left when its process ended before it finished.
void RemoveLeftoverFavouritesFiles(const CString& folder);

// Reads the list kept in path (at most kFavouritesReadLimit bytes of it);
// FALSE and an empty list when the file is missing or damaged.
BOOL ReadFavouritesFile(const CString& path, CStringArray& favourites);
// Replaces path's contents with the list, only once the whole list is
// written (CReplacingFile); FALSE, and path as it was, when it cannot be.
BOOL WriteFavouritesFile(const CString& path, const CStringArray& favourites);
