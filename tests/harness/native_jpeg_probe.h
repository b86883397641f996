// A unit compiled without the Windows macros that calls libjpeg: it encodes a
// small RGB image to JPEG in memory and decodes it again.
#pragma once

#include <cstdint>
#include <vector>

namespace vt_test {

struct DecodedJpeg {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int quality);
DecodedJpeg DecodeJpeg(const std::vector<std::uint8_t>& jpeg);

}  // namespace vt_test
