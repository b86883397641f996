// The raw decoder run apart: each call hands the raw file to the helper
// program (RawHelperMain.cpp), whose worker, a process forked ahead for it,
// answers, and reads the answer, so that a fault of LibRaw's on a hostile
// file ends that process and not the program. Anything but a well-formed
// answer of the size asked for, given in time by a worker that then says it
// is ready for the next request or exits cleanly, counts as a file the
// decoder cannot read. Each thread that calls has a helper of its own,
// started by its first call (so calls from several threads run at once) and
// ended with the thread; a call that goes wrong in any other way than the
// file ends it, and the next call starts another. Compiled without the
// Windows macros.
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

// Called on the calling thread every few milliseconds while it waits for
// the helper's answer, for a thread that has more to do meanwhile (a
// window's painting).
using Idle = void (*)();

// rawcore::Decoder::Decode run by the helper at helperPath (a Linux path)
// on the raw file open for reading as file, which the helper reads through
// that descriptor: the same buffer from new[] and out-values, or null with
// them untouched.
unsigned char* DecodeRawFile(const char* helperPath, int file, int* width, int* height,
                             const Deadlines& deadlines = Deadlines(), Idle idle = nullptr);

// rawcore::Decoder::Preview run by the helper at helperPath on the raw file
// open for reading as file; None when the helper fails.
rawcore::PreviewKind ExtractPreviewFile(const char* helperPath, int file, std::vector<unsigned char>& jpeg,
                                        const Deadlines& deadlines = Deadlines(), Idle idle = nullptr);

// DecodeRawFile on the file at unixPath, opened for reading for the call;
// null when it is no regular file that can be opened.
unsigned char* DecodeRawAt(const char* helperPath, const char* unixPath, int* width, int* height,
                           const Deadlines& deadlines = Deadlines(), Idle idle = nullptr);

// ExtractPreviewFile on the file at unixPath; None when it is no regular
// file that can be opened.
rawcore::PreviewKind ExtractPreviewAt(const char* helperPath, const char* unixPath, std::vector<unsigned char>& jpeg,
                                      const Deadlines& deadlines = Deadlines());

// DecodeRawFile on a raw file's bytes held in memory, which the helper reads
// from a sealed copy.
unsigned char* DecodeRaw(const char* helperPath, const unsigned char* data, std::size_t size, int* width,
                         int* height, const Deadlines& deadlines = Deadlines());

// ExtractPreviewFile on a raw file's bytes held in memory.
rawcore::PreviewKind ExtractPreview(const char* helperPath, const unsigned char* data, std::size_t size,
                                    std::vector<unsigned char>& jpeg,
                                    const Deadlines& deadlines = Deadlines());

}  // namespace rawhelper
