// What the raw helper program (RawHelperMain.cpp) and the program that runs
// it (RawHelper.h) say to each other. The program starts the helper with
// one argument, the request, and the raw file's bytes as its standard input,
// a file it can map. The helper answers on its standard output with one
// header and the payload the header announces, then exits with 0.
#pragma once

#include <cstdint>

namespace rawwire {

// The helper's argument.
constexpr const char* kDecode = "decode";
constexpr const char* kPreview = "preview";

// The header's words, each a 64-bit word in the machine's order (both ends
// run on the same machine).
enum Word { Magic, Kind, Width, Height, Length, kWords };

constexpr std::uint64_t kMagic = 0x31574152544c4556;   // "VELTRAW1"

// Kind of a decode's answer: a photo of Width x Height x 3 bytes, or none.
// Kind of a preview's answer: rawcore::PreviewKind's value, with the JPEG
// file's Length bytes when it is Jpeg.
constexpr std::uint64_t kRefused = 0;
constexpr std::uint64_t kPhoto = 1;

}  // namespace rawwire
