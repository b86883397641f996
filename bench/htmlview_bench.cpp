// The HTML control showing the help pane's first page: loading index.htm
// (read, parse, lay out) and painting it, in a window of the help pane's
// size. Prints the median of 20 loads with their paint: of the same page
// again, and of the page after another one (tone.htm, so the scroll bar
// changes too); and of 20 paints.
//
//   htmlview_bench.exe [page.htm [other.htm]] [--size WIDTHxHEIGHT] [--show SECONDS]
//
// --size sets the window's size (the quick guide's is about 380x300). With
// --show the window stays on the display for that long afterwards, for a
// screenshot.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "htmlview.h"

namespace {

double Milliseconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> pages;
    int showSeconds = 0;
    int width = 260;
    int height = 600;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--show") && i + 1 < argc)
            showSeconds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else
            pages.push_back(argv[i]);
    }
    if (pages.empty())
        pages.push_back(DosName(VELTRANE_PROGRAM_DIR "/help/index.htm"));
    if (pages.size() < 2)
        pages.push_back(DosName(VELTRANE_PROGRAM_DIR "/help/tone.htm"));
    const std::string& page = pages[0];
    const std::string& other = pages[1];
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!HtmlViewInitialize(instance))
        return 1;
    // By default a docked help pane's size: 260 pixels wide, as tall as a main window.
    HWND frame = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40, width + 2, height + 2,
                                 nullptr, nullptr, instance, nullptr);
    HWND view = CreateWindowExA(0, HTMLVIEW_CLASS, "<body>Missing Help file</body>", WS_CHILD | WS_VISIBLE,
                                0, 0, width, height, frame, HMENU(102), instance, nullptr);
    if (!frame || !view)
        return 1;

    // Loads a page and paints it; the time taken in milliseconds, below 0 on failure.
    auto show = [view](const std::string& path) {
        const auto start = std::chrono::steady_clock::now();
        if (!SendMessageA(view, HTMLVIEW_LOADFILE, 0, LPARAM(path.c_str()))) {
            std::fprintf(stderr, "cannot load %s\n", path.c_str());
            return -1.0;
        }
        UpdateWindow(view);
        return Milliseconds(start);
    };
    std::vector<double> again;
    std::vector<double> switched;
    std::vector<double> paints;
    for (int i = 0; i < 20; ++i) {
        const double same = show(page);
        const auto start = std::chrono::steady_clock::now();
        RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        paints.push_back(Milliseconds(start));
        if (show(other) < 0)
            return 1;
        const double after = show(page);
        if (same < 0 || after < 0)
            return 1;
        again.push_back(same);
        switched.push_back(after);
    }
    std::printf("%s in a %d x %d window, median of 20:\n", page.c_str(), width, height);
    std::printf("  load and paint, the same page again: %6.2f ms\n", Median(again));
    std::printf("  load and paint, after another page:  %6.2f ms\n", Median(switched));
    std::printf("  paint alone:                         %6.2f ms\n", Median(paints));

    for (DWORD end = GetTickCount() + DWORD(showSeconds) * 1000; GetTickCount() < end;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(20);
    }
    DestroyWindow(frame);
    return 0;
}
