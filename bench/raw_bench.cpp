// The raw decoder in this process (LibRaw called directly, as the program
// did before it ran LibRaw apart, on one decoder kept for every call as a
// helper's worker keeps one) against the raw helper the program uses,
// each the median of several runs: the embedded preview and the full decode
// of a small DNG and of a 12-megapixel one of 24 MB, apart as the front end
// asks for them (the helper reads the file itself) and from a copy of its
// bytes, and through the front end the program calls. A process decodes
// once, so each decode "in process" is made by that decoder in a process
// forked from this one for it, as the helper forks a worker, and timed in
// it: the decoder's own time. A decode apart is timed as an open meets it,
// the helper's next worker ready, and back to back, as a batch meets it.
// Writes its DNG files (the test suite's writer) into a folder of the
// temporary folder, which it removes again:
//
//     nice build/bench/raw_bench.exe
//
// With --browser FOLDER (a Linux path) it writes the browser benchmark's
// folders instead, which it leaves: FOLDER/dng, 100 small DNG files, and
// FOLDER/jpeg, 100 JPEG files, each the preview of one of those DNG files:
//
//     build/bench/raw_bench.exe --browser /tmp/raws
//     DISPLAY=:N build/bench/browser_bench.exe /tmp/raws/dng /tmp/raws/jpeg
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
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
#include "forked_process.h"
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

// A folder of the temporary folder, removed with the files written into it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + "raw_bench";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        for (const std::string& name : names_)
            DeleteFileA((path_ + "\\" + name).c_str());
        RemoveDirectoryA(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The Windows path of a file named name written into it.
    std::string Add(const std::string& name)
    {
        names_.push_back(name);
        return path_ + "\\" + name;
    }

private:
    std::string path_;
    std::vector<std::string> names_;
};

// The milliseconds decoder's Decode of data takes in a process forked from
// this one, which has made no decode (a process decodes once,
// RawDecoderCore.h), as the raw helper forks a worker for each decode; timed
// in that process from the call to its return: the decoder's own time,
// without a helper's requests and answers. Negative when the process gives
// no time.
double ForkedDecodeMilliseconds(rawcore::Decoder& decoder, const unsigned char* data, std::size_t size)
{
    const vt_test::Forked forked = vt_test::RunForked([&](int out) {
        int width = 0, height = 0;
        const double ms = Median(1, [&] { delete[] decoder.Decode(data, size, &width, &height); });
        return vt_test::Put(out, &ms, sizeof ms);
    });
    double ms = -1;
    if (forked.output.size() == sizeof ms)
        std::memcpy(&ms, forked.output.data(), sizeof ms);
    return ms;
}

// The median of runs of work, each after a pause that lets the helper have
// its next worker ready, as it has for a photo opened by a user.
double MedianAfterPause(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        Sleep(200);
        times.push_back(Median(1, work));
    }
    return Median(times);
}

