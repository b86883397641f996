// Times a full-size export of the 5640 x 3172 Elephants photo as the
// program does it: the photo opened by the document (the decode), then
// tone-mapped at full size with the default settings and written as a JPEG
// at quality 92 (everything after the decode); also the tone map and the
// save on their own. Each figure is the median of a few runs; the export
// also says how much processor time it took (all threads together), which
// on a busy machine tells what it would take with the cores to itself. The
// peak memory is the process's, whose largest moment is an export.
//
//     nice build/bench/export_bench.exe [Linux path of a photo]
#include <windows.h>

#include <cstdio>
#include <string>

#include "RasterImage.h"
#include "VeltraneDoc.h"
#include "bench_native.h"
#include "bench_support.h"

int main(int argc, char** argv)
{
    const std::string photo = DosName(argc > 1 ? argv[1] : kElephants);
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string output = std::string(temp) + "export_bench.jpg";

    std::printf("load average: %s\n", LoadAverage().c_str());
    CVeltraneDoc doc;
    if (photo.empty() || !doc.OpenImage(photo.c_str())) {
        std::fprintf(stderr, "cannot open %s\n", argc > 1 ? argv[1] : kElephants);
        return 1;
    }
    std::printf("photo %d x %d\n", doc.GetSourceDib().GetWidth(), doc.GetSourceDib().GetHeight());
    const double open = Median(3, [&] { doc.OpenImage(photo.c_str()); });
    std::printf("open (decode into the document):        %8.1f ms\n", open);
    std::printf("tone map at full size:                  %8.1f ms\n", Median(5, [&] {
                    CRasterImage result;
                    doc.ProcessFullSize(result);
                }));
    {
        CRasterImage result;
        doc.ProcessFullSize(result);
        result.SetJpegQuality(92);
        std::printf("save the result as JPEG:                %8.1f ms\n",
                    Median(5, [&] { result.Save(output.c_str()); }));
    }
    const double processor = ProcessorSeconds();
    const double afterDecode = Median(5, [&] { doc.ExportTo(output.c_str(), 0); });
    std::printf("export after the decode (tone map, save): %6.1f ms   (%.2f s of processor time each)\n",
                afterDecode, (ProcessorSeconds() - processor) / 5);
    std::printf("open and export:                        %8.1f ms\n", Median(3, [&] {
                    doc.OpenImage(photo.c_str());
                    doc.ExportTo(output.c_str(), 0);
                }));
    std::printf("peak memory of the process:             %8.0f MB\n", PeakMemoryMegabytes());
    std::printf("load average: %s\n", LoadAverage().c_str());
    DeleteFileA(output.c_str());
    return 0;
}
