// A small Nikon NEF file written byte by byte: a 64 x 48 array of 12-bit
// samples under Nikon's compression, whose maker note holds the tone curve
// the raw decoder reads while it identifies the file. Compiled without the
// Windows macros.
#pragma once

#include <string>

namespace vt_test {

// Writes the file at a Linux path with a curve of curveSize points (a
// "version 0x44 0x20" curve); false when it cannot be written. A curve of
// fewer than two points leaves the system's LibRaw (0.20) with no step
// between points, and it reads far past its curve table.
bool WriteNikonCurveNef(const std::string& unixPath, int curveSize);

}  // namespace vt_test
