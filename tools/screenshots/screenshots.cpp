// The screenshots of the help pages: the real program started on the
// display, put into each scene of the table below through the input a user
// gives it, and pictured once it has rendered and painted. The scenes run in
// order, each from where the one before left the program.
//
//   screenshots.exe FOLDER     (scripts/make-screenshots runs it on a
//                              virtual display of its own)
//
// Writes FOLDER\<scene>.png for every scene; exits non-zero when a scene
// fails.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "AdjustPane.h"
#include "BrowsePane.h"
#include "MainFrame.h"
#include "PresetPane.h"
#include "QuickGuideDlg.h"
#include "SplashWindow.h"
#include "VeltraneApp.h"
#include "VeltraneView.h"
#include "app/FileBrowserDlg.h"
#include "app_fixtures.h"
#include "browser/FilmStrip.h"
#include "browser/PresetFile.h"
#include "program_session.h"
#include "res/resource.h"
#include "screen_picture.h"

namespace {

// A storm over a road: dark ground under a bright sky, what tone mapping is for.
const char kPhoto[] = "Z:\\usr\\share\\backgrounds\\mate\\nature\\Storm.jpg";
// Its folder, the one the file browser shows: a dozen nature photos.
const char kPhotoFolder[] = "Z:\\usr\\share\\backgrounds\\mate\\nature\\";
// The preset applied in the preset pane's picture (its file's name).
const char kPreset[] = "2landscape";
// The main window's size: a laptop screen's.
const SIZE kFrameSize = {1280, 800};

RECT WindowArea(HWND window)
{
    RECT area;
    GetWindowRect(window, &area);
    return area;
}

RECT WholeFrame(ProgramSession& s)
{
    return WindowArea(s.Frame().m_hWnd);
}

RECT ViewArea(ProgramSession& s)
{
    return WindowArea(s.View().m_hWnd);
}

// The right part of the view beside the adjust pane's histogram, tone modes
// and first sliders.
RECT ToneArea(ProgramSession& s)
{
    const RECT pane = WindowArea(s.Adjust().m_hWnd);
    const RECT view = WindowArea(s.View().m_hWnd);
    return {pane.left - 360, view.top, pane.right, view.top + 600};
}

// The preset pane and the left part of the view beside it.
RECT PresetArea(ProgramSession& s)
{
    const RECT pane = WindowArea(s.Frame().GetPresetPane().m_hWnd);
    return {pane.left, pane.top, pane.right + 420, pane.bottom};
}

// The film strip in the bottom pane and the lower part of the view above it,
// once the strip's thumbnails are loaded.
RECT StripArea(ProgramSession& s)
{
    const RECT pane = WindowArea(s.Frame().GetBrowsePane().m_hWnd);
    return {pane.left, pane.top - 160, pane.right, pane.bottom};
}

void WaitForFilmStrip(ProgramSession& s)
{
    s.WaitUntil([&s] {
        CFilmStrip& strip = s.Frame().GetBrowsePane().GetFilmStrip();
        return strip.GetFileList().GetSize() > 0 && strip.GetSlots().PendingCount() == 0;
    });
}

// Opens the quick guide and waits until it is shown (the frame's idle work,
// which the session runs, keeps it in front of the main window).
void OpenQuickGuide(ProgramSession& s)
{
    s.Command(ID_SHOW_TUTORIAL);
    s.WaitUntil([] {
        CQuickGuideDlg* guide = CQuickGuideDlg::GetOpen();
        return guide && guide->IsWindowVisible();
    });
}

// The quick guide and the part of the main window around it, up to the
// frame's right and bottom edges.
RECT GuideArea(ProgramSession& s)
{
    const RECT guide = WindowArea(CQuickGuideDlg::GetOpen()->m_hWnd);
    const RECT frame = WholeFrame(s);
    return {guide.left - 80, guide.top - 80, frame.right, frame.bottom};
}

void ClickToneMode(ProgramSession& s, int button)
{
    s.Click(*s.Adjust().GetControl(button));
}

// Opens the file browser over the view on the photo's folder (the folder the
// browser was last left in) and waits until the thumbnails of its first
// screen are loaded.
void BrowsePhotoFolder(ProgramSession& s)
{
    AfxGetApp()->WriteProfileString("browser", "init", kPhotoFolder);
    s.Command(ID_OPEN_FILES);
    s.WaitUntil([&s] {
        CFileBrowserDlg* pane = s.View().GetBrowserPane();
        if (!pane)
            return false;
        CThumbBrowser& browser = pane->GetBrowser();
        // Each paint asks for the thumbnails of the cells it draws.
        browser.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return browser.GetItemCount() > 1 && browser.GetSlots().PendingCount() == 0;
    });
}

// Clicks the preset's cell in the preset pane's grid, as a user chooses it.
void ClickPreset(ProgramSession& s, const char* name)
{
    CPresetGrid& grid = s.Frame().GetPresetPane().GetGrid();
    int index = 0;
    while (index < grid.GetCount() && !(PresetNameOfPath(grid.GetItemPath(index)) == name))
        ++index;
    const CPresetGrid::Layout layout = grid.GetLayout();
    if (index == grid.GetCount() || layout.cellWidth <= 0) {
        // No such preset: the scene waits for one that never comes and fails.
        s.WaitUntil([] { return false; });
        return;
    }
    const int columns = std::max(1, (layout.content.Width() - 8) / layout.cellWidth);
    const int row = index / columns;
    const int column = index % columns;
    s.Click(grid, {column * layout.cellWidth + layout.cellWidth / 2,
                   layout.content.top + grid.GetScrollOffset() + row * layout.rowHeight + layout.rowHeight / 2});
}

BOOL CALLBACK AddDroppedList(HWND window, LPARAM area)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && strcmp(name, "ComboLBox") == 0) {
        const RECT list = WindowArea(window);
        UnionRect(reinterpret_cast<RECT*>(area), reinterpret_cast<RECT*>(area), &list);
    }
    return TRUE;
}

