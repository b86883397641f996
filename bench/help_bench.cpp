// The help pane in the running program: the application starts on a
// profile whose "NormalLayout" docks the help pane beside the adjust pane
// (stored with the toolkit's layout save), then the frame asks the pane for
// index.htm (read, laid out and painted in the docked pane), median of 20:
// after another page (sourcebrowser.htm, as when the file browser closes),
// the same page again, and a missing page that falls back to index.htm.
// The help pages are read from the help folder beside this program, which
// the build fills with the program's own.
//
//   WINEPREFIX=$PWD/build/testprefix DISPLAY=:N nice build/bench/help_bench.exe [--show SECONDS]
//
// With --show the main window stays up that long afterwards, for a
// screenshot. The profile's "NormalLayout" is left behind, so the program
// started in the same prefix afterwards shows the help pane too.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HelpPane.h"
#include "MainFrame.h"
#include "VeltraneApp.h"
#include "app_fixtures.h"
#include "bench_native.h"
#include "bench_support.h"
#include "platform/toolkit/docking_pane_layout.h"
#include "res/resource.h"

namespace {

class BenchApp : public CVeltraneApp {
public:
    int DoMessageBox(LPCSTR, UINT, UINT) override { return IDNO; }
};

BenchApp theApp;

bool StoreNormalLayout()
{
    CDockingPaneLayout layout;
    docking::DockingLayout& data = layout.GetData();
    return data.AddDocked(ID_PANE_PHOTO, docking::SideLeft, 200) &&
           data.AddDocked(ID_PANE_ADJUST, docking::SideRight, 200) &&
           data.AddDocked(ID_PANE_BROWSE, docking::SideBottom, 80) &&
           data.AddDocked(ID_PANE_HELP, docking::SideRight, 260) && layout.Save("NormalLayout");
}

}  // namespace

int main(int argc, char** argv)
{
    int showSeconds = 0;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--show") && i + 1 < argc)
            showSeconds = std::atoi(argv[++i]);

    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
    theApp.m_pszAppName = "Veltrane";
    theApp.SetRegistryKey("Orvendel");
    if (!StoreNormalLayout()) {
        std::printf("cannot store the layout\n");
        return 1;
    }
    std::string commandLine;
    theApp.m_lpCmdLine = &commandLine[0];
    theApp.m_hInstance = GetModuleHandleA(nullptr);
    if (!theApp.InitInstance())
        return 1;
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    vt_test::RunMessages(0);
    CHelpPane& pane = frame->GetHelpPane();
    HWND html = pane.GetHtmlWindow();
    if (!html) {
        std::printf("no help pane\n");
        return 1;
    }
    // Asks the pane for page and paints it; the time in milliseconds.
    auto show = [&](const char* page) {
        const auto start = std::chrono::steady_clock::now();
        frame->ShowHelpTopic(page);
        UpdateWindow(html);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> switched, again, fallback;
    for (int i = 0; i < 20; ++i) {
        show("sourcebrowser.htm");
        switched.push_back(show("index.htm"));
        again.push_back(show("index.htm"));
        show("sourcebrowser.htm");
        fallback.push_back(show("no-such-page.htm"));
    }
    CRect client;
    ::GetClientRect(html, &client);
    std::printf("help pane %ld x %ld, index.htm, median of 20 (load average %s):\n", long(client.Width()),
                long(client.Height()), LoadAverage().c_str());
    std::printf("  after another page:          %6.2f ms\n", Median(switched));
    std::printf("  the same page again:         %6.2f ms\n", Median(again));
    std::printf("  a missing page, the index:   %6.2f ms\n", Median(fallback));

    vt_test::RunMessages(DWORD(showSeconds) * 1000);
    frame->SendMessage(WM_CLOSE);
    vt_test::RunMessages(0);
    theApp.ExitInstance();
    return 0;
}
