// The browse pane: on its own with a document that records what it is asked
// to open (a click on a strip cell opens that file; without a document
// nothing; a new list with or without a changed current file), and in the
// running program as docking pane 255, where the strip's selection follows
// the document (also when the open photo's folder is listed again with files
// added or removed, and when a chosen file cannot be opened), the frame
// forwards the first wheel message of a burst and dims the strip while the
// file browser is open. With it the file browser of the running program:
// the open photo highlighted when it opens again, and the folder list
// going up with it.
#include <windows.h>

#include <string>
#include <vector>

#include "BrowsePane.h"
#include "MainFrame.h"
#include "SplashWindow.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "app/FileBrowserDlg.h"
#include "app_fixtures.h"
#include "driven_ticks.h"
#include "gtest_wine.h"
#include "browser/BatchDialog.h"
#include "browser/BrowserGeometry.h"
#include "rules/PathText.h"
#include "res/resource.h"
#include "screen_shot.h"
#include "test_paths.h"
#include "user_input.h"

namespace {

class PaneApp : public CVeltraneApp {
public:
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override
    {
        prompts.push_back(prompt);
        if (std::string(prompt).rfind("Сохранить изменения", 0) == 0) {
            ++questions;
            if (watchedWindow && IsWindow(watchedWindow) && IsWindowVisible(watchedWindow))
                ++questionsOverWatched;
        }
        return IDNO;
    }
    // The save questions asked.
    int questions = 0;
    std::vector<std::string> prompts;
    // A window that no question may stand over.
    HWND watchedWindow = nullptr;
    int questionsOverWatched = 0;
};

PaneApp theApp;

class RecordingDoc : public CVeltraneDoc {
public:
    int OpenImage(LPCSTR path) override
    {
        opened.push_back(path);
        return 1;
    }
    std::vector<std::string> opened;
};

const char* const kNature[] = {"Aqua.jpg",   "Blinds.jpg",      "Dune.jpg",     "FreshFlower.jpg",
                               "Garden.jpg", "GreenMeadow.jpg", "LadyBird.jpg", "RainDrops.jpg",
                               "Storm.jpg",  "TwoWings.jpg",    "Wood.jpg",     "YellowFlower.jpg"};

CStringArray NatureFiles()
{
    CStringArray files;
    for (const char* name : kNature)
        files.Add(vt_test::MatePhoto(std::string("nature/") + name).c_str());
    return files;
}

void ClickStrip(CFilmStrip& strip, int x)
{
    const int y = 20;
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

class LonePane : public testing::Test {
protected:
    void SetUp() override
    {
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 700, 100, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_pane.Create(CWnd::FromHandle(m_parent)));
        m_pane.MoveWindow(0, 0, 700, 100);
        m_pane.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_pane.DestroyWindow();
        DestroyWindow(m_parent);
    }

    HWND m_parent = nullptr;
    CBrowsePane m_pane;
    RecordingDoc m_doc;
};

TEST_F(LonePane, ClickOnACellOpensItsFileInTheDocument)
{
    CFilmStrip& strip = m_pane.GetFilmStrip();
    RECT client, stripRect;
    m_pane.GetClientRect(&client);
    strip.GetClientRect(&stripRect);
    EXPECT_EQ(stripRect.right, client.right);
    EXPECT_EQ(stripRect.bottom, client.bottom);

    const CStringArray files = NatureFiles();
    m_pane.SetFileList(files, TRUE);
    strip.UpdateWindow();
    const int cell = strip.GetCellWidth();
    ASSERT_GT(cell, 0);
    // Without a document a click opens nothing.
    ClickStrip(strip, cell + cell / 2);
    vt_test::RunMessages(30);
    EXPECT_EQ(strip.GetSelected(), 1);

    m_pane.SetDocument(&m_doc);
    ClickStrip(strip, 2 * cell + cell / 2);
    vt_test::RunMessages(30);
    ASSERT_EQ(m_doc.opened.size(), 1u);
    EXPECT_EQ(m_doc.opened[0], files[2].str());
    // A drag opens nothing.
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 20));
    strip.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 20));
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 20));
    vt_test::RunMessages(30);
    EXPECT_EQ(m_doc.opened.size(), 1u);
    m_pane.SetDocument(nullptr);
}

