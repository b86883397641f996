// Small DNG files written with libtiff for the raw decoder tests: a 16-bit
// RGGB colour filter array in a sub-IFD, with a preview in IFD0 stored as a
// JPEG stream or as uncompressed RGB. Compiled without the Windows macros.
#pragma once

#include <string>

namespace vt_test {

enum class DngPreview { Jpeg, Uncompressed };

struct DngSpec {
    int rawWidth = 96;
    int rawHeight = 64;
    DngPreview preview = DngPreview::Jpeg;
    int orientation = 1;   // TIFF Orientation of IFD0: 6 is a quarter turn clockwise
    int previewRed = 200;  // red of the preview's top-left pixel, to tell previews apart
};

// Writes the file at a Linux path; false when libtiff fails.
bool WriteDng(const std::string& unixPath, const DngSpec& spec);

}  // namespace vt_test
