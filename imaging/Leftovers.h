// What a writer of image files leaves behind when its process ends before
// it finished (killed, or the machine stopped): the side files of the
// files it saved (platform/files/side_files.h), and the temporary files of
// raw previews. Only files of exactly the names these writers make are
// taken, and only those no running writer holds.
#pragma once

#include <windows.h>

// Removes from folder the side files of image files: those whose target's
// extension is one that saving writes (FileTypeFromExtension). Saving calls
// it for the folder it writes into, and the browser for each folder it
// lists.
void RemoveLeftoverImageSideFiles(LPCSTR folder);

// The prefix CRasterImage::LoadRaw gives GetTempFileName for the temporary
// file of a raw preview.
extern const char kRawPreviewPrefix[];

// Removes from the temporary folder the raw previews' temporary files
// (kRawPreviewPrefix, one to four hex digits, ".tmp", as GetTempFileName
// makes them) and their side files.
void RemoveLeftoverRawPreviews();
