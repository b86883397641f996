// Pictures shared by the thumbnail browser and the film strip: a file read
// into a fitted thumbnail on a loader thread, the darkened loading spinner,
// and where a thumbnail larger than its box is drawn.
#pragma once

#include <windows.h>

#include "imaging/RasterImage.h"
#include "platform/framework/dc.h"

// Reads path into thumb, on the calling (loader) thread: JPEGs are decoded
// at the reduced scale chosen for decodeWidth x decodeHeight, files whose
// extension has no file-type code (camera raw files among them) through
// their embedded preview. A picture larger than boxWidth x boxHeight in
// either direction is scaled down bicubically to fit with its aspect (each
// side at least 1); a smaller one is copied. FALSE, thumb empty, when the
// file could not be read or has no pixels.
BOOL LoadFittedThumbnail(LPCSTR path, int decodeWidth, int decodeHeight, int boxWidth, int boxHeight,
                         CRasterImage& thumb);

// Loads the spinner bitmap as 24 bits and darkens it into the dark
// blue-grey that cells show while their thumbnail loads. Empty when the
// bitmap is missing.
void LoadSpinnerImage(CRasterImage& spinner, UINT bitmapId);

// The largest rectangle of a width x height picture's aspect inside box,
// centred in it one pixel lower, never starting left of or above it.
RECT FitIntoBox(const RECT& box, int width, int height);

// A cell whose thumbnail is loading: area filled with RGB(16,16,16) and the
// spinner centred in it.
void DrawLoadingCell(CDC* dc, const RECT& area, CRasterImage& spinner);
