// Helpers of the application tests: a file's bytes, and the tone engine run
// on an image as the document's runs do it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "RasterImage.h"
#include "ToneSettings.h"

namespace vt_test {

std::vector<BYTE> FileBytes(const std::string& path);

// The tone engine on image in place at scale with settings, through the
// set-up every run uses.
void ToneMap(CRasterImage& image, const ToneSettings& settings, double scale);

}  // namespace vt_test
