// The view's file commands on the real document template, with a main frame
// that records what the view and the file-browser pane hand over to it: the
// pane over the view (opening, closing, listing, choosing, manual load,
// wheel, layout, closing while its loader works), the open-folder command
// and files dropped on the view.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainFrame.h"
#include "RasterImage.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "app/FileBrowserDlg.h"
#include "app_fixtures.h"
#include "browser/BrowserGeometry.h"
#include "gtest_wine.h"
#include "linux_files.h"
#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
#include "res/resource.h"
#include "test_paths.h"

namespace {

std::vector<std::string> g_calls;
std::vector<std::string> g_inputFiles;

std::string Name(const std::string& path)
{
    return path.substr(path.find_last_of('\\') + 1);
}

class RecordingFrame : public CMainFrame {
public:
    void SetInputFiles(CStringArray* files, const CString& current) override
    {
        g_inputFiles.clear();
        for (int i = 0; i < files->GetSize(); ++i)
            g_inputFiles.push_back(Name((*files)[i].str()));
        g_calls.push_back("SetInputFiles " + current.str());
    }
    void RefreshFilmStrip() override { g_calls.push_back("RefreshFilmStrip"); }
    void InvalidateFilmStrip(BOOL dimmed) override { g_calls.push_back("InvalidateFilmStrip " + std::to_string(dimmed)); }
    DECLARE_DYNCREATE(RecordingFrame)
};
IMPLEMENT_DYNCREATE(RecordingFrame, CMainFrame)

// The folder picker answered by the test, or the real one.
class TestView : public CVeltraneView {
public:
    static int answer;
    static std::string folder;
    static bool realPicker;

protected:
    int BrowseForFolder(const CString& start, CString& chosen) override
    {
        g_calls.push_back("BrowseForFolder " + start.str());
        if (realPicker)
            return CVeltraneView::BrowseForFolder(start, chosen);
        if (answer == 1)
            chosen = folder.c_str();
        return answer;
    }
    DECLARE_DYNCREATE(TestView)
};
IMPLEMENT_DYNCREATE(TestView, CVeltraneView)
int TestView::answer = 1;
std::string TestView::folder;
bool TestView::realPicker = false;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Veltrane") {}
    int DoMessageBox(LPCSTR, UINT, UINT) override { return IDNO; }
};
TestApp theApp;

const char kProfile[] = "Software\\VeltraneBrowserPaneTest";

// A JPEG or PNG (by the name's ending) of a plain colour.
void WritePhoto(const std::string& path, COLORREF colour)
{
    CRasterImage image;
    ASSERT_EQ(image.Create(64, 48, 24), ImageOk);
    image.Fill(colour);
    ASSERT_EQ(image.Save(path.c_str()), ImageOk) << path;
}

class BrowserPaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, kProfile);
        theApp.SetRegistryKey("VeltraneBrowserPaneTest");
        theApp.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVeltraneDoc),
                                                     RUNTIME_CLASS(RecordingFrame), RUNTIME_CLASS(TestView)));
        CCommandLineInfo info;
        ASSERT_TRUE(theApp.ProcessShellCommand(info));
        theApp.m_pMainWnd->MoveWindow(0, 0, 1400, 950);
        vt_test::RunMessages(200);
    }
    static void TearDownTestSuite()
    {
        // The program ends with the pane open: the view takes it down with
        // its loaders before the view's window goes.
        if (theApp.m_pMainWnd) {
            theApp.m_pMainWnd->SendMessage(WM_COMMAND, ID_OPEN_FILES);
            vt_test::RunMessages(100);
            theApp.m_pMainWnd->SendMessage(WM_CLOSE);
        }
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        RegDeleteTreeA(HKEY_CURRENT_USER, kProfile);
    }

    void SetUp() override
    {
        frame = dynamic_cast<RecordingFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<TestView*>(frame->GetActiveView());
        doc = dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument());
        ASSERT_NE(view, nullptr);
        view->CloseBrowserPane();
        g_calls.clear();
        g_inputFiles.clear();
    }

    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
    CFileBrowserDlg* Pane() { return view->GetBrowserPane(); }
    // Opens the pane on folder (the profile's "init").
    CFileBrowserDlg* OpenPaneOn(const std::string& folder)
    {
        theApp.WriteProfileString("browser", "init", folder.c_str());
        Command(ID_OPEN_FILES);
        vt_test::RunMessages(300);
        g_calls.clear();
        return Pane();
    }
    // A click-and-double-click on item i of the pane's browser.
    void DoubleClickItem(int i)
    {
        CThumbBrowser& browser = Pane()->GetBrowser();
        RECT c;
        browser.GetClientRect(&c);
        const BrowserGrid g = MakeGrid(c.right, ColumnsForWidth(c.right), 0.75f);
        const LPARAM at = MAKELPARAM((i % g.columns) * g.cellWidth + g.cellWidth / 2,
                                     (i / g.columns) * g.rowHeight + g.rowHeight / 2 + browser.m_scrollOffset);
        browser.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        browser.SendMessage(WM_LBUTTONUP, 0, at);
        browser.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        browser.SendMessage(WM_LBUTTONUP, 0, at);
    }
    // A mouse click on one of the pane's buttons.
    void ClickButton(int id)
    {
        CWnd* button = Pane()->GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        RECT r;
        button->GetClientRect(&r);
        const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
        button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        button->SendMessage(WM_LBUTTONUP, 0, at);
        vt_test::RunMessages(50);
    }
    int ItemOf(const std::string& name)
    {
        CThumbBrowser& browser = Pane()->GetBrowser();
        for (int i = 0; i < browser.GetItemCount(); ++i)
            if (Name(browser.GetItem(i).path.str()) == name)
                return i;
        return -1;
    }
    std::string Profile(const char* section, const char* entry)
    {
        return theApp.GetProfileString(section, entry, "<none>").str();
    }
    int ProfileInt(const char* entry) { return int(theApp.GetProfileInt("browser", entry, -99)); }
    std::string OpenPhoto() { return Name(doc->GetSourcePath().str()); }

    RecordingFrame* frame = nullptr;
    TestView* view = nullptr;
    CVeltraneDoc* doc = nullptr;
};

TEST_F(BrowserPaneTest, CommandOpensThePaneOverTheViewAndClosesItAgain)
{
    // The first start: nothing in the profile, so the drive list.
    RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kProfile) + "\\Veltrane\\browser").c_str());
    Command(ID_OPEN_FILES);
    vt_test::RunMessages(200);
    CFileBrowserDlg* pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"InvalidateFilmStrip 1"});
    EXPECT_EQ(doc->GetHelpPage(), "sourcebrowser.htm");
    CRect client, covered;
    view->GetClientRect(&client);
    pane->GetWindowRect(&covered);
    view->ScreenToClient(&covered);
    EXPECT_EQ(covered, client);
    EXPECT_FALSE(view->GetScrollBarCtrl(SB_HORZ)->IsWindowVisible());
    EXPECT_FALSE(view->GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
    CThumbBrowser& browser = pane->GetBrowser();
    ASSERT_GT(browser.GetItemCount(), 0);
    for (int i = 0; i < browser.GetItemCount(); ++i)
        EXPECT_EQ(browser.GetItem(i).path.Right(2), ":\\");
    EXPECT_EQ(browser.m_scrollOffset, 0);
    EXPECT_EQ(browser.m_selection, -1);

    // The menu item is ticked while the pane is open.
    struct Probe : CCmdUI {
        int check = -1;
        void Enable(BOOL) override {}
        void SetCheck(int c) override { check = c; }
    } probe;
    probe.m_nID = ID_OPEN_FILES;
    probe.DoUpdate(view, FALSE);
    EXPECT_EQ(probe.check, 1);

    // The command again closes it: the bars come back, the strip takes the
    // input files again, the help shows the index.
    g_calls.clear();
    Command(ID_OPEN_FILES);
    EXPECT_EQ(Pane(), nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"RefreshFilmStrip"});
    EXPECT_EQ(doc->GetHelpPage(), "index.htm");
    EXPECT_TRUE(view->GetScrollBarCtrl(SB_HORZ)->IsWindowVisible());
    EXPECT_TRUE(view->GetScrollBarCtrl(SB_VERT)->IsWindowVisible());
    probe.DoUpdate(view, FALSE);
    EXPECT_EQ(probe.check, 0);

    // A double-click on the view opens it too.
    view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 200));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    EXPECT_NE(Pane(), nullptr);
}

