/*
 * Recognises a Photo CD image pack by its signature and decodes one of its three uncompressed
 * resolutions. Each pair of rows is stored as two luma rows followed by one half-width row of each
 * chroma channel. Every pixel is converted to RGB and written directly at its rotated position, so
 * the result comes out upright without a separate rotation pass.
 */
#include "photocd_codec.h"

#include <cstring>

#include "byte_reader.h"
#include "decoded_image.h"
#include "size_math.h"

namespace imagekit {

namespace {

// Sector size in bytes; image data starts at a whole number of sectors.
const std::size_t kSector = 0x800;
const std::size_t kOrientationAt = 0x0E02;

struct PackResolution {
    std::uint32_t width, height;
    std::size_t sector;
};
// Width, height and first sector of each resolution, indexed by resolution minus 1.
const PackResolution kResolutions[] = {{192, 128, 4}, {384, 256, 23}, {768, 512, 96}};

// Quarter turns clockwise that make the stored image upright.
int QuarterTurns(const std::uint8_t* data, std::size_t size)
{
    if (size <= kOrientationAt)
        return 0;
    // Only the low two bits of the orientation byte count; a file too short to hold it is treated
    // as upright.
    switch (data[kOrientationAt] & 3) {
    case 1: return 3;   // stored turned clockwise: turn back counter-clockwise
    case 2: return 2;
    case 3: return 1;
    default: return 0;
    }
}

std::uint8_t Clamp(double v)
{
    return v <= 0.0 ? 0 : v >= 255.0 ? 255 : std::uint8_t(v + 0.5);
}

}  // namespace

bool LooksLikePhotoCd(const std::uint8_t* data, std::size_t size)
{
    return size >= kSector + 7 && std::memcmp(data + kSector, "PCD_IPI", 7) == 0;
}

KitError QueryPhotoCd(const std::uint8_t* data, std::size_t size, ImageInfo& info)
{
    if (!LooksLikePhotoCd(data, size))
        return KitBadData;
    const bool sideways = QuarterTurns(data, size) & 1;
    // An odd number of quarter turns swaps the Base size to 512 x 768.
    info = ImageInfo(sideways ? 512 : 768, sideways ? 768 : 512, 24);
    return KitOk;
}

KitError ReadPhotoCd(const std::uint8_t* data, std::size_t size, int resolution,
                     PixelAllocator& allocator, DecodedImage& out)
{
    if (resolution < 1 || resolution > 5)
        return KitBadArgument;
    // Resolutions 4 and 5 are valid arguments but report KitUnsupported.
    if (resolution > 3)
        return KitUnsupported;
    if (!LooksLikePhotoCd(data, size))
        return KitBadData;
    const PackResolution& r = kResolutions[resolution - 1];
    ByteReader in(data, size);
    // Each pair of rows: two rows of luma, then a half-width row of each chroma.
    const std::size_t pairBytes = std::size_t(r.width) * 3;
    // All row pairs are checked for presence before allocating, so the Take calls below need no
    // checks of their own.
    if (!in.Seek(r.sector * kSector) || in.Remaining() < pairBytes * (r.height / 2))
        return KitTruncated;

    const int turns = QuarterTurns(data, size);
    const bool sideways = turns & 1;
    const std::uint32_t outW = sideways ? r.height : r.width;
    const std::uint32_t outH = sideways ? r.width : r.height;
    KitError err = AllocateImage(out, outW, outH, 24, allocator);
    if (err != KitOk)
        return err;
    for (std::uint32_t pair = 0; pair < r.height / 2; ++pair) {
        const std::uint8_t* block = in.Take(pairBytes);
        const std::uint8_t* c1 = block + 2 * r.width;
        const std::uint8_t* c2 = c1 + r.width / 2;
        for (std::uint32_t dy = 0; dy < 2; ++dy) {
            const std::uint32_t y = pair * 2 + dy;
            for (std::uint32_t x = 0; x < r.width; ++x) {
                double luma = 1.3584 * block[dy * r.width + x];
                // One chroma sample serves two adjacent pixels and, since a single chroma row
                // serves the pair, both rows of the pair.
                double cb = 2.2179 * (c1[x / 2] - 156.0);
                double cr = 1.8215 * (c2[x / 2] - 137.0);
                std::uint32_t ox = x, oy = y;
                switch (turns) {
                // Turn 1 puts source (x, y) at column height-1-y, row x, so the Base top-left
                // pixel lands at (511, 0) of the 512-wide output.
                case 1: ox = r.height - 1 - y, oy = x; break;
                case 2: ox = r.width - 1 - x, oy = r.height - 1 - y; break;
                case 3: ox = y, oy = r.width - 1 - x; break;
                }
                std::uint8_t* p = out.pixels.Get() + (std::size_t(oy) * outW + ox) * 3;
                // Output bytes are red, green, blue.
                p[0] = Clamp(luma + cr);
                p[1] = Clamp(luma - 0.194 * cb - 0.509 * cr);
                p[2] = Clamp(luma + cb);
            }
        }
    }
    return KitOk;
}

}  // namespace imagekit
