// A batch run of photos as the program does it: the batch dialog's worker
// over a list of files (naming, the guard against writing over an input,
// the per-file step, the preview of each written file), at full size and
// fitted into 1200 x 900, beside a single export of each of the same photos
// (open, tone map, save) through the document. Prints photos per minute,
// the batch's cost per photo over the single export, and the process's
// peak memory. Needs a display (the dialog is a window).
//
//     DISPLAY=:90 nice build/bench/batch_bench.exe [Linux paths of photos]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "VeltraneDoc.h"
#include "bench_native.h"
#include "bench_support.h"
#include "browser/BatchDialog.h"
#include "platform/framework/app.h"
#include "res/resource.h"

namespace {

class BenchApp : public CWinApp {
public:
    BenchApp() : CWinApp("Veltrane") { SetRegistryKey("VeltraneBatchBench"); }
    ~BenchApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneBatchBench"); }
};
BenchApp theApp;

const char* const kDefaultPhotos[] = {
    "/usr/share/backgrounds/mate/nature/Aqua.jpg",        "/usr/share/backgrounds/mate/nature/Blinds.jpg",
    "/usr/share/backgrounds/mate/nature/Dune.jpg",        "/usr/share/backgrounds/mate/nature/FreshFlower.jpg",
    "/usr/share/backgrounds/mate/nature/Garden.jpg",      "/usr/share/backgrounds/mate/nature/GreenMeadow.jpg",
    "/usr/share/backgrounds/mate/nature/LadyBird.jpg",    "/usr/share/backgrounds/mate/nature/RainDrops.jpg",
};

// Milliseconds of one batch run over files into folder with the size type.
double RunBatch(CVeltraneDoc& doc, CStringArray& files, const std::string& folder, int sizeType)
{
    theApp.WriteProfileInt("Batch", "OutputType", BatchOneFolder);
    theApp.WriteProfileString("Batch", "TempOut", folder.c_str());
    theApp.WriteProfileInt("Batch", "SizeType", sizeType);
    CBatchDialog dialog(nullptr);
    dialog.m_files = &files;
    dialog.m_document = &doc;
    dialog.Create(IDD_BATCH, nullptr);
    dialog.ShowWindow(SW_SHOW);
    const auto start = std::chrono::steady_clock::now();
    dialog.SendMessage(WM_COMMAND, IDOK);
    MSG msg;
    while (dialog.IsBatchRunning()) {
        if (!GetMessageA(&msg, nullptr, 0, 0))
            break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    dialog.DestroyWindow();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> photos;
    for (int i = 1; i < argc; ++i)
        photos.push_back(DosName(argv[i]));
    if (photos.empty())
        for (const char* p : kDefaultPhotos)
            photos.push_back(DosName(p));
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "batch_bench";
    CreateDirectoryA(folder.c_str(), nullptr);

    std::printf("load average: %s\n", LoadAverage().c_str());
    CVeltraneDoc doc;
    CStringArray files;
    for (const std::string& p : photos)
        files.Add(p.c_str());
    const int n = int(photos.size());

    // The single exports first: open each photo, tone map it, save it.
    const std::string single = folder + "\\single.jpg";
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& p : photos) {
        doc.OpenImage(p.c_str());
        doc.ExportTo(single.c_str(), 0);
    }
    const double exportMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d photos, one export each (open, tone map, save): %8.0f ms, %5.1f photos per minute\n", n,
                exportMs, n * 60000.0 / exportMs);

    const double fullMs = RunBatch(doc, files, folder, 0);
    std::printf("batch at full size:                        %8.0f ms, %5.1f photos per minute, %+5.1f%% over the exports\n",
                fullMs, n * 60000.0 / fullMs, (fullMs / exportMs - 1) * 100);
    const double fitMs = RunBatch(doc, files, folder, 1);
    std::printf("batch fitted into 1200 x 900:              %8.0f ms, %5.1f photos per minute\n", fitMs,
                n * 60000.0 / fitMs);
    std::printf("peak memory of the process:                %8.0f MB\n", PeakMemoryMegabytes());
    std::printf("load average: %s\n", LoadAverage().c_str());

    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*.jpg").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do
            DeleteFileA((folder + "\\" + found.cFileName).c_str());
        while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
    return 0;
}