// The same list again keeps the selection when the current file is the same
// and drops it, back at the first cell, when it changed.
TEST_F(LonePane, NewListsKeepOrResetTheSelection)
{
    CFilmStrip& strip = m_pane.GetFilmStrip();
    const CStringArray files = NatureFiles();
    m_pane.SetFileList(files, TRUE);
    m_pane.SelectFile(files[9]);
    EXPECT_EQ(strip.GetSelected(), 9);
    const int shown = strip.GetScrollOffset();
    EXPECT_LT(shown, 0);
    m_pane.SetFileList(files, FALSE);
    EXPECT_EQ(strip.GetSelected(), 9);
    EXPECT_EQ(strip.GetScrollOffset(), shown);
    m_pane.SetFileList(files, TRUE);
    EXPECT_EQ(strip.GetSelected(), -1);
    EXPECT_EQ(strip.GetScrollOffset(), 0);

    m_pane.InvalidateStrip(TRUE);
    EXPECT_TRUE(strip.IsDimmed());
    m_pane.InvalidateStrip(FALSE);
    EXPECT_FALSE(strip.IsDimmed());
    // A hidden pane does not take the wheel.
    m_pane.ShowWindow(SW_HIDE);
    EXPECT_EQ(m_pane.ForwardMouseWheel(0, -120, 100, 100), 0);
}

class ProgramPane : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
        vt_test::KeepQuickGuideClosedAtStart();
        theApp.m_pszAppName = "Veltrane";
        theApp.m_lpCmdLine = m_commandLine;
        theApp.m_hInstance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        doc = dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        vt_test::RunMessages(100);
    }
    void TearDown() override
    {
        if (theApp.m_pMainWnd) {
            theApp.m_pMainWnd->SendMessage(WM_CLOSE);
            vt_test::RunMessages(50);
        }
        theApp.ExitInstance();
    }

    char m_commandLine[1] = {0};
    CMainFrame* frame = nullptr;
    CVeltraneDoc* doc = nullptr;
};

