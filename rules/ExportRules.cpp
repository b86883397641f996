/*
 * Holds the arithmetic and string rules for exports: the save dialog's default name and filter
 * list, the size mode read back from the chosen filter, the reduced sizes, and the fit of a batch
 * image into a box. ExportSizeModeForFilter depends on the order of the pairs that ExportFilter
 * builds, so the two must change together. Sizes are whole numbers throughout, and every reduced
 * or fitted side is held at one pixel or more.
 */
#include "rules/ExportRules.h"

#include <algorithm>

#include "rules/PathText.h"

bool IsJpegExtension(const CString& extension)
{
    return extension == "jpg" || extension == "jpeg";
}

CString ExportDefaultName(LPCSTR sourcePath)
{
    const CString name = FileNameOf(sourcePath);
    const int dot = name.ReverseFind('.');
    // Only the file name is searched, so a dot in a folder does not count: "a.b.jpg" gives
    // "a.b_vtrn", and ".jpg" gives "_vtrn".
    return dot < 0 ? name : name.Left(dot) + "_vtrn";
}

CString ExportFilter(int width, int height)
{
    CString half, third;
    // Integer division truncates, so 1600 x 1203 labels "( 800 x 601 )" and "( 533 x 401 )".
    half.Format("( %d x %d )", width / 2, height / 2);
    third.Format("( %d x %d )", width / 3, height / 3);
    // The pairs are 1 to 5 for full-size formats, 6 for half and 7 for one third; the last "|"
    // ends the list with a double bar.
    return CString("JPG File (*.jpg)|*.jpg|") + "Portable Graphics (*.png)|*.png|" +
           "Windows Bitmap (*.bmp)|*.bmp|" + "Tif File (*.tif)|*.tif|" +
           "Targa File (*.tga)|*.tga|" + "Half Size JPG " + half + "|*.jpg|" + "1/3 Size JPG " +
           third + "|*.jpg|" + "|";
}

ExportSizeMode ExportSizeModeForFilter(int filterIndex)
{
    switch (filterIndex) {
    // Any other index, 0 included, means full size.
    case 6:
        return ExportHalfSize;
    case 7:
        return ExportThirdSize;
    default:
        return ExportFullSize;
    }
}

SIZE ReducedExportSize(int width, int height, ExportSizeMode mode)
{
    const int divisor = mode == ExportThirdSize ? 3 : mode == ExportHalfSize ? 2 : 1;
    // A third of 1600 x 1203 is 533 x 401; a side of 2 gives 0 and is raised to 1.
    return SIZE{std::max(1, width / divisor), std::max(1, height / divisor)};
}

FittedSize FitIntoBox(int width, int height, int boxWidth, int boxHeight)
{
    FittedSize fitted;
    fitted.width = width;
    fitted.height = height;
    if (width < 1 || height < 1 || boxWidth < 1 || boxHeight < 1)
        return fitted;
    // The ratios compared and the other side worked out in whole numbers: a
    // ratio held as a float divides a side to a hair under the box and
    // truncation then loses a pixel.
    const long long w = width, h = height, bw = boxWidth, bh = boxHeight;
    // Compares w/h with bw/bh by cross products in 64 bits, so large sides cannot overflow; on
    // equal ratios the width binds.
    if (w * bh >= h * bw) {
        fitted.width = boxWidth;
        // Adding w before dividing by 2w rounds h*bw/w to nearest: 1600 x 1203 into 2000 x 2000
        // gives 4813600 / 3200 = 1504.
        fitted.height = std::max(1, int((2 * h * bw + w) / (2 * w)));
        fitted.scale = float(double(bw) / double(w));
    } else {
        fitted.height = boxHeight;
        // 1600 x 1203 into 800 x 600: 960000 < 962400, so the height binds and the width is
        // 1921203 / 2406 = 798.
        fitted.width = std::max(1, int((2 * w * bh + h) / (2 * h)));
        fitted.scale = float(double(bh) / double(h));
    }
    return fitted;
}

CString ReducedCopyPath(LPCSTR outputPath)
{
    const CString path(outputPath);
    const int dot = path.ReverseFind('.');
    const int slash = path.ReverseFind('\\');
    // A dot before the last backslash belongs to a folder, and both are -1 when neither is
    // present, so the suffix is appended.
    if (dot <= slash)
        return path + "_small";
    // "C:\out\both.png" becomes "C:\out\both_small.png".
    return path.Left(dot) + "_small" + path.Mid(dot);
}
