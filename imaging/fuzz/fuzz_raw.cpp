// libFuzzer target for the raw readers: each input goes the two roads a raw
// file goes in the program, the embedded preview that thumbnails, the film
// strip and the batch preview ask for, and the full decode that opening a
// photo and a batch step ask for. There is no size or input filter here
// beyond the readers' own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "RawDecoderCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> jpeg;
    rawcore::ExtractPreview(data, size, jpeg);
    int width = 0, height = 0;
    std::unique_ptr<unsigned char[]> rgb(rawcore::DecodeRawBuffer(data, size, &width, &height));
    return 0;
}
