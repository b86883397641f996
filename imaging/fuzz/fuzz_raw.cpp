// libFuzzer target for the raw readers: each input goes the two roads a raw
// file goes in the program, the embedded preview that thumbnails, the film
// strip and the batch preview ask for, and the full decode that opening a
// photo and a batch step ask for. Each road is taken twice: by a decoder of
// its own, and by one decoder that answers input after input, as the raw
// helper's worker does; the two answers must be the same, or the input is
// kept as a crash. There is no size or input filter here beyond the
// readers' own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "RawDecoderCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::unique_ptr<rawcore::Decoder> reused = rawcore::Decoder::Create();

    std::vector<unsigned char> fresh, again;
    const rawcore::PreviewKind kind = rawcore::ExtractPreview(data, size, fresh);
    if (reused->Preview(data, size, again) != kind || again != fresh)
        std::abort();

    int width = 0, height = 0, reusedWidth = 0, reusedHeight = 0;
    std::unique_ptr<unsigned char[]> rgb(rawcore::DecodeRawBuffer(data, size, &width, &height));
    std::unique_ptr<unsigned char[]> reusedRgb(reused->Decode(data, size, &reusedWidth, &reusedHeight));
    if (bool(rgb) != bool(reusedRgb) ||
        (rgb && (width != reusedWidth || height != reusedHeight ||
                 std::memcmp(rgb.get(), reusedRgb.get(), std::size_t(width) * height * 3) != 0)))
        std::abort();
    return 0;
}
