/*
 * Names an image format from the bytes of a buffer by trying each format's marker in a fixed order
 * and returning the first match, or Unknown. StartsWith does the fixed-signature tests, while
 * PhotoCD, WBMP and TGA are left to their codecs' own tests. TGA comes last because its footer
 * sits at the end of the file.
 */
#include "signature.h"

#include <cstring>

#include "photocd_codec.h"
#include "tga_codec.h"
#include "wbmp_codec.h"

namespace imagekit {

namespace {

// True when magic fills length bytes starting at offset at. A buffer too short to hold them never
// matches, so memcmp never reads past size.
bool StartsWith(const std::uint8_t* data, std::size_t size, const void* magic, std::size_t length,
                std::size_t at = 0)
{
    return size >= at + length && std::memcmp(data + at, magic, length) == 0;
}

}  // namespace

FileFormat DetectFormat(const std::uint8_t* data, std::size_t size)
{
    if (!data)
        return FileFormat::Unknown;
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    static const std::uint8_t kPlaceableWmf[] = {0xD7, 0xCD, 0xC6, 0x9A};
    static const std::uint8_t kEmfType[] = {1, 0, 0, 0};
    if (StartsWith(data, size, kJpeg, 3))
        return FileFormat::Jpeg;
    if (StartsWith(data, size, kPng, 8))
        return FileFormat::Png;
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6))
        return FileFormat::Gif;
    if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4))
        return FileFormat::Tiff;
    if (StartsWith(data, size, "8BPS", 4))
        return FileFormat::Psd;
    // The two letters BM alone are not enough: at least 18 bytes must be present.
    if (StartsWith(data, size, "BM", 2) && size >= 18)
        return FileFormat::Bmp;
    // EMF is recognised by record type 1 at the start and the " EMF" signature at byte 40 of its
    // header.
    if (StartsWith(data, size, kEmfType, 4) && StartsWith(data, size, " EMF", 4, 40))
        return FileFormat::Emf;
    // A placeable metafile, or a plain one: type 1 (memory) or 2 (disk),
    // header of 9 words, version 0x0100 or 0x0300.
    if (StartsWith(data, size, kPlaceableWmf, 4) ||
        (size >= 18 && (data[0] == 1 || data[0] == 2) && data[1] == 0 && data[2] == 9 && data[3] == 0 &&
         (data[4] == 0 && (data[5] == 1 || data[5] == 3))))
        return FileFormat::Wmf;
    if (LooksLikePhotoCd(data, size))
        return FileFormat::PhotoCd;
    // PCX needs marker byte 0x0A, version at most 5, encoding 0 or 1, 1, 2, 4 or 8 bits per plane,
    // and room for the 128-byte header.
    if (size >= 128 && data[0] == 0x0A && data[1] <= 5 && data[2] <= 1 &&
        (data[3] == 1 || data[3] == 2 || data[3] == 4 || data[3] == 8))
        return FileFormat::Pcx;
    if (LooksLikeWbmp(data, size))
        return FileFormat::Wbmp;
    if (HasTgaFooter(data, size))
        return FileFormat::Tga;
    return FileFormat::Unknown;
}

}  // namespace imagekit