TEST_F(ProgramPane, TheStripFollowsTheDocumentTheWheelAndTheFileBrowser)
{
    CBrowsePane& pane = frame->GetBrowsePane();
    ASSERT_NE(pane.GetSafeHwnd(), nullptr);
    CFilmStrip& strip = pane.GetFilmStrip();
    ASSERT_NE(strip.GetSafeHwnd(), nullptr);
    // The nature and desktop photos: more than the strip shows at once.
    CStringArray files = NatureFiles();
    for (const char* name : {"Float-into-MATE.png", "GreenTraditional.jpg", "MATE-Stripes-Dark.png",
                             "MATE-Stripes-Light.png", "Stripes.png", "Ubuntu-Mate-Cold-no-logo.png",
                             "Ubuntu-Mate-Dark-no-logo.png", "Ubuntu-Mate-Radioactive-no-logo.png",
                             "Ubuntu-Mate-Warm-no-logo.png"})
        files.Add(vt_test::MatePhoto(std::string("desktop/") + name).c_str());
    pane.SetFileList(files, TRUE);
    vt_test::RunMessages(50);

    // Opening a photo selects its cell; one in view scrolls nothing. How
    // many cells are in view depends on the window the test gets.
    RECT r;
    strip.GetClientRect(&r);
    const int cell = strip.GetCellWidth();
    ASSERT_GT(cell, 0);
    const int whole = r.right / cell;
    ASSERT_GE(whole, 3) << "the strip is " << r.right << " pixels wide";
    ASSERT_LT(whole, files.GetSize());
    const int lastInView = whole - 1;
    ASSERT_EQ(doc->OpenImage(files[lastInView]), 1);
    EXPECT_EQ(strip.GetSelected(), lastInView);
    ASSERT_EQ(strip.GetScrollOffset(), 0);

    // A click on a cell opens its photo in the document.
    ClickStrip(strip, 2 * cell + cell / 2);
    vt_test::RunMessages(100);
    EXPECT_EQ(strip.GetSelected(), 2);
    EXPECT_EQ(doc->GetSourcePath().str(), files[2].str());

    // Opening a photo out of view brings its cell into view.
    const int last = int(files.GetSize()) - 1;
    ASSERT_EQ(doc->OpenImage(files[last]), 1);
    EXPECT_EQ(strip.GetSelected(), last);
    const int left = strip.GetScrollOffset() + last * cell;
    EXPECT_GE(left, 0);
    EXPECT_LE(left + cell, r.right);

    // The frame hands the first wheel message of a burst to the strip:
    // after a pause, a second message 20 ms after the first is not passed
    // on, a third 40 ms later is. The frame reads the time from a clock the
    // test drives.
    ASSERT_EQ(doc->OpenImage(files[0]), 1);
    vt_test::RunMessages(50);
    ASSERT_EQ(strip.GetScrollOffset(), 0);
    POINT over = {r.right / 2, r.bottom / 2};
    strip.ClientToScreen(&over);
    {
        vt_test::DrivenTicks ticks;
        ASSERT_TRUE(ticks.Active());
        const int step = strip.GetCellWidth() / 2;
        const struct {
            DWORD after;
            int offset;
        } steps[] = {{1000, -step}, {20, -step}, {40, -2 * step}};
        for (const auto& s : steps) {
            ticks.Advance(s.after);
            frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(over.x, over.y));
            EXPECT_EQ(strip.GetScrollOffset(), s.offset) << s.after << " ms after the one before";
        }
    }

    // Undimmed and loaded: the picture of the strip in the program.
    const DWORD start = GetTickCount();
    do {
        vt_test::RunMessages(50);
    } while (strip.GetSlots().PendingCount() > 0 && GetTickCount() - start < 20000);
    strip.Invalidate(FALSE);
    strip.UpdateWindow();
    // The maximised frame reaches past the screen's edges: only the screen.
    RECT window, frameRect;
    frame->GetWindowRect(&frameRect);
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&window, &frameRect, &screen);
    ScreenShot(window).Save("browse_pane.bmp");

    // While the file browser is open the strip is dimmed and takes no click.
    frame->InvalidateFilmStrip(TRUE);
    EXPECT_TRUE(strip.IsDimmed());
    const CString before = doc->GetSourcePath();
    ClickStrip(strip, r.right / 2);
    vt_test::RunMessages(50);
    EXPECT_EQ(doc->GetSourcePath().str(), before.str());
    strip.UpdateWindow();
    ScreenShot(window).Save("browse_pane_dimmed.bmp");
    frame->InvalidateFilmStrip(FALSE);
    EXPECT_FALSE(strip.IsDimmed());
}

TEST_F(ProgramPane, TheStripTakesTheInputFilesWhenTheFrameRefreshesIt)
{
    CFilmStrip& strip = frame->GetBrowsePane().GetFilmStrip();
    ASSERT_NE(strip.GetSafeHwnd(), nullptr);
    CStringArray files = NatureFiles();
    const CString folder = vt_test::MatePhoto("nature").c_str();

    // The input files go to the preset pane; the strip takes them, undimmed,
    // only when the frame refreshes it.
    frame->SetInputFiles(&files, folder);
    EXPECT_EQ(strip.GetFileList().GetSize(), 0);
    frame->InvalidateFilmStrip(TRUE);
    frame->RefreshFilmStrip();
    ASSERT_EQ(strip.GetFileList().GetSize(), files.GetSize());
    EXPECT_EQ(strip.GetFileList()[3].str(), files[3].str());
    EXPECT_FALSE(strip.IsDimmed());

    // The same current name keeps the selection; another one resets it.
    ASSERT_EQ(doc->OpenImage(files[3]), 1);
    ASSERT_EQ(strip.GetSelected(), 3);
    frame->SetInputFiles(&files, folder);
    frame->RefreshFilmStrip();
    EXPECT_EQ(strip.GetSelected(), 3);
    CStringArray fewer;
    fewer.Add(files[0]);
    frame->SetInputFiles(&fewer, CString(vt_test::MatePhoto("desktop").c_str()));
    frame->RefreshFilmStrip();
    EXPECT_EQ(strip.GetFileList().GetSize(), 1);
    EXPECT_EQ(strip.GetSelected(), -1);
}