TEST_F(BrowserPaneTest, ListingHandsTheFilesToTheFrameAndKeepsTheStateInTheProfile)
{
    vt_test::ScratchDir dir;
    WritePhoto(dir.Path("b.jpg"), RGB(200, 40, 40));
    WritePhoto(dir.Path("A.png"), RGB(40, 200, 40));
    CreateDirectoryA(dir.Path("Sub").c_str(), nullptr);
    WritePhoto(dir.Path("Sub\\c.jpg"), RGB(40, 40, 200));
    theApp.WriteProfileString("browser", "init", dir.Path().c_str());
    Command(ID_OPEN_FILES);
    vt_test::RunMessages(300);
    ASSERT_NE(Pane(), nullptr);
    // The listing (code 4) went to the frame with the folder's image files,
    // and the profile holds the folder; with no photo open nothing is
    // highlighted.
    const std::string folder = dir.Path() + "\\";
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "SetInputFiles " + folder), g_calls.end());
    EXPECT_EQ(g_inputFiles, (std::vector<std::string>{"A.png", "b.jpg"}));
    EXPECT_EQ(Pane()->GetBrowser().m_selection, -1);
    EXPECT_EQ(Profile("browser", "init"), folder);
    EXPECT_EQ(ProfileInt("offset"), 0);

    // A double-clicked folder is listed; the pane stays.
    g_calls.clear();
    DoubleClickItem(ItemOf("Sub"));
    vt_test::RunMessages(200);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"SetInputFiles " + dir.Path("Sub\\")});
    EXPECT_EQ(g_inputFiles, std::vector<std::string>{"c.jpg"});
    EXPECT_EQ(Profile("browser", "init"), dir.Path("Sub\\"));

    // The folder-up button goes back.
    Pane()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSER_FOLDER_UP, BN_CLICKED));
    vt_test::RunMessages(100);
    EXPECT_EQ(Profile("browser", "init"), folder);
}

// "Добавить в закладки" adds the listed folder once, and nothing while the
// pane shows the drive list (an empty folder would be a nameless tab).
TEST_F(BrowserPaneTest, AddToFavouritesTakesTheFolderButNeverTheDriveList)
{
    vt_test::ScratchDir dir;
    ASSERT_NE(OpenPaneOn(dir.Path()), nullptr);
    ClickButton(IDC_BROWSER_ADD_FAVOURITE);
    ClickButton(IDC_BROWSER_ADD_FAVOURITE);
    ASSERT_EQ(Pane()->GetBrowser().GetFavourites().GetSize(), 1);
    EXPECT_EQ(Pane()->GetBrowser().GetFavourites()[0].str(), dir.Path() + "\\");

    view->CloseBrowserPane();
    ASSERT_NE(OpenPaneOn(""), nullptr);
    ASSERT_EQ(Pane()->GetBrowser().m_currentFolder.str(), "");
    ASSERT_GT(Pane()->GetBrowser().GetItemCount(), 0);  // the drives
    ClickButton(IDC_BROWSER_ADD_FAVOURITE);
    EXPECT_EQ(Pane()->GetBrowser().GetFavourites().GetSize(), 0);
}

TEST_F(BrowserPaneTest, AChosenFileClosesThePaneOnlyAfterItsHandlerAndOpens)
{
    vt_test::ScratchDir dir;
    WritePhoto(dir.Path("red.jpg"), RGB(200, 40, 40));
    OpenPaneOn(dir.Path());
    ASSERT_NE(Pane(), nullptr);
    HWND paneWindow = Pane()->m_hWnd;
    const int chosen = ItemOf("red.jpg");
    DoubleClickItem(chosen);
    // The browser posted code 8 to the pane: its handler runs and returns
    // with the pane still there.
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, paneWindow, WM_HSCROLL, WM_HSCROLL, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), 8);
    DispatchMessageA(&msg);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_TRUE(IsWindow(paneWindow));
    EXPECT_NE(OpenPhoto(), "red.jpg");
    vt_test::RunMessages(300);
    EXPECT_EQ(Pane(), nullptr);
    EXPECT_FALSE(IsWindow(paneWindow));
    EXPECT_EQ(OpenPhoto(), "red.jpg");
    EXPECT_EQ(Profile("browser", "init"), dir.Path() + "\\");

    // The close button: the same, without a file.
    OpenPaneOn(dir.Path());
    paneWindow = Pane()->m_hWnd;
    Pane()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSER_CLOSE, BN_CLICKED));
    EXPECT_TRUE(IsWindow(paneWindow));
    vt_test::RunMessages(200);
    EXPECT_EQ(Pane(), nullptr);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "RefreshFilmStrip"), 1);
}

