// The raw decoder run apart: each call starts the helper program
// (RawHelperMain.cpp) in a process of its own, gives it the raw file's bytes
// and reads its answer, so that a fault of LibRaw's on a hostile file ends
// that process and not the program. Anything but a well-formed answer of the
// size asked for, given in time by a helper that then exits cleanly, counts
// as a file the decoder cannot read. Calls from several threads run at once,
// each with its own helper. Compiled without the Windows macros.
#pragma once

#include <cstddef>
#include <vector>

#include "RawDecoderCore.h"

namespace rawhelper {

// Wall-clock time a helper may take for each request before it is ended.
struct Deadlines {
    int decodeMs = 180000;
    int previewMs = 30000;
};

// rawcore::DecodeRawBuffer run by the helper at helperPath (a Linux path):
// the same buffer from new[] and out-values, or null with them untouched.
unsigned char* DecodeRaw(const char* helperPath, const unsigned char* data, std::size_t size, int* width,
                         int* height, const Deadlines& deadlines = Deadlines());

// rawcore::ExtractPreview run by the helper at helperPath; None when the
// helper fails.
rawcore::PreviewKind ExtractPreview(const char* helperPath, const unsigned char* data, std::size_t size,
                                    std::vector<unsigned char>& jpeg,
                                    const Deadlines& deadlines = Deadlines());

}  // namespace rawhelper
