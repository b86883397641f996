// What the kit's own units share: the per-thread state and the metafile
// encoder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "jpeg_codec.h"

namespace imagekit {

// Records code as the calling thread's last error; returns code == KitOk.
bool SetKitError(int code);

const std::vector<std::string>& PendingJpegComments();
const std::vector<JpegMarker>& PendingJpegMarkers();
const std::vector<std::pair<std::string, std::string>>& PendingPngTexts();

// A 24-bit image as a placeable Windows metafile or an enhanced metafile.
KitError EncodeMetafile(const ImageView& image, bool enhanced, std::vector<std::uint8_t>& out);

}  // namespace imagekit