TEST_F(BrowserPaneTest, ManualLoadOpensTheChosenFileAndRemembersItsFolder)
{
    vt_test::ScratchDir browsed, other;
    WritePhoto(browsed.Path("x.jpg"), RGB(10, 10, 10));
    WritePhoto(other.Path("blue.png"), RGB(40, 40, 200));
    theApp.WriteProfileString("Document", "Path2", "");
    OpenPaneOn(browsed.Path());

    // Cancelled: nothing changes.
    vt_test::FileDialogAnswer::Start("");
    Pane()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSER_MANUAL_LOAD, BN_CLICKED));
    vt_test::FileDialogAnswer::Stop();
    EXPECT_EQ(vt_test::FileDialogAnswer::answered, 1);
    EXPECT_EQ(vt_test::FileDialogAnswer::title, "Load image file");
    vt_test::RunMessages(100);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Profile("Document", "Path2"), "");

    vt_test::FileDialogAnswer::Start(other.Path("blue.png"));
    Pane()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSER_MANUAL_LOAD, BN_CLICKED));
    vt_test::FileDialogAnswer::Stop();
    vt_test::RunMessages(300);
    EXPECT_EQ(Pane(), nullptr);
    EXPECT_EQ(OpenPhoto(), "blue.png");
    EXPECT_EQ(Profile("Document", "Path2"), other.Path());
    EXPECT_EQ(Profile("browser", "init"), browsed.Path() + "\\");
}

// A remembered folder named as a device ("aux" is a folder on Linux) opens
// the dialog in it; a bare device name, a folder that is gone or one too
// long for the dialog opens it with no initial folder, and is dropped.
TEST_F(BrowserPaneTest, ManualLoadDialogOpensWhateverFolderIsRemembered)
{
    vt_test::ScratchDir browsed;
    ASSERT_TRUE(vt_test::LinuxMakeFolder(browsed.UnixPath("aux")));
    ASSERT_TRUE(vt_test::LinuxMakeFolder(browsed.UnixPath("com1")));
    const struct {
        std::string stored;
        bool kept;
    } cases[] = {
        {browsed.Path("aux"), true},
        {browsed.Path("com1"), true},
        {"CON", false},
        {browsed.Path("gone"), false},
        {browsed.Path(std::string(1200, 'y')), false},
    };
    OpenPaneOn(browsed.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 100));
        theApp.WriteProfileString("Document", "Path2", c.stored.c_str());
        vt_test::FileDialogAnswer::Start("");
        Pane()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BROWSER_MANUAL_LOAD, BN_CLICKED));
        vt_test::FileDialogAnswer::Stop();
        EXPECT_EQ(vt_test::FileDialogAnswer::answered, 1);
        ASSERT_NE(Pane(), nullptr);
        EXPECT_EQ(Profile("Document", "Path2"), c.kept ? c.stored : "");
    }
}

TEST_F(BrowserPaneTest, WheelScrollsTheThumbnailsOnceAndTheRightButtonShowsNoMenu)
{
    vt_test::ScratchDir dir;
    for (int i = 0; i < 60; ++i)
        CloseHandle(CreateFileA(dir.Path("f" + std::to_string(100 + i) + ".jpg").c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_NEW, 0, nullptr));
    OpenPaneOn(dir.Path());
    ASSERT_NE(Pane(), nullptr);
    CThumbBrowser& browser = Pane()->GetBrowser();
    browser.UpdateWindow();
    RECT r;
    browser.GetWindowRect(&r);
    const LPARAM over = MAKELPARAM(r.left + 300, r.top + 100);
    // The wheel reaches the focused browser first and goes up through the
    // pane to the view: one step of 40 pixels, not two or three.
    browser.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), over);
    EXPECT_EQ(browser.m_scrollOffset, -40);
    // Sent to the view it is routed to the browser under the pointer.
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), over);
    EXPECT_EQ(browser.m_scrollOffset, -80);
    // Over the folder list the browser keeps still.
    RECT list;
    Pane()->GetFolderList().GetWindowRect(&list);
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(list.left + 20, list.top + 50));
    EXPECT_EQ(browser.m_scrollOffset, -80);

    // No context menu while the pane is open: the keys that would choose
    // the menu's first item ("Открыть файлы...", which closes the pane) go
    // to the frame instead, and the pane stays.
    const auto chooseFirstItem = [&] {
        for (UINT key : {VK_DOWN, VK_RETURN}) {
            PostMessageA(frame->m_hWnd, WM_KEYDOWN, key, 1);
            PostMessageA(frame->m_hWnd, WM_KEYUP, key, 0xC0000001);
        }
        view->SendMessage(WM_CONTEXTMENU, WPARAM(view->m_hWnd), MAKELPARAM(300, 300));
        vt_test::RunMessages(200);
    };
    chooseFirstItem();
    EXPECT_NE(Pane(), nullptr);

    // Without the pane the "&Файл" menu comes up at the point; its first
    // item opens the pane again.
    view->CloseBrowserPane();
    chooseFirstItem();
    EXPECT_NE(Pane(), nullptr);
}

