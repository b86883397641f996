/*
 * Makes the 74 x 50 preview stored beside a preset from the shown picture. The picture is copied
 * when it already has that size, or otherwise resized to cover it; it is then converted into a
 * 24-bit image and sharpened. SavePresetPreview writes the result as JPEG and returns the save's
 * result.
 */
#include "browser/PresetPreview.h"

#include "Dib32.h"
#include "RasterImage.h"
#include "browser/PresetFile.h"
#include "controls/ColourScheme.h"

void MakePresetPreview(const CDib32& shown, CRasterImage& preview)
{
    preview.FreePixels();
    CDib32 covered;
    if (shown.GetWidth() == kPresetPreviewWidth && shown.GetHeight() == kPresetPreviewHeight)
        covered.CopyFrom(shown);
    else
        covered.ResizeToCover(shown, kPresetPreviewWidth, kPresetPreviewHeight);
    if (covered.IsValid() && preview.Create(kPresetPreviewWidth, kPresetPreviewHeight, 24) == ImageOk) {
        covered.ToRGB(preview.GetPixels(), kPresetPreviewWidth, kPresetPreviewHeight);
        preview.Sharpen(15);
        preview.Resize(SIZE{kPresetPreviewWidth, kPresetPreviewHeight}, ResizeBicubic, 0);
    }
    // When no preview could be made, a 20 x 20 panel-coloured picture takes its place.
    if (!preview.HasPixels() && preview.Create(20, 20, 24) == ImageOk)
        preview.Fill(ColourPanel);
}

int SavePresetPreview(const CDib32& shown, LPCSTR path)
{
    CRasterImage preview;
    MakePresetPreview(shown, preview);
    return preview.Save(path, FileTypeJpeg);
}