// The open photo stays highlighted in the strip when its folder is listed
// again (the file browser opened and closed) with files added before it or
// removed, and nothing is highlighted once it is no longer listed; also
// after a listing of another folder and back.
TEST_F(ProgramPane, TheStripHighlightsTheOpenPhotoAfterEveryListing)
{
    CFilmStrip& strip = frame->GetBrowsePane().GetFilmStrip();
    ASSERT_NE(strip.GetSafeHwnd(), nullptr);
    vt_test::ScratchDir dir;
    auto add = [&](const char* name, const char* photo) {
        ASSERT_TRUE(CopyFileA(vt_test::MatePhoto(std::string("nature/") + photo).c_str(), dir.Path(name).c_str(),
                              FALSE));
    };
    add("b.jpg", "Aqua.jpg");
    add("d.jpg", "Dune.jpg");
    add("f.jpg", "Garden.jpg");
    add("h.jpg", "Storm.jpg");
    const std::string folder = dir.Path() + "\\";
    // The file browser opens on the folder, lists it and closes.
    auto relist = [&](int files) {
        theApp.WriteProfileString("browser", "init", folder.c_str());
        frame->SendMessage(WM_COMMAND, ID_OPEN_FILES);
        EXPECT_TRUE(vt_test::RunMessagesUntil([&] { return frame->GetPresetPane().GetFileList().GetSize() == files; }));
        frame->SendMessage(WM_COMMAND, ID_OPEN_FILES);
        vt_test::RunMessages(50);
        EXPECT_EQ(strip.GetFileList().GetSize(), files);
    };
    relist(4);

    // A click on f's cell opens it.
    const int cell = strip.GetCellWidth();
    ASSERT_GT(cell, 0);
    RECT r;
    strip.GetClientRect(&r);
    POINT at = {2 * cell + cell / 2, r.bottom / 2};
    strip.ClientToScreen(&at);
    vt_test::FocusForTyping(strip.m_hWnd);
    vt_test::ClickAt(at);
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return doc->GetSourcePath().str() == dir.Path("f.jpg"); }));
    EXPECT_EQ(strip.GetSelected(), 2);

    add("a.jpg", "Wood.jpg");
    relist(5);
    EXPECT_EQ(strip.GetSelectedPath().str(), dir.Path("f.jpg"));
    EXPECT_EQ(strip.GetSelected(), 3);

    ASSERT_TRUE(DeleteFileA(dir.Path("a.jpg").c_str()));
    ASSERT_TRUE(DeleteFileA(dir.Path("b.jpg").c_str()));
    relist(3);
    EXPECT_EQ(strip.GetSelectedPath().str(), dir.Path("f.jpg"));
    EXPECT_EQ(strip.GetSelected(), 1);

    // Another folder listed, then this one again: the current folder
    // changed, yet the open photo is listed.
    CStringArray other = NatureFiles();
    frame->SetInputFiles(&other, CString(vt_test::MatePhoto("nature").c_str()));
    relist(3);
    EXPECT_EQ(strip.GetSelectedPath().str(), dir.Path("f.jpg"));

    ASSERT_TRUE(DeleteFileA(dir.Path("f.jpg").c_str()));
    relist(2);
    EXPECT_EQ(strip.GetSelected(), -1);
    EXPECT_EQ(doc->GetSourcePath().str(), dir.Path("f.jpg"));
}

// A file of a photo's name that no reader takes.
void WriteDamaged(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, "not a photo at all", 18, &written, nullptr);
    CloseHandle(file);
}

