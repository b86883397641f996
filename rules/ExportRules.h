// Names, filters and sizes of exported photos: the save dialog's default
// name and filters, the reduced sizes of the half and one-third exports,
// and the fit of a batch file into a box.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

// The size choices of an export (from the save dialog's filter).
enum ExportSizeMode {
    ExportFullSize = 0,
    ExportHalfSize = 1,
    ExportThirdSize = 2,
};

// The size choices of a batch step (the batch dialog's size buttons).
enum BatchSizeMode {
    BatchFullSize = 0,
    BatchFitted = 1,         // fitted into the box
    BatchFullAndFitted = 2,  // full size plus a fitted copy (ReducedCopyPath)
};

// Whether a lower-cased extension (FileExtension) names a JPEG file.
bool IsJpegExtension(const CString& extension);

// The export's default name: the source's file name with "_vtrn" in place
// of its last extension, or unchanged when it has no ".".
CString ExportDefaultName(LPCSTR sourcePath);
// The save dialog's filter string for a photo of width x height, with the
// half-size and one-third-size labels.
CString ExportFilter(int width, int height);
// The size mode chosen by the dialog's (1-based) filter index.
ExportSizeMode ExportSizeModeForFilter(int filterIndex);
// The size of a reduced export: integer halves or thirds, at least 1 pixel.
SIZE ReducedExportSize(int width, int height, ExportSizeMode mode);

// The size of an image of width x height fitted into boxWidth x boxHeight
// (enlarged when smaller), with the ratio as the run's scale: the side that
// binds equals the box, the other keeps the ratio, rounded to the nearest
// pixel and at least 1. A box without width or height keeps the size.
struct FittedSize {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
};
FittedSize FitIntoBox(int width, int height, int boxWidth, int boxHeight);

// The name of a batch step's reduced copy: the output path with "_small"
// before its extension, in the output's own format.
CString ReducedCopyPath(LPCSTR outputPath);
