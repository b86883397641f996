// Times the raster image on the 5640 x 3172 Elephants photo: loading at full
// size and with reduced-size decoding for a thumbnail, resizing by every
// method to a quarter, and saving as JPEG, PNG and TIFF. Prints the figures.
//
//     nice build/bench/raster_bench.exe [Linux path of a JPEG photo]
#include <windows.h>

#include <cstdio>
#include <string>

#include "RasterImage.h"
#include "bench_support.h"

int main(int argc, char** argv)
{
    const std::string photo = DosName(argc > 1 ? argv[1] : kElephants);
    CRasterImage full;
    if (photo.empty() || full.Load(photo.c_str()) != ImageOk) {
        std::fprintf(stderr, "cannot load %s\n", argc > 1 ? argv[1] : kElephants);
        return 1;
    }
    std::printf("photo %u x %u\n", full.GetWidth(), full.GetHeight());
    std::printf("load, full size:            %8.1f ms\n", Best(3, [&] { CRasterImage i; i.Load(photo.c_str()); }));
    std::printf("load, 1/8 for a thumbnail:  %8.1f ms\n", Best(5, [&] {
        CRasterImage i;
        i.SetDecodeSize(160, 120);
        i.Load(photo.c_str());
    }));
    const SIZE quarter = {LONG(full.GetWidth() / 4), LONG(full.GetHeight() / 4)};
    const struct {
        const char* name;
        ResizeMethod method;
    } methods[] = {{"box", ResizeBox}, {"triangle", ResizeTriangle}, {"bicubic", ResizeBicubic},
                   {"own resampler", ResizeResampler}};
    for (const auto& m : methods)
        std::printf("resize to 1/4, %-13s %8.1f ms\n", m.name, Best(3, [&] {
            CRasterImage reduced;
            reduced.ResizeFrom(full, quarter.cx, quarter.cy, m.method, 0);
        }));
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    for (const char* name : {"raster_bench.jpg", "raster_bench.png", "raster_bench.tif"}) {
        const std::string out = std::string(temp) + name;
        std::printf("save %-22s %8.1f ms\n", name, Best(2, [&] { full.Save(out.c_str()); }));
        DeleteFileA(out.c_str());
    }
    return 0;
}
