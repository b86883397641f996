// The raw decoder run apart: each call gives the raw file's bytes to the
// helper program (RawHelperMain.cpp), which answers it in a process forked
// for that call alone, and reads the answer, so that a fault of LibRaw's on
// a hostile file ends that process and not the program. Anything but a
// well-formed answer of the size asked for, given in time by a process that
// then exits cleanly, counts as a file the decoder cannot read. Each thread
// that calls has a helper of its own, started by its first call (so calls
// from several threads run at once) and ended with the thread; a call that
// goes wrong in any other way than the file ends it, and the next call
// starts another. Compiled without the Windows macros.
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
