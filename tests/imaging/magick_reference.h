// ImageMagick as the independent codec of the raster image tests: files
// made with its convert command and images decoded by it. Compiled without
// the Windows macros; paths are Linux paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt_test {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Runs "convert <arguments>"; true when it succeeded.
bool RunConvert(const std::string& arguments);

// Decodes a file to 8-bit RGB with convert; an empty image on failure.
// Options go before the file name (for example -define jpeg:size=WxH).
RgbImage DecodeWithMagick(const std::string& unixPath, const std::string& options = std::string());

// identify -format <format> of a file, for example "%C" for its compression.
std::string Identify(const std::string& format, const std::string& unixPath);

}  // namespace vt_test