// A dialog with the list of its combo box id dropped down, and the area of both.
RECT DropDown(HWND dialog, int id)
{
    SendDlgItemMessageA(dialog, id, CB_SHOWDROPDOWN, TRUE, 0);
    vt_test::RunMessages(300);
    RECT area = WindowArea(dialog);
    EnumThreadWindows(GetCurrentThreadId(), AddDroppedList, LPARAM(&area));
    return area;
}

// The file dialog's list of file types.
const int kFileTypeBox = 0x470;

struct Scene {
    const char* file;                  // the picture's name, without ".png"
    void (*act)(ProgramSession&);      // puts the program into the scene
    RECT (*area)(ProgramSession&);     // what is pictured, in screen coordinates
    int maxWidth;                      // wider pictures are scaled down to this
    UINT dialogCommand;                // when set, opens the modal dialog pictured instead
    RECT (*dialogArea)(HWND);          // prepares that dialog and gives the area pictured
};

const Scene kScenes[] = {
    // The empty window once the splash has closed itself.
    {"shot-start", [](ProgramSession& s) { s.WaitUntil([] { return !CSplashWindow::GetShown(); }); }, WholeFrame, 720},
    {"shot-browser", BrowsePhotoFolder, WholeFrame, 720},
    // The quick guide over the empty window, on its first page (which shows
    // the two pictures above).
    {"shot-guide",
     [](ProgramSession& s) {
         s.Command(ID_OPEN_FILES);  // closes the browser
         OpenQuickGuide(s);
     },
     GuideArea, 720},
    {"shot-photo",
     [](ProgramSession& s) {
         if (CQuickGuideDlg* guide = CQuickGuideDlg::GetOpen())
             guide->PostMessage(WM_COMMAND, IDCANCEL);
         s.Drop(kPhoto);
     },
     WholeFrame, 720},
    // The folder the browser listed is the film strip's; the photo's cell is
    // selected.
    {"shot-filmstrip", WaitForFilmStrip, StripArea, 720},
    {"shot-tone-normal-plus", [](ProgramSession& s) { ClickToneMode(s, IDC_TONE_NORMAL_PLUS); }, ToneArea, 480},
    {"shot-tone-dynamic", [](ProgramSession& s) { ClickToneMode(s, IDC_TONE_DYNAMIC); }, ToneArea, 480},
    {"shot-tone-extreme", [](ProgramSession& s) { ClickToneMode(s, IDC_TONE_EXTREME); }, ToneArea, 480},
    {"shot-tone-normal", [](ProgramSession& s) { ClickToneMode(s, IDC_TONE_NORMAL); }, ToneArea, 480},
    {"shot-zoom",
     [](ProgramSession& s) {
         s.Command(ID_ZOOM_IN);
         s.Command(ID_ZOOM_IN);
     },
     ViewArea, 520},
    {"shot-split",
     [](ProgramSession& s) {
         s.Command(ID_ZOOM_FIT);
         s.Command(ID_SPLIT_VIEW);
     },
     ViewArea, 520},
    {"shot-export",
     [](ProgramSession& s) {
         s.Command(ID_SPLIT_VIEW);
         // The dialog opens in the current folder on a first export: the
         // user's pictures rather than the build's.
         char pictures[MAX_PATH] = {};
         SHGetFolderPathA(nullptr, CSIDL_MYPICTURES, nullptr, 0, pictures);
         SetCurrentDirectoryA(pictures);
     },
     nullptr, 640, ID_FILE_SAVE, [](HWND dialog) { return DropDown(dialog, kFileTypeBox); }},
    // After the tone pictures, which show the first start's settings.
    {"shot-presets", [](ProgramSession& s) { ClickPreset(s, kPreset); }, PresetArea, 520},
    // The batch dialog: a scene goes here.
};

bool TakeScene(ProgramSession& session, const Scene& scene, const std::string& path)
{
    scene.act(session);
    if (!session.Settle())
        return false;
    if (!scene.dialogCommand)
        return SaveScreenArea(scene.area(session), scene.maxWidth, path);
    bool saved = false;
    const bool shown = session.WithDialog(scene.dialogCommand, [&](HWND dialog) {
        saved = SaveScreenArea(scene.dialogArea(dialog), scene.maxWidth, path);
    });
    return shown && saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots.exe FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    ProgramSession session;
    if (!session.Start(kFrameSize)) {
        std::fprintf(stderr, "screenshots: the program did not start\n");
        return 1;
    }
    int failed = 0;
    for (const Scene& scene : kScenes) {
        const DWORD start = GetTickCount();
        const std::string path = folder + "\\" + scene.file + ".png";
        if (TakeScene(session, scene, path)) {
            std::printf("%s.png (%u ms)\n", scene.file, unsigned(GetTickCount() - start));
        } else {
            std::fprintf(stderr, "screenshots: scene %s failed\n", scene.file);
            ++failed;
        }
        std::fflush(stdout);
    }
    session.Stop();
    return failed ? 1 : 0;
}
