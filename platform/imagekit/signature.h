// Tells the file formats the kit reads apart by their content.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imagekit {

enum class FileFormat {
    Unknown, Bmp, Gif, Jpeg, Png, Pcx, Tiff, Wmf, Emf, Psd, Wbmp, Tga, PhotoCd
};

// Formats with a signature first; WBMP (exact size) and TGA (version 2
// footer) last, as they have none at the start.
FileFormat DetectFormat(const std::uint8_t* data, std::size_t size);

}  // namespace imagekit
