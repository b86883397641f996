// The preview saved beside a preset: the shown rendering cut to cover
// 74 x 50 pixels, sharpened a little, as a 24-bit JPEG. The preset pane
// makes one when a preset is saved; the build makes the default presets'
// previews the same way.
#pragma once

#include <windows.h>

class CDib32;
class CRasterImage;

// preview becomes the 74 x 50 picture of shown (a 20 x 20 panel-coloured
// square when shown has no pixels to make one from).
void MakePresetPreview(const CDib32& shown, CRasterImage& preview);
// Makes the preview of shown and saves it as JPEG to path; the image
// result code (0 when saved).
int SavePresetPreview(const CDib32& shown, LPCSTR path);