// The running program's file browser and strip, worked with the mouse and
// the keys as a user works them.
class ProgramBrowser : public ProgramPane {
protected:
    void SetUp() override
    {
        ProgramPane::SetUp();
        view = dynamic_cast<CVeltraneView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // The splash stands over the middle of the frame for a while.
        ASSERT_TRUE(vt_test::RunMessagesUntil([] { return CSplashWindow::GetShown() == nullptr; }));
        theApp.prompts.clear();
    }
    CFilmStrip& Strip() { return frame->GetBrowsePane().GetFilmStrip(); }
    CThumbBrowser& Browser() { return view->GetBrowserPane()->GetBrowser(); }
    std::string StatusText() { return frame->GetStatusBar().GetPaneText(1).str(); }
    // The pointer away from the browser and the strip, where its moves
    // choose nothing.
    void PointerAside()
    {
        RECT bar;
        ::GetWindowRect(frame->GetStatusBar().m_hWnd, &bar);
        SetCursorPos(bar.left + 5, (bar.top + bar.bottom) / 2);
        vt_test::RunMessages(30);
    }
    // The file browser opened (toolbar command) on folder, which holds
    // files image files and no folder, once it has handed them over.
    void OpenBrowserOn(const std::string& folder, int files)
    {
        theApp.WriteProfileString("browser", "init", folder.c_str());
        frame->SendMessage(WM_COMMAND, ID_OPEN_FILES);
        ASSERT_NE(view->GetBrowserPane(), nullptr);
        ASSERT_TRUE(vt_test::RunMessagesUntil([&] {
            return Browser().GetItemCount() == files + 1 && frame->GetPresetPane().GetFileList().GetSize() == files;
        }));
        Browser().UpdateWindow();
    }
    // The screen point in the middle of the browser's cell i.
    POINT BrowserCell(int i)
    {
        CThumbBrowser& browser = Browser();
        RECT c;
        browser.GetClientRect(&c);
        const BrowserGrid g = MakeGrid(c.right, ColumnsForWidth(c.right), 0.75f);
        POINT at = {(i % g.columns) * g.cellWidth + g.cellWidth / 2,
                    (i / g.columns) * g.rowHeight + g.rowHeight / 2 + browser.m_scrollOffset};
        browser.ClientToScreen(&at);
        return at;
    }
    void DoubleClickBrowserCell(int i)
    {
        const POINT at = BrowserCell(i);
        vt_test::FocusForTyping(Browser().m_hWnd);
        vt_test::ClickAt(at);
        vt_test::ClickAt(at);
    }
    void ClickStripCell(int i)
    {
        CFilmStrip& strip = Strip();
        strip.UpdateWindow();
        const int cell = strip.GetCellWidth();
        ASSERT_GT(cell, 0);
        RECT r;
        strip.GetClientRect(&r);
        POINT at = {strip.GetScrollOffset() + i * cell + cell / 2, r.bottom / 2};
        strip.ClientToScreen(&at);
        vt_test::FocusForTyping(strip.m_hWnd);
        vt_test::ClickAt(at);
    }
    // The messages of opens that failed, in order (the program's other
    // messages, such as the preset pane's about its folder, left out).
    std::vector<std::string> Unopened()
    {
        std::vector<std::string> messages;
        for (const std::string& prompt : theApp.prompts)
            if (prompt.rfind("Could not open", 0) == 0)
                messages.push_back(prompt);
        return messages;
    }
    bool WaitForUnopened(size_t count)
    {
        return vt_test::RunMessagesUntil([&] { return Unopened().size() >= count; });
    }

    CVeltraneView* view = nullptr;
};

