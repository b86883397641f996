// The raw decoder on raw files held in memory, over LibRaw's thread-safe
// library. A Decoder holds one LibRaw object, which it may use for any
// number of previews, one call at a time: each call starts from the
// settings a freshly made object has, so its answer is the one a new object
// gives. A process decodes once: LibRaw keeps state from a decode outside
// its object that changes the next decode's picture, on any decoder, so a
// process that has begun a decode refuses any other.
// The object lies alone in address space that cannot be accessed for 4 GiB
// on either side, so that LibRaw's reads of its tables out of range fault
// wherever the process keeps other memory.
// Decoders on different threads never share state. Compiled without the
// Windows macros. The program never calls it itself: LibRaw's faults on
// hostile files are contained by running it in the helper process
// (RawHelperMain.cpp), which the front end (RawDecoder.h) starts through
// RawHelper.h.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace rawcore {

// What the rest of a call needs once the file was identified, before its
// data is unpacked: the bytes of memory it may still allocate, the pixels
// it processes (none for a preview) and the threads LibRaw runs them on.
struct Need {
    std::size_t bytes = 0;
    std::size_t pixels = 0;
    int threads = 1;
};

// Told the need of the rest of the call, once the file was identified.
using NeedNotice = void (*)(const Need& need);

enum class PreviewKind { None, Jpeg, Other };

class Decoder {
public:
    // Null when there is no memory for one.
    static std::unique_ptr<Decoder> Create();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Decodes a raw photo to 8-bit RGB: camera white balance, highlights
    // clipped, AHD demosaicing (PPG for Fuji's rotated sensors, VNG for
    // sensors of more than three colours), sRGB, BT.709 curve with automatic
    // white level, turned as the file says. A buffer from new[] of width x
    // height x 3 bytes, top-down rows; null (out-values untouched) when the
    // data is not a raw photo the decoder reads, when the file is too small
    // to hold the data of the pixels it declares (checked before anything is
    // allocated for them, notice not called), or when the process has begun
    // a decode before. Photos under a megapixel are processed on one thread,
    // larger ones on every processor.
    unsigned char* Decode(const unsigned char* data, std::size_t size, int* width, int* height,
                          NeedNotice notice = nullptr);

    // The embedded preview: Jpeg with the preview file's bytes in jpeg
    // (with an EXIF block from the raw file's metadata when the stored
    // preview has none), Other when the preview is stored some other way
    // (jpeg left empty; such previews are never read), None when the data
    // cannot be parsed, has no preview, or its JPEG preview reaches past the
    // end or is too short to be one.
    PreviewKind Preview(const unsigned char* data, std::size_t size, std::vector<unsigned char>& jpeg,
                        NeedNotice notice = nullptr);

private:
    class Library;
    explicit Decoder(std::unique_ptr<Library> library);
    std::unique_ptr<Library> library_;
};

// Decoder::Decode on a decoder of its own.
unsigned char* DecodeRawBuffer(const unsigned char* data, std::size_t size, int* width, int* height,
                               NeedNotice notice = nullptr);

// Decoder::Preview on a decoder of its own.
PreviewKind ExtractPreview(const unsigned char* data, std::size_t size, std::vector<unsigned char>& jpeg,
                           NeedNotice notice = nullptr);

}  // namespace rawcore
