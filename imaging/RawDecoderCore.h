// The raw decoder on raw files held in memory, over LibRaw's thread-safe
// library. Every call uses a decoder object of its own, so calls from
// different threads never share decoder state. Compiled without the Windows
// macros. The program never calls it itself: LibRaw's faults on hostile files
// are contained by running it in the helper process (RawHelperMain.cpp),
// which the front end (RawDecoder.h) starts through RawHelper.h.
#pragma once

#include <cstddef>
#include <vector>

namespace rawcore {

// Told, once the file was identified and before its data is unpacked, how
// many bytes of memory the rest of the call may still allocate.
using MemoryNeed = void (*)(std::size_t bytes);

// Decodes a raw photo to 8-bit RGB: camera white balance, highlights
// clipped, AHD demosaicing (PPG for Fuji's rotated sensors, VNG for sensors
// of more than three colours), sRGB, BT.709 curve with automatic white
// level, turned as the file says. A buffer from new[] of width x height x 3
// bytes, top-down rows; null (out-values untouched) when the data is not a
// raw photo the decoder reads.
unsigned char* DecodeRawBuffer(const unsigned char* data, std::size_t size, int* width, int* height,
                               MemoryNeed need = nullptr);

enum class PreviewKind { None, Jpeg, Other };

// The embedded preview: Jpeg with the preview file's bytes in jpeg (with an
// EXIF block from the raw file's metadata when the stored preview has none),
// Other when the preview is stored some other way (jpeg left empty; such
// previews are never read), None when the data cannot be parsed, has no
// preview, or its JPEG preview reaches past the end or is too short to be
// one.
PreviewKind ExtractPreview(const unsigned char* data, std::size_t size, std::vector<unsigned char>& jpeg,
                           MemoryNeed need = nullptr);

}  // namespace rawcore