// A file that cannot be opened, clicked in the strip or double-clicked in
// the file browser: a message names it, and the strip, the status bar and
// the browser opened again all show the photo that is open, not the file
// that failed (with no photo open the strip highlights nothing).
TEST_F(ProgramBrowser, AFileThatCannotBeOpenedIsNamedAndTheOpenPhotoStaysChosen)
{
    vt_test::ScratchDir dir;
    ASSERT_TRUE(CopyFileA(vt_test::MatePhoto("nature/Aqua.jpg").c_str(), dir.Path("b.jpg").c_str(), FALSE));
    WriteDamaged(dir.Path("c.jpg"));
    WriteDamaged(dir.Path("d.nef"));
    OpenBrowserOn(dir.Path(), 3);
    frame->SendMessage(WM_COMMAND, ID_OPEN_FILES);
    ASSERT_EQ(Strip().GetFileList().GetSize(), 3);

    ClickStripCell(1);
    ASSERT_TRUE(WaitForUnopened(1));
    EXPECT_EQ(Unopened()[0], "Could not open the image\n" + dir.Path("c.jpg"));
    EXPECT_EQ(Strip().GetSelected(), -1);
    EXPECT_TRUE(doc->GetSourcePath().IsEmpty());

    // The n-th refused open named file, and b.jpg stayed the photo chosen
    // in the strip, in the document and in the status bar.
    const auto expectRefused = [&](size_t n, const char* file) {
        ASSERT_TRUE(WaitForUnopened(n));
        EXPECT_EQ(Unopened()[n - 1], "Could not open the image\n" + dir.Path(file));
        EXPECT_EQ(Strip().GetSelectedPath().str(), dir.Path("b.jpg"));
        EXPECT_EQ(doc->GetSourcePath().str(), dir.Path("b.jpg"));
        EXPECT_EQ(StatusText(), "b.jpg : 2560 x 1600");
    };
    ClickStripCell(0);
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return doc->GetSourcePath().str() == dir.Path("b.jpg"); }));
    EXPECT_EQ(StatusText(), "b.jpg : 2560 x 1600");
    ClickStripCell(1);
    expectRefused(2, "c.jpg");

    PointerAside();
    OpenBrowserOn(dir.Path(), 3);
    EXPECT_EQ(Browser().GetSelectedPath().str(), dir.Path("b.jpg"));
    DoubleClickBrowserCell(3);
    expectRefused(3, "d.nef");
    EXPECT_EQ(view->GetBrowserPane(), nullptr);

    PointerAside();
    OpenBrowserOn(dir.Path(), 3);
    EXPECT_EQ(Browser().GetSelectedPath().str(), dir.Path("b.jpg"));
    EXPECT_EQ(Unopened().size(), 3u);
}

// The browser's selection is a file, not a place in the grid: opened again
// after a file sorted before the open photo appeared, the pane highlights
// the open photo, not the file now at its old place. "Папка вверх" takes the
// folder list to the parent with the browser.
TEST_F(ProgramBrowser, TheBrowserKeepsItsSelectionOnAFileAndTheFolderListGoesUpWithIt)
{
    vt_test::ScratchDir dir;
    ASSERT_TRUE(CreateDirectoryA(dir.Path("фото").c_str(), nullptr));
    const std::string folder = dir.Path("фото");
    const std::string house = folder + "\\дом & сад.jpg";
    ASSERT_TRUE(CopyFileA(vt_test::MatePhoto("nature/Aqua.jpg").c_str(), house.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(vt_test::MatePhoto("nature/Dune.jpg").c_str(), (folder + "\\я.jpg").c_str(), FALSE));

    // Chosen with a double-click, the photo opens.
    OpenBrowserOn(folder, 2);
    ASSERT_EQ(Browser().GetItem(1).path.str(), house);
    DoubleClickBrowserCell(1);
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return doc->GetSourcePath().str() == house; }));

    // A file sorted before it appears; the pane opened again shows it.
    ASSERT_TRUE(CopyFileA(vt_test::MatePhoto("nature/Wood.jpg").c_str(), (folder + "\\а1.jpg").c_str(), FALSE));
    PointerAside();
    OpenBrowserOn(folder, 3);
    EXPECT_EQ(Browser().GetSelectedPath().str(), house);

    // "Папка вверх": the browser lists the parent, and the folder list
    // selects it.
    CWnd* up = view->GetBrowserPane()->GetDlgItem(IDC_BROWSER_FOLDER_UP);
    ASSERT_NE(up, nullptr);
    RECT r;
    up->GetWindowRect(&r);
    vt_test::ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return Browser().m_currentFolder.str() == dir.Path() + "\\"; }));
    CFolderList& list = view->GetBrowserPane()->GetFolderList();
    ASSERT_GE(list.GetSelectedRow(), 0);
    ASSERT_LT(list.GetSelectedRow(), list.GetRowCount());
    EXPECT_EQ(Lower(list.GetRow(list.GetSelectedRow())).str(), Lower((dir.Path() + "\\").c_str()).str());
    frame->SendMessage(WM_COMMAND, ID_OPEN_FILES);
}