TEST_F(BrowserPaneTest, NarrowPaneGivesTheBrowserTheWholeWidth)
{
    vt_test::ScratchDir dir;
    OpenPaneOn(dir.Path());
    ASSERT_NE(Pane(), nullptr);
    CRect list, grid, close, client;
    const auto measure = [&] {
        Pane()->GetFolderList().GetWindowRect(&list);
        Pane()->GetBrowser().GetWindowRect(&grid);
        Pane()->GetControl(IDC_BROWSER_CLOSE)->GetWindowRect(&close);
        Pane()->ScreenToClient(&list);
        Pane()->ScreenToClient(&grid);
        Pane()->ScreenToClient(&close);
        Pane()->GetClientRect(&client);
    };
    measure();
    EXPECT_GT(list.Width(), 0);
    EXPECT_EQ(grid.left, list.right);
    EXPECT_EQ(grid.top, 26);
    EXPECT_EQ(grid.right, client.right);
    EXPECT_EQ(close.right, client.right - 4);

    // The view narrower than twice the list: the list gets no width, and
    // the close button stays at x = 440.
    const int listWidth = list.Width();
    Pane()->MoveWindow(0, 0, 2 * listWidth - 2, 400);
    measure();
    EXPECT_EQ(list.Width(), 0);
    EXPECT_EQ(grid.left, 0);
    EXPECT_EQ(close.left, 440);
    view->SendMessage(WM_SIZE, 0, 0);  // the view puts it back over its client area
}

TEST_F(BrowserPaneTest, MessagesWhileThePaneWaitsForItsLoaderAreIgnored)
{
    // The loader is busy with a large progressive photo when the pane goes;
    // destroying it waits for the loader, pumping messages, and the
    // listing notice and the close button posted meanwhile do nothing.
    vt_test::ScratchDir dir;
    ASSERT_TRUE(CopyFileA(vt_test::MatePhoto("abstract/Elephants_5640x3172.jpg").c_str(),
                          dir.Path("Elephants.jpg").c_str(), FALSE));
    OpenPaneOn(dir.Path());
    ASSERT_NE(Pane(), nullptr);
    Pane()->GetBrowser().UpdateWindow();
    ASSERT_GT(Pane()->GetBrowser().GetSlots().PendingCount(), 0);
    HWND pane = Pane()->m_hWnd;
    PostMessageA(pane, WM_HSCROLL, MAKEWPARAM(4, 0), LPARAM(Pane()->GetBrowser().m_hWnd));
    PostMessageA(pane, WM_COMMAND, MAKEWPARAM(IDC_BROWSER_CLOSE, BN_CLICKED), 0);
    PostMessageA(pane, WM_COMMAND, MAKEWPARAM(IDC_BROWSER_FOLDER_UP, BN_CLICKED), 0);
    theApp.WriteProfileString("browser", "init", "unchanged");
    view->CloseBrowserPane();
    EXPECT_EQ(Pane(), nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"RefreshFilmStrip"});
    EXPECT_EQ(Profile("browser", "init"), "unchanged");
    vt_test::RunMessages(100);
    EXPECT_EQ(Pane(), nullptr);
}