void Compare(const char* what, int decodeRuns, const std::string& windowsPath, const std::string& helper)
{
    std::unique_ptr<imagekit::Source> file = imagekit::Source::Open(windowsPath.c_str());
    if (!file) {
        std::printf("%s: cannot read the file\n", what);
        return;
    }
    const int previewRuns = 31;
    const std::string unixPath = UnixName(windowsPath);
    const unsigned char* data = file->Data();
    const std::size_t size = file->Size();
    std::vector<unsigned char> jpeg;
    const std::unique_ptr<rawcore::Decoder> decoder = rawcore::Decoder::Create();
    if (!decoder) {
        std::printf("%s: no memory for a decoder\n", what);
        return;
    }
    const double previewIn = Median(previewRuns, [&] { decoder->Preview(data, size, jpeg); });
    const double previewApart =
        Median(previewRuns, [&] { rawhelper::ExtractPreviewAt(helper.c_str(), unixPath.c_str(), jpeg); });
    const double previewCopied =
        Median(previewRuns, [&] { rawhelper::ExtractPreview(helper.c_str(), data, size, jpeg); });
    CRasterImage image;
    const double loadRaw = Median(previewRuns, [&] { image.LoadRaw(windowsPath.c_str()); });
    int w = 0, h = 0;
    std::vector<double> decodesIn;
    for (int i = 0; i < decodeRuns; ++i)
        decodesIn.push_back(ForkedDecodeMilliseconds(*decoder, data, size));
    const auto decodeApart = [&] { delete[] rawhelper::DecodeRawAt(helper.c_str(), unixPath.c_str(), &w, &h); };
    const double in = Median(decodesIn);
    const double apart = MedianAfterPause(decodeRuns, decodeApart);
    const double backToBack = Median(decodeRuns, decodeApart);
    const double front = MedianAfterPause(decodeRuns, [&] { delete[] DecodeRawToRgb(windowsPath.c_str(), &w, &h); });
    std::printf("%s (%zu bytes, %d x %d)\n", what, size, w, h);
    std::printf("  preview  in process %8.2f ms   apart %8.2f ms (+%.2f)   from a copy %8.2f ms   LoadRaw %8.2f ms"
                "   (medians of %d)\n",
                previewIn, previewApart, previewApart - previewIn, previewCopied, loadRaw, previewRuns);
    std::printf("  decode   in process %8.2f ms   apart %8.2f ms (%+.1f %%)   back to back %8.2f ms"
                "   DecodeRawToRgb %8.2f ms   (medians of %d)\n",
                in, apart, (apart / in - 1) * 100, backToBack, front, decodeRuns);
}

// The browser benchmark's folders of 100 small DNG files and of their 100
// previews as JPEG files, under folder.
int WriteBrowserFolders(const std::string& folder)
{
    const std::string dng = folder + "/dng", jpeg = folder + "/jpeg";
    for (const std::string& path : {folder, dng, jpeg})
        CreateDirectoryA(DosName(path.c_str()).c_str(), nullptr);
    for (int i = 0; i < 100; ++i) {
        vt_test::DngSpec spec;
        spec.xTrans = i % 3 == 0;
        spec.previewRed = 40 + i * 2;
        const std::string name = "photo" + std::to_string(i);
        const std::string dngPath = dng + "/" + name + ".dng";
        std::unique_ptr<imagekit::Source> written;
        if (vt_test::WriteDng(dngPath, spec))
            written = imagekit::Source::Open(DosName(dngPath.c_str()).c_str());
        std::vector<unsigned char> preview;
        if (!written ||
            rawcore::ExtractPreview(written->Data(), written->Size(), preview) != rawcore::PreviewKind::Jpeg ||
            !std::ofstream(jpeg + "/" + name + ".jpg", std::ios::binary)
                 .write(reinterpret_cast<const char*>(preview.data()), std::streamsize(preview.size()))) {
            std::printf("cannot write %s\n", name.c_str());
            return 1;
        }
    }
    std::printf("%s: 100 DNG files\n%s: their 100 previews\n", dng.c_str(), jpeg.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--browser") == 0)
        return WriteBrowserFolders(argv[2]);
    std::printf("load average %s\n", LoadAverage().c_str());
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string helper = UnixName(module);
    helper = helper.substr(0, helper.rfind('/') + 1) + "veltrane-raw";

    ScratchFolder folder;
    const std::string smallFile = folder.Add("small.dng");
    vt_test::WriteDng(UnixName(smallFile), vt_test::DngSpec());
    Compare("small DNG 96 x 64", 15, smallFile, helper);
    vt_test::DngSpec spec;
    spec.rawWidth = 4000;
    spec.rawHeight = 3000;
    const std::string largeFile = folder.Add("large.dng");
    vt_test::WriteDng(UnixName(largeFile), spec);
    Compare("DNG 4000 x 3000", 5, largeFile, helper);
    std::printf("load average %s\n", LoadAverage().c_str());
    return 0;
}
