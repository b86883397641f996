// Plain C++ types shared by the imaging kit's format readers, writers and
// pixel operations. Nothing here includes windows.h or a library header, so
// the hand-written readers also build natively (fuzzing) without Wine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace imagekit {

// The kit's error codes, reported as the calling thread's last error.
// 1 and 5 mean what the raster image's results 1 and 5 mean.
enum KitError : int {
    KitOk = 0,
    KitOutOfMemory = 1,
    KitBadArgument = 5,      // null argument, unknown type, depth the file cannot give
    KitOpenFailed = 6,       // the file cannot be opened for reading
    KitTruncated = 7,        // the file ends before its image does
    KitBadData = 8,          // not this format, or inconsistent fields
    KitUnsupported = 9,      // a variant of the format this kit does not read
    KitTooLarge = 10,        // dimensions or size beyond what the kit accepts
    KitCreateFailed = 11,    // the output file cannot be created
    KitWriteFailed = 12,     // writing or replacing the output file failed
    KitLibraryError = 13,    // a codec library reported an error
};

// Runs work, which returns a KitError. An allocation that fails inside it
// (std::bad_alloc, or a container asked for more than it can hold) becomes
// KitOutOfMemory, so that no exception leaves the kit for its callers.
template <typename Work>
KitError WithoutExceptions(Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return KitOutOfMemory;
    } catch (const std::length_error&) {
        return KitOutOfMemory;
    }
}

// One palette entry, laid out as the Win32 RGBQUAD.
struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

// Where decoded pixels are allocated: the Win32 side hands out global-memory
// blocks, native builds use the heap.
class PixelAllocator {
public:
    virtual ~PixelAllocator() = default;
    virtual std::uint8_t* Allocate(std::size_t bytes) = 0;
    virtual void Release(std::uint8_t* block) = 0;
};

PixelAllocator& HeapAllocator();

// A pixel block owned through the allocator that made it.
class PixelBlock {
public:
    PixelBlock() = default;
    PixelBlock(PixelBlock&& other) noexcept;
    PixelBlock& operator=(PixelBlock&& other) noexcept;
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;
    ~PixelBlock() { Reset(); }

    // Allocates bytes; false when the allocator refuses.
    bool Allocate(PixelAllocator& allocator, std::size_t bytes);
    void Reset();
    std::uint8_t* Get() const { return m_block; }
    // Hands the block to the caller, who releases it through the same allocator.
    std::uint8_t* Detach();

private:
    PixelAllocator* m_allocator = nullptr;
    std::uint8_t* m_block = nullptr;
};

// A decoded image: unpadded top-down rows of 1 (most significant bit first),
// 8 (palette indices) or 24 bits (red, green, blue) per pixel.
struct DecodedImage {
    PixelBlock pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t paletteCount = 0;
    PaletteEntry palette[256];
};

// What a size query reports. Resolution fields keep the file's own values and
// unit code (see each format's query for the unit's meaning).
struct ImageInfo {
    ImageInfo() = default;
    ImageInfo(std::uint32_t w, std::uint32_t h, std::uint32_t bits) : width(w), height(h), bitsPerPixel(bits) {}

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    double xResolution = 0.0;
    double yResolution = 0.0;
    int resolutionUnit = 0;
    int colorType = 0;     // PNG colour type
    int colorMode = 0;     // PSD colour mode
};

// A 24-bit or 8-bit image handed to a writer, with its resolution record.
struct ImageView {
    const std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;   // 24, or 8 with a palette
    const PaletteEntry* palette = nullptr;
    std::uint32_t paletteCount = 0;
};

struct Resolution {
    double x = 0.0;
    double y = 0.0;
    int unit = 0;   // the writer's own unit code
};

// A resolution value as the whole number a format's field can hold:
// truncated, and limited to 0..max (a value out of range, or not a number,
// cannot be converted as it stands).
inline std::uint32_t WholeResolution(double value, std::uint32_t max)
{
    if (!(value > 0.0))
        return 0;
    return value >= double(max) ? max : std::uint32_t(value);
}

}  // namespace imagekit
