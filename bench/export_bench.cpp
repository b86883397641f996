// Times a full-size export of the 5640 x 3172 Elephants photo as the
// program does it: the photo opened by the document, tone-mapped at full
// size with the default settings and written as a JPEG at quality 92; also
// the three stages on their own. Prints the figures.
//
//     nice build/bench/export_bench.exe [Linux path of a photo]
#include <windows.h>

#include <cstdio>
#include <string>

#include "RasterImage.h"
#include "VeltraneDoc.h"
#include "bench_support.h"

int main(int argc, char** argv)
{
    const std::string photo = DosName(argc > 1 ? argv[1] : kElephants);
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string output = std::string(temp) + "export_bench.jpg";

    CVeltraneDoc doc;
    if (photo.empty() || !doc.OpenImage(photo.c_str())) {
        std::fprintf(stderr, "cannot open %s\n", argc > 1 ? argv[1] : kElephants);
        return 1;
    }
    std::printf("photo %d x %d\n", doc.GetSourceDib().GetWidth(), doc.GetSourceDib().GetHeight());
    CRasterImage loaded;
    std::printf("load (raster image alone):      %8.1f ms\n",
                Best(3, [&] { loaded.Load(photo.c_str()); }));
    std::printf("save JPEG (raster image alone): %8.1f ms\n",
                Best(3, [&] { loaded.Save(output.c_str()); }));
    std::printf("open (load into the document):  %8.1f ms\n",
                Best(3, [&] { doc.OpenImage(photo.c_str()); }));
    std::printf("tone map at full size:          %8.1f ms\n", Best(3, [&] {
                    CRasterImage result;
                    doc.ProcessFullSize(result);
                }));
    std::printf("export (tone map and save):     %8.1f ms\n",
                Best(3, [&] { doc.ExportTo(output.c_str(), 0); }));
    std::printf("open and export (load, tone map, save): %8.1f ms\n", Best(3, [&] {
        doc.OpenImage(photo.c_str());
        doc.ExportTo(output.c_str(), 0);
    }));
    DeleteFileA(output.c_str());
    return 0;
}