// What the batch dialog showed while the main window was closed under it.
struct BatchCloseScript {
    CMainFrame* frame = nullptr;
    int step = 0;
    bool toldStopping = false;
    int outputsAtClose = -1;
    std::string folder;
};
BatchCloseScript g_batchClose;

int CountOutputs(const std::string& folder)
{
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*_vtrn.jpg").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do
        ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

BOOL CALLBACK FindBatchDialog(HWND h, LPARAM found)
{
    if (::GetDlgItem(h, IDC_BATCH_LIST_CAPTION) && ::IsWindowVisible(h)) {
        *reinterpret_cast<HWND*>(found) = h;
        return FALSE;
    }
    return TRUE;
}

// Inside the batch dialog's modal loop: Start, and once the run is on, the
// main window's WM_CLOSE, as "End task" sends it; then what the dialog says.
void CALLBACK CloseTheFrameDuringTheBatch(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBatchDialog, LPARAM(&dialog));
    if (!dialog)
        return;
    char progress[64] = "";
    ::GetDlgItemTextA(dialog, IDC_BATCH_PROGRESS_LABEL, progress, sizeof progress);
    switch (g_batchClose.step) {
    case 0:
        theApp.watchedWindow = dialog;
        ::PostMessageA(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        g_batchClose.step = 1;
        break;
    case 1:
        if (::IsWindowVisible(::GetDlgItem(dialog, IDC_BATCH_STOP))) {
            ::PostMessageA(g_batchClose.frame->m_hWnd, WM_CLOSE, 0, 0);
            g_batchClose.step = 2;
        }
        break;
    default:
        if (std::string(progress) == "Stopping" && g_batchClose.outputsAtClose < 0) {
            g_batchClose.toldStopping = true;
            g_batchClose.outputsAtClose = CountOutputs(g_batchClose.folder);
        }
        break;
    }
}

// The main window closed while a batch runs: the run stops after the file
// in hand and the dialog says so; only after it has closed comes the save
// question, and then the main window goes, with nothing written after it.
// Last: the program ends here.
TEST_F(ProgramPane, ClosingTheMainWindowDuringABatchStopsTheRunFirst)
{
    vt_test::ScratchDir dir;
    CStringArray files;
    for (const char* name : kNature) {
        ASSERT_TRUE(CopyFileA(vt_test::MatePhoto(std::string("nature/") + name).c_str(), dir.Path(name).c_str(), FALSE));
        files.Add(dir.Path(name).c_str());
    }
    frame->SetInputFiles(&files, CString((dir.Path() + "\\").c_str()));
    // A photo is open and turned: the close asks whether to save it.
    ASSERT_EQ(doc->OpenImage(files[0]), 1);
    frame->SendMessage(WM_COMMAND, ID_ROTATE_RIGHT);
    g_batchClose = BatchCloseScript();
    g_batchClose.frame = frame;
    g_batchClose.folder = dir.Path();
    theApp.questions = theApp.questionsOverWatched = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, CloseTheFrameDuringTheBatch);
    frame->SendMessage(WM_COMMAND, ID_BATCH);
    KillTimer(nullptr, timer);
    EXPECT_GE(g_batchClose.step, 2);
    EXPECT_TRUE(g_batchClose.toldStopping);
    EXPECT_EQ(theApp.questions, 0);
    // The close goes on once the dialog has gone.
    EXPECT_TRUE(vt_test::RunMessagesUntil([] { return theApp.m_pMainWnd == nullptr; }));
    EXPECT_EQ(theApp.questions, 1);
    EXPECT_EQ(theApp.questionsOverWatched, 0);
    const int written = CountOutputs(dir.Path());
    EXPECT_LT(written, int(files.GetSize()));
    EXPECT_LE(written, g_batchClose.outputsAtClose + 1);
    vt_test::RunMessages(200);
    EXPECT_EQ(CountOutputs(dir.Path()), written);
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    theApp.watchedWindow = nullptr;
}

}  // namespace
