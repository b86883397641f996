// The running program's main window: start-up to the painted main frame;
// a drop of the Elephants photo to the first painted visible region, beside
// the JPEG decoder's own time for the photo; and one slider step (the
// drag's quick preview painted) at the fitted zoom, median of 50.
//
//   WINEPREFIX=$PWD/build/testprefix DISPLAY=:N nice build/bench/shell_bench.exe [photo]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AdjustPane.h"
#include "MainFrame.h"
#include "PhotoLoader.h"
#include "RasterImage.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "app_fixtures.h"
#include "bench_support.h"
#include "res/resource.h"

namespace {

class BenchApp : public CVeltraneApp {
public:
    int DoMessageBox(LPCSTR, UINT, UINT) override { return IDNO; }
};

BenchApp theApp;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Dispatches what is queued, paint included, until the queue is empty.
void Drain()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!theApp.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

bool NeedsPaint(HWND hwnd)
{
    return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string photo = DosName(argc > 1 ? argv[1] : kElephants);
    if (photo.empty()) {
        std::printf("no photo\n");
        return 1;
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
    theApp.m_pszAppName = "Veltrane";
    std::string commandLine;
    theApp.m_lpCmdLine = &commandLine[0];
    theApp.m_hInstance = GetModuleHandleA(nullptr);

    // Start-up: the application's start-up, then everything it queued
    // until the frame and the view have painted.
    auto start = Clock::now();
    if (!theApp.InitInstance())
        return 1;
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    auto* view = dynamic_cast<CVeltraneView*>(frame->GetActiveView());
    auto* doc = dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument());
    do
        Drain();
    while (NeedsPaint(frame->m_hWnd) || NeedsPaint(view->m_hWnd));
    const double startup = Since(start);
    // The refit 300 ms after the window's last size change, which start-up
    // made, has nothing to fit yet; left pending, it would fire during the
    // drop below and fit the photo a second time.
    Sleep(400);
    Drain();

    // The JPEG decoder's own time for the photo.
    const double decode = Best(3, [&] {
        CRasterImage image;
        LoadPhoto(photo.c_str(), image);
    });

    // The drop: posted like the shell's, through to the painted region.
    start = Clock::now();
    PostMessageA(frame->m_hWnd, WM_DROPFILES, WPARAM(vt_test::MakeDrop({photo})), 0);
    do
        Drain();
    while (!doc->IsProcessed() || NeedsPaint(view->m_hWnd));
    const double drop = Since(start);
    // The refit 300 ms after the window's last size change is not part of it.
    Sleep(400);
    Drain();

    // Slider steps: the exposure slider moved while held (code 5), the
    // quick preview rendered and painted.
    CAdjustPane& pane = frame->GetAdjustPane();
    HWND slider = pane.GetControl(IDC_SLIDER_EXPOSURE)->m_hWnd;
    std::vector<double> steps;
    for (int i = 0; i < 50; ++i) {
        pane.SetSliderPos(IDC_SLIDER_EXPOSURE, 60 + (i % 2) * 40 + i);
        start = Clock::now();
        pane.SendMessage(WM_HSCROLL, MAKEWPARAM(5, 0), LPARAM(slider));
        Drain();
        steps.push_back(Since(start));
    }
    std::sort(steps.begin(), steps.end());

    std::printf("photo %s: %d x %d, fitted zoom %.4f, view %ld x %ld\n", photo.c_str(),
                doc->GetSourceDib().GetWidth(), doc->GetSourceDib().GetHeight(), view->GetZoom(),
                long(view->GetDrawableArea().Width()), long(view->GetDrawableArea().Height()));
    std::printf("start-up to the painted main frame:      %8.1f ms\n", startup);
    std::printf("JPEG decoder alone (best of 3):          %8.1f ms\n", decode);
    std::printf("drop to the painted visible region:      %8.1f ms (%.1f ms beyond the decoder)\n", drop,
                drop - decode);
    std::printf("slider step, quick preview painted:      %8.1f ms median of 50 (min %.1f, max %.1f)\n",
                steps[steps.size() / 2], steps.front(), steps.back());

    frame->SendMessage(WM_CLOSE);
    Drain();
    theApp.ExitInstance();
    return 0;
}
