// Writes the raw fuzzing seeds into the folder named on the command line:
// the DNG files of the tests and small variants of their layout (strips,
// tiles, the array in IFD0 or in a sub-IFD, each kind of preview, a 6 x 6
// colour pattern, arrays of lossless JPEG and of DCT blocks, arrays whose
// data cannot hold the pixels they declare). LibRaw reads tiles only as wide
// as the array, and refuses even those here with a read error; the tiled
// seeds still take it through its tile parsing.
#include <cstddef>
#include <cstdio>
#include <string>

#include "dng_fixture.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: raw_seeds FOLDER\n");
        return 2;
    }
    using vt_test::DngData;
    using vt_test::DngPreview;
    using vt_test::DngSpec;
    struct Seed {
        const char* name;
        DngSpec spec;
    };
    auto spec = [](int w, int h, DngPreview preview, int orientation, int rows, int tile, bool xTrans = false,
                   DngData data = DngData::Uncompressed, std::size_t dataBytes = 0) {
        DngSpec s;
        s.data = data;
        s.dataBytes = dataBytes;
        s.rawWidth = w;
        s.rawHeight = h;
        s.preview = preview;
        s.orientation = orientation;
        s.rowsPerStrip = rows;
        s.tileSize = tile;
        s.xTrans = xTrans;
        return s;
    };
    const Seed seeds[] = {
        {"jpeg_preview.dng", spec(96, 64, DngPreview::Jpeg, 1, 0, 0)},
        {"plain_preview.dng", spec(96, 64, DngPreview::Uncompressed, 1, 0, 0)},
        {"portrait.dng", spec(96, 64, DngPreview::Jpeg, 6, 0, 0)},
        {"small.dng", spec(40, 30, DngPreview::Jpeg, 1, 0, 0)},
        {"strips.dng", spec(40, 30, DngPreview::Jpeg, 1, 8, 0)},
        {"tiles.dng", spec(32, 64, DngPreview::Uncompressed, 1, 0, 32)},
        {"ifd0_only.dng", spec(40, 30, DngPreview::None, 1, 0, 0)},
        {"ifd0_tiles.dng", spec(40, 30, DngPreview::None, 3, 0, 16)},
        {"xtrans.dng", spec(48, 36, DngPreview::Jpeg, 1, 0, 0, true)},
        {"preview16.dng", spec(40, 30, DngPreview::Uncompressed16, 1, 0, 0)},
        {"lossless.dng", spec(40, 30, DngPreview::Jpeg, 1, 0, 0, false, DngData::LosslessJpeg)},
        {"dct.dng", spec(64, 64, DngPreview::None, 1, 0, 0, false, DngData::DctJpeg)},
        {"lossless_short.dng", spec(16000, 16000, DngPreview::None, 1, 0, 0, false, DngData::LosslessJpeg, 2048)},
        {"plain_short.dng", spec(16000, 16000, DngPreview::None, 1, 0, 0, false, DngData::Uncompressed, 2048)},
    };
    int failed = 0;
    for (const Seed& seed : seeds)
        if (!vt_test::WriteDng(std::string(argv[1]) + "/" + seed.name, seed.spec)) {
            std::fprintf(stderr, "raw_seeds: cannot write %s\n", seed.name);
            ++failed;
        }
    return failed ? 1 : 0;
}
