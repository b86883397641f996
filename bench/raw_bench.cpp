// The raw decoder in this process (LibRaw called directly, as the program
// did before it ran LibRaw apart) against the raw helper process the program
// uses: the embedded preview of a small DNG and full decodes of a small and
// a 12-megapixel one, each the median of several runs, and the same through
// the front end the program calls. Writes its DNG files (the test suite's
// writer) into a folder it names, which it also leaves for the browser
// benchmark over raw files:
//
//     nice build/bench/raw_bench.exe
//     build/bench/browser_bench.exe <the folder printed>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RasterImage.h"
#include "RawDecoder.h"
#include "RawDecoderCore.h"
#include "RawHelper.h"
#include "bench_native.h"
#include "bench_support.h"
#include "dng_fixture.h"
#include "imagekit.h"

namespace {

// The Linux name of a Windows path.
std::string UnixName(const std::string& windowsPath)
{
    WCHAR wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_UTF8, 0, windowsPath.c_str(), -1, wide, MAX_PATH))
        return std::string();
    char* unixName = wine_get_unix_file_name(wide);
    const std::string path = unixName ? unixName : "";
    HeapFree(GetProcessHeap(), 0, unixName);
    return path;
}

void Compare(const char* what, int runs, const std::string& windowsPath, const std::string& helper)
{
    std::unique_ptr<imagekit::Source> file = imagekit::Source::Open(windowsPath.c_str());
    if (!file) {
        std::printf("%s: cannot read the file\n", what);
        return;
    }
    const unsigned char* data = file->Data();
    const std::size_t size = file->Size();
    std::vector<unsigned char> jpeg;
    const double previewIn = Median(runs, [&] { rawcore::ExtractPreview(data, size, jpeg); });
    const double previewApart = Median(runs, [&] { rawhelper::ExtractPreview(helper.c_str(), data, size, jpeg); });
    int w = 0, h = 0;
    const double decodeIn = Median(runs, [&] { delete[] rawcore::DecodeRawBuffer(data, size, &w, &h); });
    const double decodeApart =
        Median(runs, [&] { delete[] rawhelper::DecodeRaw(helper.c_str(), data, size, &w, &h); });
    CRasterImage image;
    const double loadRaw = Median(runs, [&] { image.LoadRaw(windowsPath.c_str()); });
    const double frontDecode = Median(runs, [&] { delete[] DecodeRawToRgb(windowsPath.c_str(), &w, &h); });
    std::printf("%s (%zu bytes, %d x %d)\n", what, size, w, h);
    std::printf("  preview  in process %8.2f ms   apart %8.2f ms   (+%.2f)   LoadRaw %8.2f ms\n", previewIn,
                previewApart, previewApart - previewIn, loadRaw);
    std::printf("  decode   in process %8.2f ms   apart %8.2f ms   (+%.2f)   DecodeRawToRgb %8.2f ms\n",
                decodeIn, decodeApart, decodeApart - decodeIn, frontDecode);
}

}  // namespace

int main()
{
    std::printf("load average %s\n", LoadAverage().c_str());
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "raw_bench";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string unixFolder = UnixName(folder);
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string helper = UnixName(module);
    helper = helper.substr(0, helper.rfind('/') + 1) + "veltrane-raw";

    // The browser benchmark's folder: twelve small DNG files, four of them
    // X-Trans, and a 12-megapixel one.
    for (int i = 0; i < 12; ++i) {
        vt_test::DngSpec spec;
        spec.xTrans = i % 3 == 0;
        spec.previewRed = 40 + i * 15;
        vt_test::WriteDng(unixFolder + "/photo" + std::to_string(i) + ".dng", spec);
    }
    Compare("small DNG 96 x 64", 15, folder + "\\photo1.dng", helper);
    vt_test::DngSpec large;
    large.rawWidth = 4000;
    large.rawHeight = 3000;
    vt_test::WriteDng(unixFolder + "/large.dng", large);
    Compare("DNG 4000 x 3000", 3, folder + "\\large.dng", helper);
    std::printf("browser folder %s\n", unixFolder.c_str());
    std::printf("load average %s\n", LoadAverage().c_str());
    return 0;
}
