// The thumbnail browser on the folders of the mate-backgrounds package: the
// time from listing to a first screen whose thumbnails are all painted, the
// time to load every thumbnail (screen by screen, as a user scrolling down
// would), thumbnails per second, and the memory the 200-slot cache holds;
// then, file by file, what one thumbnail costs: decoding at the reduced size
// the loader asks for, and scaling into the thumbnail box. Folder times are
// medians of three runs; the load average is printed first and last.
// Other folders (Linux paths, raw_bench's folder of raw files for one) can be
// named on the command line instead.
// Needs a display: DISPLAY=:N WINEPREFIX=$PWD/build/testprefix build/bench/browser_bench.exe [folder...]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_native.h"
#include "bench_support.h"
#include "browser/ThumbBrowser.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void PumpOnce()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps messages (the loader's invalidations bring the paints) until the
// cells on screen have all their thumbnails, then paints the last of them.
void WaitForScreen(CThumbBrowser& browser)
{
    browser.UpdateWindow();
    do {
        PumpOnce();
        Sleep(2);
    } while (browser.GetSlots().PendingCount() > 0);
    browser.UpdateWindow();
}

struct FolderRun {
    double first = 0, all = 0;
    int files = 0, held = 0;
    size_t bytes = 0;
};

FolderRun MeasureOnce(HWND host, const char* folder)
{
    const std::string path = DosName(folder);
    CThumbBrowser browser("");
    HWND place = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1210, 800, host, nullptr, nullptr, nullptr);
    browser.CreateOver(CWnd::FromHandle(host), CWnd::FromHandle(place), 0);
    browser.LoadIcons();

    const auto start = Clock::now();
    browser.SetFolder(path.c_str(), FALSE);
    WaitForScreen(browser);
    const double first = Ms(start);
    RECT c;
    browser.GetClientRect(&c);
    int files = 0;
    for (int i = 0; i < browser.GetItemCount(); ++i)
        files += !browser.GetItem(i).folder;
    // Screen by screen to the end, held at the last screen (no springs).
    const BrowserGrid grid = MakeGrid(c.right, ColumnsForWidth(c.right), 0.75f);
    const int limit = ScrollLimit(c.bottom, browser.GetItemCount(), grid, false);
    while (browser.m_scrollOffset > limit) {
        browser.PageDown();
        browser.KillTimer(1);
        browser.m_scrollOffset = std::max(browser.m_scrollOffset, limit);
        WaitForScreen(browser);
    }
    const double all = Ms(start);
    size_t bytes = 0;
    int held = 0;
    browser.GetSlots().ForEachThumbnail([&](const CRasterImage& image) {
        bytes += image.GetBufferSize();
        held += image.HasPixels();
    });
    browser.DestroyWindow();
    DestroyWindow(place);
    return FolderRun{first, all, files, held, bytes};
}

void Measure(HWND host, const char* folder)
{
    std::vector<FolderRun> runs;
    for (int i = 0; i < 3; ++i)
        runs.push_back(MeasureOnce(host, folder));
    const auto median = [&](double FolderRun::*field) {
        std::vector<double> values;
        for (const FolderRun& r : runs)
            values.push_back(r.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double first = median(&FolderRun::first), all = median(&FolderRun::all);
    const FolderRun& r = runs.back();
    std::printf("%-40s %3d files  first screen %7.0f ms  all %7.0f ms  %6.1f thumbnails/s  cache %d thumbnails, %.1f MB\n",
                folder, r.files, first, all, all > 0 ? r.files * 1000.0 / all : 0.0, r.held, r.bytes / 1048576.0);
}

// Decoding and scaling of each file as the loader does them, for a box of
// the size a 1210-pixel-wide browser asks for (140 x 131 in 8 columns).
void MeasureFiles(const char* folder)
{
    const int tw = 140, th = 131;
    WIN32_FIND_DATAA entry;
    const std::string dos = DosName(folder);
    HANDLE find = FindFirstFileA((dos + "\\*.*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string path = dos + "\\" + entry.cFileName;
        if (!CThumbBrowser::IsAcceptedFile(path.c_str()))
            continue;
        CRasterImage loaded, thumb;
        const double decode = Best(3, [&] {
            loaded.SetDecodeSize(tw, th);
            loaded.Load(path.c_str(), FileTypeFromExtension(path.c_str()), 0);
        });
        const int w = int(loaded.GetWidth()), h = int(loaded.GetHeight());
        const float scale = std::max(float(w) / tw, float(h) / th);
        const SIZE size = {std::max(int(w / scale), 1), std::max(int(h / scale), 1)};
        const double scaling = Best(3, [&] { thumb.ScaleFrom(size, loaded); });
        std::printf("  %-44s decoded %5d x %-5d %7.1f ms, scaled %6.1f ms\n", entry.cFileName, w, h, decode, scaling);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> folders = {"/usr/share/backgrounds/mate/nature", "/usr/share/backgrounds/mate/desktop",
                                        "/usr/share/backgrounds/mate/abstract"};
    if (argc > 1)
        folders.assign(argv + 1, argv + argc);
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 1210, 800, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    std::printf("load average %s\n", LoadAverage().c_str());
    for (const char* folder : folders)
        Measure(host, folder);
    DestroyWindow(host);
    for (const char* folder : folders) {
        std::printf("%s\n", folder);
        MeasureFiles(folder);
    }
    std::printf("load average %s\n", LoadAverage().c_str());
    return 0;
}
