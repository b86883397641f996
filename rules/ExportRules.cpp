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
    return dot < 0 ? name : name.Left(dot) + "_vtrn";
}

CString ExportFilter(int width, int height)
{
    CString half, third;
    half.Format("( %d x %d )", width / 2, height / 2);
    third.Format("( %d x %d )", width / 3, height / 3);
    return CString("JPG File (*.jpg)|*.jpg|") + "Portable Graphics (*.png)|*.png|" +
           "Windows Bitmap (*.bmp)|*.bmp|" + "Tif File (*.tif)|*.tif|" +
           "Targa File (*.tga)|*.tga|" + "Half Size JPG " + half + "|*.jpg|" + "1/3 Size JPG " +
           third + "|*.jpg|" + "|";
}

ExportSizeMode ExportSizeModeForFilter(int filterIndex)
{
    switch (filterIndex) {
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
    return SIZE{std::max(1, width / divisor), std::max(1, height / divisor)};
}

FittedSize FitIntoBox(int width, int height, int boxWidth, int boxHeight)
{
    FittedSize fitted;
    fitted.width = width;
    fitted.height = height;
    if (width < 1 || height < 1 || boxWidth < 1 || boxHeight < 1)
        return fitted;
    const float rx = float(width) / float(boxWidth);
    const float ry = float(height) / float(boxHeight);
    const float r = std::max(rx, ry);
    fitted.width = std::max(1, int(float(width) / r));
    fitted.height = std::max(1, int(float(height) / r));
    fitted.scale = float(fitted.width) / float(width);
    return fitted;
}

CString ReducedCopyPath(LPCSTR outputPath)
{
    const CString path(outputPath);
    const int dot = path.ReverseFind('.');
    const int slash = path.ReverseFind('\\');
    if (dot <= slash)
        return path + "_small";
    return path.Left(dot) + "_small" + path.Mid(dot);
}