TEST_F(BrowserPaneTest, OpenFolderHandsItsImagesOverAndOpensTheFirst)
{
    vt_test::ScratchDir photos, empty;
    WritePhoto(photos.Path("Z.jpg"), RGB(200, 40, 40));
    WritePhoto(photos.Path("a.png"), RGB(40, 200, 40));
    CreateDirectoryA(photos.Path("sub").c_str(), nullptr);
    CloseHandle(CreateFileA(photos.Path("notes.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    // A remembered start that is no folder is not handed over, and dropped.
    theApp.WriteProfileString("Settings", "TempOut", "C:\\start");
    OpenPaneOn(photos.Path());

    // The pane closes first; the folder's images, in the browser's order,
    // go to the frame, and the first opens.
    TestView::answer = 1;
    TestView::folder = photos.Path();
    Command(ID_OPEN_FOLDER);
    EXPECT_EQ(Pane(), nullptr);
    const std::string folder = photos.Path() + "\\";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"RefreshFilmStrip", "BrowseForFolder ",
                                                 "SetInputFiles " + folder, "RefreshFilmStrip"}));
    EXPECT_EQ(g_inputFiles, (std::vector<std::string>{"a.png", "Z.jpg"}));
    EXPECT_EQ(OpenPhoto(), "a.png");
    EXPECT_EQ(Profile("Settings", "TempOut"), photos.Path());
    EXPECT_EQ(Profile("browser", "init"), folder);

    // A folder without images: an empty list, and the photo stays.
    g_calls.clear();
    TestView::folder = empty.Path();
    Command(ID_OPEN_FOLDER);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"BrowseForFolder " + photos.Path() + "\\",
                                                 "SetInputFiles " + empty.Path() + "\\", "RefreshFilmStrip"}));
    EXPECT_TRUE(g_inputFiles.empty());
    EXPECT_EQ(OpenPhoto(), "a.png");

    // Cancelled: nothing is handed over or stored.
    g_calls.clear();
    TestView::answer = -1;
    Command(ID_OPEN_FOLDER);
    EXPECT_EQ(g_calls, std::vector<std::string>{"BrowseForFolder " + empty.Path() + "\\"});
    EXPECT_EQ(Profile("Settings", "TempOut"), empty.Path());
    TestView::answer = 1;
}

// The open-folder command opens the system's folder dialog (answered by the
// test) in the remembered folder only when it is usable: a remembered value
// that is not is dropped from the profile, and a cancel changes nothing else.
TEST_F(BrowserPaneTest, OpenFolderDialogOpensOnlyInAUsableRememberedFolder)
{
    vt_test::ScratchDir dir;
    ASSERT_TRUE(vt_test::LinuxMakeFolder(dir.UnixPath("com1")));
    CloseHandle(CreateFileA(dir.Path("file.jpg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    const struct {
        std::string stored;
        bool kept;
    } cases[] = {
        {dir.Path("com1"), true},
        {"aux", false},
        {dir.Path("gone"), false},
        {dir.Path("file.jpg"), false},
    };
    TestView::realPicker = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        theApp.WriteProfileString("Settings", "TempOut", c.stored.c_str());
        theApp.WriteProfileString("browser", "init", "unchanged");
        g_calls.clear();
        vt_test::FileDialogAnswer::Start("");
        Command(ID_OPEN_FOLDER);
        vt_test::FileDialogAnswer::Stop();
        EXPECT_EQ(vt_test::FileDialogAnswer::answered, 1);
        EXPECT_EQ(vt_test::FileDialogAnswer::title, "Select Directory");
        EXPECT_EQ(Profile("Settings", "TempOut"), c.kept ? c.stored : "");
        EXPECT_EQ(Profile("browser", "init"), "unchanged");
        EXPECT_EQ(g_calls, std::vector<std::string>{"BrowseForFolder " + (c.kept ? c.stored + "\\" : "")});
    }
    TestView::realPicker = false;
}

TEST_F(BrowserPaneTest, DropOpensTheFirstAcceptableFileReadWhole)
{
    vt_test::ScratchDir dir;
    WritePhoto(dir.Path("b.JPG"), RGB(200, 40, 40));
    WritePhoto(dir.Path("c.png"), RGB(40, 200, 40));
    CloseHandle(CreateFileA(dir.Path("a.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    view->SendMessage(WM_DROPFILES, WPARAM(vt_test::MakeDrop({dir.Path("a.txt"), dir.Path("b.JPG"), dir.Path("c.png")})));
    EXPECT_EQ(doc->GetSourcePath().str(), dir.Path("b.JPG"));

    // A path past 260 characters is read whole: its ending makes it the
    // first acceptable file (cut, it would be skipped for c.png). It cannot
    // be opened, so the photo stays.
    const std::string longPath = dir.Path(std::string(300, 'x') + ".jpg");
    view->SendMessage(WM_DROPFILES, WPARAM(vt_test::MakeDrop({longPath, dir.Path("c.png")})));
    EXPECT_EQ(doc->GetSourcePath().str(), dir.Path("b.JPG"));

    // Nothing acceptable: nothing happens.
    view->SendMessage(WM_DROPFILES, WPARAM(vt_test::MakeDrop({dir.Path("a.txt"), dir.Path("c.jpeg")})));
    EXPECT_EQ(doc->GetSourcePath().str(), dir.Path("b.JPG"));
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
