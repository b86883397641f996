// Reading a photo file for editing or a batch step: camera raw files are
// decoded in full by the raw decoder, everything else is loaded by the
// raster image's loader with its type found from the content.
#pragma once

#include <windows.h>

#include "RasterImage.h"
#include "platform/framework/cstring.h"

enum class PhotoReader { Loader, RawDecoder };

// Whether path names a file the program reads as a photo: a camera raw
// name, an extension whose type the loader knows (FileTypeFromExtension), or
// a Photo CD image's.
bool IsPhotoName(LPCSTR path);

// The reader for a path. A name ending in "cr2" (any case) whose content
// the imaging kit recognises goes to the loader, as does every name that
// is not a camera raw name; other "cr2" names and the raw names go to the
// raw decoder.
PhotoReader ChoosePhotoReader(LPCSTR path);

// Reads path into image as a 24-bit image with the chosen reader; ImageOk,
// or the failure (the image is then empty). A raw file is never retried
// through the loader, nor the other way round.
int LoadPhoto(LPCSTR path, CRasterImage& image);

// The status-bar text for an open photo: "name : width x height".
CString PhotoStatusText(LPCSTR path, int width, int height);
