// The help pane and the quick guide in the running program: the real
// application's start-up on a profile that holds a "NormalLayout" stored
// with the toolkit's own layout save (or none), the pages the HTML controls
// are told to load, the links' actions on the main window, the manual's
// answers, and the quick guide's single window, placement, shrinking,
// blinking, check box and closing; the "Помощь" and "Вид" menus chosen
// with the keyboard, and the guide opening by itself at start. The help
// pages are the program's own, copied beside this test program by the
// build.
#include <windows.h>

#include <string>
#include <vector>

#include "HelpPane.h"
#include "MainFrame.h"
#include "QuickGuideDlg.h"
#include "SplashWindow.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "app_fixtures.h"
#include "controls/DialogFrame.h"
#include "gtest_wine.h"
#include "htmlview.h"
#include "platform/framework/framework_ids.h"
#include "platform/toolkit/docking_pane_layout.h"
#include "res/resource.h"
#include "rules/SystemFolders.h"
#include "test_paths.h"

namespace {

const char kProfile[] = "Software\\Orvendel\\Veltrane";
const char kManualMissing[] =
    "No application!\nThere is no application installed to open PDF file. You need Adobe reader.";

// The program's application object, with message boxes and the shell's
// answer to opening the manual scripted by the test.
class HelpApp : public CVeltraneApp {
public:
    std::vector<std::string> prompts;
    std::vector<std::string> opened;
    INT_PTR shellAnswer = 42;

    int DoMessageBox(LPCSTR prompt, UINT, UINT) override
    {
        prompts.push_back(prompt);
        return IDNO;
    }

protected:
    INT_PTR OpenWithShell(HWND, const CString& path) override
    {
        opened.push_back(path.str());
        return shellAnswer;
    }
};

HelpApp theApp;

// Every file an HTML control of this thread is told to load, with the
// control, whether it could read the file and whether the main window was
// shown by then.
struct Load {
    HWND control;
    std::string file;
    bool read;
    bool mainShown;
};
std::vector<Load> g_loads;

LRESULT CALLBACK RecordLoads(int code, WPARAM wp, LPARAM lp)
{
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && call->message == HTMLVIEW_LOADFILE) {
        char cls[64] = {};
        GetClassNameA(call->hwnd, cls, sizeof cls);
        if (std::string(cls) == HTMLVIEW_CLASS)
            g_loads.push_back({call->hwnd, reinterpret_cast<LPCSTR>(call->lParam), call->lResult != 0,
                               AfxGetMainWnd() && AfxGetMainWnd()->IsWindowVisible()});
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

// The commands that reach the main window, with their lParam; the open-files,
// save-as and About commands stop there (they would open the file browser,
// the export dialog and the About box).
struct Command {
    UINT id;
    LPARAM lp;
};
std::vector<Command> g_commands;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK RecordCommands(HWND hwnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_COMMAND) {
        g_commands.push_back({LOWORD(wp), lp});
        if (LOWORD(wp) == ID_OPEN_FILES || LOWORD(wp) == ID_FILE_SAVE_AS || LOWORD(wp) == ID_APP_ABOUT)
            return 0;
    }
    return CallWindowProcA(g_frameProc, hwnd, message, wp, lp);
}

std::string HelpFile(const char* page)
{
    return GetProgramFolder().str() + "\\help\\" + page;
}

std::string WindowText(HWND hwnd)
{
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

CRect WindowRect(HWND hwnd)
{
    CRect r;
    ::GetWindowRect(hwnd, &r);
    return r;
}

BOOL CALLBACK CountGuides(HWND hwnd, LPARAM count)
{
    if (IsWindowVisible(hwnd) && WindowText(hwnd) == "Краткое руководство")
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

class Help : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
        vt_test::KeepQuickGuideClosedAtStart();
        theApp.m_pszAppName = "Veltrane";
        theApp.m_hInstance = GetModuleHandleA(nullptr);
        theApp.SetRegistryKey("Orvendel");
        g_loads.clear();
        g_commands.clear();
        m_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, RecordLoads, nullptr, GetCurrentThreadId());
    }
    void TearDown() override
    {
        Stop();
        UnhookWindowsHookEx(m_hook);
    }
    // Closes the program as the user does, and ends the application.
    void Stop()
    {
        if (g_frameProc && frame)
            SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, LONG_PTR(g_frameProc));
        g_frameProc = nullptr;
        if (theApp.m_pMainWnd) {
            theApp.m_pMainWnd->SendMessage(WM_CLOSE);
            vt_test::RunMessages(50);
        }
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        // The quick guide went with its owner.
        EXPECT_EQ(CQuickGuideDlg::GetOpen(), nullptr);
        theApp.ExitInstance();
        frame = nullptr;
    }
    // The menu bar from the keyboard, as the user works it: F10 selects
    // its first title ("Файл"), then the keys. The command the menu posts
    // to the main window, once it has been carried out; 0 when none came.
    UINT ChooseFromMenu(std::initializer_list<UINT> keys)
    {
        if (!g_frameProc)
            RecordCommands();
        const size_t before = g_commands.size();
        PostMessageA(frame->m_hWnd, WM_SYSKEYDOWN, VK_F10, 0x00000001);
        PostMessageA(frame->m_hWnd, WM_SYSKEYUP, VK_F10, 0xC0000001);
        // Menus a fault left open (a disabled item does not close them)
        // close on the Escapes instead of waiting for keys.
        std::vector<UINT> all(keys);
        all.insert(all.end(), {VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
        for (UINT key : all) {
            PostMessageA(frame->m_hWnd, WM_KEYDOWN, key, 1);
            PostMessageA(frame->m_hWnd, WM_KEYUP, key, 0xC0000001);
        }
        if (!vt_test::RunMessagesUntil([before] { return g_commands.size() > before; }))
            return 0;
        return g_commands[before].id;
    }
    bool HelpPaneShown()
    {
        CHelpPane& pane = frame->GetHelpPane();
        return !frame->GetPaneManager().IsPaneClosed(ID_PANE_HELP) && pane.GetSafeHwnd() &&
               pane.IsWindowVisible();
    }
    // Stores "NormalLayout": the three panes as the program makes them, and
    // the help pane docked on the right beside the adjust pane.
    static void StoreNormalLayout()
    {
        CDockingPaneLayout layout;
        docking::DockingLayout& data = layout.GetData();
        ASSERT_TRUE(data.AddDocked(ID_PANE_PHOTO, docking::SideLeft, 200));
        ASSERT_TRUE(data.AddDocked(ID_PANE_ADJUST, docking::SideRight, 200));
        ASSERT_TRUE(data.AddDocked(ID_PANE_BROWSE, docking::SideBottom, 80));
        ASSERT_TRUE(data.AddDocked(ID_PANE_HELP, docking::SideRight, 260));
        ASSERT_TRUE(layout.Save("NormalLayout"));
    }
    void Start()
    {
        theApp.m_lpCmdLine = &m_commandLine[0];
        theApp.prompts.clear();
        theApp.opened.clear();
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        vt_test::RunMessages(100);
    }
    void RecordCommands()
    {
        g_frameProc = WNDPROC(SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, LONG_PTR(&::RecordCommands)));
    }
    // A link click as the control reports it to its parent; the result
    // field as the parent left it.
    static LRESULT Click(HWND control, const char* link)
    {
        HTMLVIEW_LINK notice = {};
        notice.hdr.hwndFrom = control;
        notice.hdr.idFrom = UINT_PTR(GetDlgCtrlID(control));
        notice.hdr.code = HTMLVIEW_LINKCLICKED;
        notice.linkText = link;
        notice.result = 77;  // the control sends 0; this shows what was written
        SendMessageA(GetParent(control), WM_NOTIFY, notice.hdr.idFrom, LPARAM(&notice));
        return notice.result;
    }
    std::vector<std::string> LoadsOf(HWND control) const
    {
        std::vector<std::string> files;
        for (const Load& l : g_loads)
            if (l.control == control)
                files.push_back(l.file);
        return files;
    }
    CQuickGuideDlg* OpenGuide()
    {
        frame->PostMessage(WM_COMMAND, ID_SHOW_TUTORIAL, 0);
        vt_test::RunMessages(50);
        return CQuickGuideDlg::GetOpen();
    }

    std::string m_commandLine;
    HHOOK m_hook = nullptr;
    CMainFrame* frame = nullptr;
};

TEST_F(Help, HelpMenuMakesTheHelpPaneWhereTheLayoutHadNone)
{
    Start();
    CDockingPaneManager& panes = frame->GetPaneManager();
    EXPECT_EQ(panes.FindPane(ID_PANE_HELP), nullptr);
    EXPECT_EQ(frame->GetHelpPane().GetSafeHwnd(), nullptr);
    frame->ShowHelpTopic("tone.htm");
    EXPECT_TRUE(g_loads.empty());

    // "Помощь" is the last title (Left from "Файл"); "Быстрая помощь" its
    // first item.
    ASSERT_EQ(ChooseFromMenu({VK_LEFT, VK_DOWN, VK_RETURN}), UINT(ID_SHOW_HELP_PANE));
    EXPECT_TRUE(HelpPaneShown());
    ASSERT_NE(panes.FindPane(ID_PANE_HELP), nullptr);
    EXPECT_FALSE(panes.IsPaneFloating(ID_PANE_HELP));
    // Docked on the right, beside the view.
    CRect view, help;
    frame->GetActiveView()->GetWindowRect(&view);
    frame->GetHelpPane().GetWindowRect(&help);
    EXPECT_GE(help.left, view.right);
    EXPECT_GT(help.Width(), 100);
    HWND html = frame->GetHelpPane().GetHtmlWindow();
    EXPECT_EQ(LoadsOf(html), std::vector<std::string>{HelpFile("index.htm")});

    // It follows the document's help page from now on.
    g_loads.clear();
    dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument())->SetHelpPage("sourcebrowser");
    EXPECT_EQ(LoadsOf(html), std::vector<std::string>{HelpFile("sourcebrowser.htm")});

    // Chosen again, it shows the same pane; closed, the menu brings it back.
    panes.ClosePane(ID_PANE_HELP);
    EXPECT_FALSE(HelpPaneShown());
    ASSERT_EQ(ChooseFromMenu({VK_LEFT, VK_DOWN, VK_RETURN}), UINT(ID_SHOW_HELP_PANE));
    ASSERT_TRUE(HelpPaneShown());
    EXPECT_EQ(frame->GetHelpPane().GetHtmlWindow(), html);
    EXPECT_FALSE(panes.IsPaneFloating(ID_PANE_HELP));
}

TEST_F(Help, HelpPaneOpensWideEnoughForEveryShippedPage)
{
    Start();
    ASSERT_TRUE(frame->IsZoomed()) << "the first start's window, maximised";
    ASSERT_EQ(ChooseFromMenu({VK_LEFT, VK_DOWN, VK_RETURN}), UINT(ID_SHOW_HELP_PANE));
    ASSERT_TRUE(HelpPaneShown());
    HWND html = frame->GetHelpPane().GetHtmlWindow();
    std::vector<std::string> pages;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(HelpFile("*.htm").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do
        pages.push_back(found.cFileName);
    while (FindNextFileA(find, &found));
    FindClose(find);
    ASSERT_GE(pages.size(), 10u);
    for (const std::string& page : pages) {
        g_loads.clear();
        frame->GetHelpPane().LoadPage(page.c_str());
        ASSERT_EQ(g_loads.size(), 1u) << page;
        EXPECT_TRUE(g_loads[0].read) << page;
        // A page wider than the control would get the horizontal bar.
        CRect client;
        ::GetClientRect(html, &client);
        EXPECT_FALSE(GetWindowLongA(html, GWL_STYLE) & WS_HSCROLL)
            << page << " is cut at the right of a control " << client.Width() << " wide";
    }
    // The view keeps most of the frame.
    CRect view, help;
    frame->GetActiveView()->GetWindowRect(&view);
    frame->GetHelpPane().GetWindowRect(&help);
    EXPECT_GT(view.Width(), 2 * help.Width());
}

TEST_F(Help, HelpMenuOpensTheQuickGuide)
{
    Start();
    ASSERT_EQ(ChooseFromMenu({VK_LEFT, VK_DOWN, VK_DOWN, VK_RETURN}), UINT(ID_SHOW_TUTORIAL));
    ASSERT_NE(CQuickGuideDlg::GetOpen(), nullptr);
    EXPECT_TRUE(CQuickGuideDlg::GetOpen()->IsWindowVisible());
    EXPECT_EQ(GetWindow(CQuickGuideDlg::GetOpen()->m_hWnd, GW_OWNER), frame->m_hWnd);
    EXPECT_EQ(frame->GetPaneManager().FindPane(ID_PANE_HELP), nullptr);
}

// A link clicked with the mouse in the pane the menu made: the manual
// opens, and only a missing viewer is reported.
TEST_F(Help, ManualOpensFromALinkClickedInThePane)
{
    Start();
    ASSERT_EQ(ChooseFromMenu({VK_LEFT, VK_DOWN, VK_RETURN}), UINT(ID_SHOW_HELP_PANE));
    ASSERT_TRUE(HelpPaneShown());
    HWND html = frame->GetHelpPane().GetHtmlWindow();
    // A page whose link covers its top-left corner.
    vt_test::ScratchDir dir;
    FILE* page = fopen(dir.UnixPath("link.htm").c_str(), "w");
    ASSERT_NE(page, nullptr);
    fputs("<body style='margin:0'><a href='manual' style='font-size:40px'>manual manual</a></body>", page);
    fclose(page);
    ASSERT_TRUE(SendMessageA(html, HTMLVIEW_LOADFILE, 0, LPARAM(dir.Path("link.htm").c_str())));
    for (INT_PTR answer : {INT_PTR(42), INT_PTR(31)}) {
        theApp.shellAnswer = answer;
        theApp.opened.clear();
        theApp.prompts.clear();
        PostMessageA(html, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 15));
        PostMessageA(html, WM_LBUTTONUP, 0, MAKELPARAM(12, 15));
        ASSERT_TRUE(vt_test::RunMessagesUntil([] { return !theApp.opened.empty(); })) << answer;
        EXPECT_EQ(theApp.opened, std::vector<std::string>{GetProgramFolder().str() + "\\tessaly.pdf"});
        EXPECT_EQ(theApp.prompts,
                  answer == 31 ? std::vector<std::string>{kManualMissing} : std::vector<std::string>{});
    }
}

// "Вид" ends with the layout reset: the panes go back to the arrangement of
// the first start, without the help pane, which the menu can bring again.
TEST_F(Help, ViewMenuPutsThePanesBackAsTheFirstStartHadThem)
{
    Start();
    CDockingPaneManager& panes = frame->GetPaneManager();
    ASSERT_EQ(ChooseFromMenu({VK_LEFT, VK_DOWN, VK_RETURN}), UINT(ID_SHOW_HELP_PANE));
    ASSERT_TRUE(HelpPaneShown());
    panes.FloatPane(ID_PANE_PHOTO, CRect(300, 200, 520, 700));
    panes.DockPane(ID_PANE_BROWSE, DockingPaneTop);
    ASSERT_TRUE(panes.IsPaneFloating(ID_PANE_PHOTO));

    // "Вид" is the third title; Up from its first item reaches its last.
    ASSERT_EQ(ChooseFromMenu({VK_RIGHT, VK_RIGHT, VK_DOWN, VK_UP, VK_RETURN}), UINT(ID_RESET_LAYOUT));
    EXPECT_TRUE(panes.IsPaneClosed(ID_PANE_HELP));
    for (UINT id : {ID_PANE_PHOTO, ID_PANE_ADJUST, ID_PANE_BROWSE}) {
        EXPECT_FALSE(panes.IsPaneClosed(id)) << id;
        EXPECT_FALSE(panes.IsPaneFloating(id)) << id;
    }
    CRect view, photo, adjust, browse;
    frame->GetActiveView()->GetWindowRect(&view);
    frame->GetPresetPane().GetWindowRect(&photo);
    frame->GetAdjustPane().GetWindowRect(&adjust);
    frame->GetBrowsePane().GetWindowRect(&browse);
    EXPECT_LE(photo.right, view.left);
    EXPECT_GE(adjust.left, view.right);
    EXPECT_GE(browse.top, view.bottom);
    EXPECT_FALSE(frame->GetHelpPane().IsWindowVisible());

    ASSERT_EQ(ChooseFromMenu({VK_LEFT, VK_DOWN, VK_RETURN}), UINT(ID_SHOW_HELP_PANE));
    ASSERT_TRUE(HelpPaneShown());
}

// The guide opens by itself once the main window is shown, unless the
// user cleared its box (nothing stored counts as ticked).
TEST_F(Help, QuickGuideOpensAtStartWhileItsBoxIsTicked)
{
    const struct {
        int stored;  // -1: nothing stored
        bool opens;
    } cases[] = {{-1, true}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
        if (c.stored >= 0)
            theApp.WriteProfileInt("Settings", "TutorialStart", c.stored);
        g_loads.clear();
        Start();
        if (c.opens) {
            ASSERT_TRUE(vt_test::RunMessagesUntil([] {
                CQuickGuideDlg* guide = CQuickGuideDlg::GetOpen();
                return guide && guide->IsWindowVisible();
            })) << c.stored;
            CQuickGuideDlg* guide = CQuickGuideDlg::GetOpen();
            EXPECT_EQ(GetWindow(guide->m_hWnd, GW_OWNER), frame->m_hWnd);
            EXPECT_EQ(guide->GetDlgItem(IDC_GUIDE_SHOW_AT_START)->SendMessage(BM_GETCHECK), BST_CHECKED);
            // Made once the main window was shown, and after the splash.
            const std::vector<std::string> loads = LoadsOf(guide->GetHtmlWindow());
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0], HelpFile("tutorial1.htm"));
            EXPECT_TRUE(g_loads.back().mainShown);
            EXPECT_EQ(CSplashWindow::GetShown(), nullptr);
            // The frame's timer that opened it is gone: it fires no more.
            EXPECT_FALSE(::KillTimer(frame->m_hWnd, 0));
        } else {
            // The guide would come within a few of its timer's 300 ms
            // periods after the splash has gone.
            ASSERT_TRUE(vt_test::RunMessagesUntil([] { return !CSplashWindow::GetShown(); }));
            vt_test::RunMessages(1500);
            EXPECT_EQ(CQuickGuideDlg::GetOpen(), nullptr);
        }
        Stop();
    }
}

// The box cleared with the mouse in the guide that opened at start: the
// next start opens none; ticked again, the one after opens it again.
TEST_F(Help, ClearingTheQuickGuidesBoxStopsItOpeningAtStart)
{
    const auto guideShown = [] {
        CQuickGuideDlg* guide = CQuickGuideDlg::GetOpen();
        return guide && guide->IsWindowVisible();
    };
    const auto clickBox = [] {
        HWND box = CQuickGuideDlg::GetOpen()->GetDlgItem(IDC_GUIDE_SHOW_AT_START)->m_hWnd;
        CRect r;
        GetClientRect(box, &r);
        PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, r.Height() / 2));
        PostMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(8, r.Height() / 2));
    };
    const auto stored = [] { return theApp.GetProfileInt("Settings", "TutorialStart", 7); };
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
    Start();
    ASSERT_TRUE(vt_test::RunMessagesUntil(guideShown));
    clickBox();
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return stored() == 0; }));
    Stop();

    Start();
    ASSERT_TRUE(vt_test::RunMessagesUntil([] { return !CSplashWindow::GetShown(); }));
    vt_test::RunMessages(1500);
    EXPECT_EQ(CQuickGuideDlg::GetOpen(), nullptr);
    ASSERT_EQ(ChooseFromMenu({VK_LEFT, VK_DOWN, VK_DOWN, VK_RETURN}), UINT(ID_SHOW_TUTORIAL));
    ASSERT_TRUE(guideShown());
    EXPECT_EQ(CQuickGuideDlg::GetOpen()->GetDlgItem(IDC_GUIDE_SHOW_AT_START)->SendMessage(BM_GETCHECK),
              BST_UNCHECKED);
    clickBox();
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return stored() == 1; }));
    Stop();

    Start();
    EXPECT_TRUE(vt_test::RunMessagesUntil(guideShown));
}

TEST_F(Help, StoredLayoutMakesTheDockedPaneThatShowsTheTopics)
{
    StoreNormalLayout();
    Start();
    CDockingPaneManager& panes = frame->GetPaneManager();
    ASSERT_NE(panes.FindPane(ID_PANE_HELP), nullptr);
    EXPECT_FALSE(panes.IsPaneClosed(ID_PANE_HELP));
    EXPECT_FALSE(panes.IsPaneFloating(ID_PANE_HELP));
    CHelpPane& pane = frame->GetHelpPane();
    ASSERT_NE(pane.GetSafeHwnd(), nullptr);

    // The control fills the pane and starts with the index.
    HWND html = pane.GetHtmlWindow();
    ASSERT_TRUE(IsWindow(html));
    EXPECT_EQ(GetParent(html), pane.m_hWnd);
    EXPECT_EQ(GetDlgCtrlID(html), IDC_HTML_VIEW);
    EXPECT_TRUE(GetWindowLongA(html, GWL_STYLE) & WS_BORDER);
    CRect client;
    pane.GetClientRect(&client);
    EXPECT_EQ(WindowRect(html).Size(), client.Size());
    ASSERT_EQ(LoadsOf(html).size(), 1u);
    EXPECT_EQ(g_loads[0].file, HelpFile("index.htm"));
    EXPECT_TRUE(g_loads[0].read);

    // Topics from the frame and from the document; a missing one falls back.
    frame->ShowHelpTopic("tone.htm");
    dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument())->SetHelpPage("sourcebrowser");
    frame->ShowHelpTopic("nothing.htm");
    frame->ShowHelpTopic("..\\tessaly.pdf");
    EXPECT_EQ(LoadsOf(html), (std::vector<std::string>{HelpFile("index.htm"), HelpFile("tone.htm"),
                                                       HelpFile("sourcebrowser.htm"), HelpFile("index.htm"),
                                                       HelpFile("index.htm")}));
    for (const Load& l : g_loads)
        EXPECT_TRUE(l.read) << l.file;

    // The pane follows its size.
    frame->MoveWindow(0, 0, 1200, 900);
    vt_test::RunMessages(50);
    pane.GetClientRect(&client);
    EXPECT_EQ(WindowRect(html).Size(), client.Size());

    // Closed, it shows nothing; command 32794 brings it back.
    g_loads.clear();
    panes.ClosePane(ID_PANE_HELP);
    frame->ShowHelpTopic("tone.htm");
    EXPECT_TRUE(g_loads.empty());
    frame->SendMessage(WM_COMMAND, ID_SHOW_HELP_PANE);
    EXPECT_FALSE(panes.IsPaneClosed(ID_PANE_HELP));
    frame->ShowHelpTopic("tone.htm");
    EXPECT_EQ(LoadsOf(html), std::vector<std::string>{HelpFile("tone.htm")});
}

TEST_F(Help, PagesNestedTooDeeplyShowTheIndexInThePaneAndNothingInTheGuide)
{
    // A page of the Plugins folder and one of the help folder (this test
    // program's own copies), both far deeper than any real page.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<div>";
    const std::string plugins = GetProgramFolder().str() + "\\Plugins";
    CreateDirectoryA(plugins.c_str(), nullptr);
    const std::string pluginPage = plugins + "\\deep.htm";
    const std::string helpPage = HelpFile("deep-nesting.htm");
    struct Cleanup {
        const std::string& folder;
        const std::string& plugin;
        const std::string& help;
        ~Cleanup()
        {
            DeleteFileA(plugin.c_str());
            DeleteFileA(help.c_str());
            RemoveDirectoryA(folder.c_str());
        }
    } cleanup{plugins, pluginPage, helpPage};
    for (const std::string& path : {pluginPage, helpPage}) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, deep.data(), DWORD(deep.size()), &written, nullptr);
        CloseHandle(file);
    }
    StoreNormalLayout();
    Start();
    HWND html = frame->GetHelpPane().GetHtmlWindow();
    g_loads.clear();
    frame->ShowHelpTopic("Plugins\\deep.htm");
    frame->ShowHelpTopic("deep-nesting.htm");
    EXPECT_EQ(LoadsOf(html), (std::vector<std::string>{pluginPage, HelpFile("index.htm"), helpPage,
                                                       HelpFile("index.htm")}));
    ASSERT_EQ(g_loads.size(), 4u);
    EXPECT_FALSE(g_loads[0].read);
    EXPECT_TRUE(g_loads[1].read);

    CQuickGuideDlg* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    g_loads.clear();
    Click(guide->GetHtmlWindow(), "deep-nesting.htm");
    ASSERT_EQ(LoadsOf(guide->GetHtmlWindow()), std::vector<std::string>{helpPage});
    EXPECT_FALSE(g_loads[0].read);
}

TEST_F(Help, PaneLinksDriveTheMainWindow)
{
    StoreNormalLayout();
    Start();
    RecordCommands();
    HWND pane = frame->GetHelpPane().m_hWnd;
    HWND html = frame->GetHelpPane().GetHtmlWindow();
    g_loads.clear();

    const struct {
        const char* link;
        LRESULT result;
        std::vector<Command> commands;  // sent at once
        const char* page;               // loaded; null: none
    } cases[] = {
        {"http://example.org/", 1, {}, nullptr},
        {"HTTPS://example.org/", 1, {}, nullptr},
        {"mailto:someone@example.org", 1, {}, nullptr},
        {"browser", 0, {{ID_OPEN_FILES, LPARAM(pane)}}, nullptr},
        {"save", 0, {{ID_FILE_SAVE_AS, LPARAM(pane)}}, nullptr},
        {"print", 0, {}, nullptr},
        {"command:32791", 0, {}, nullptr},
        {"quicktutorial", 0, {}, nullptr},
        {"tone.htm", 0, {}, "tone.htm"},
        {"Manual", 0, {}, "index.htm"},
        {"..\\..\\tessaly.pdf", 0, {}, "index.htm"},
    };
    for (const auto& c : cases) {
        g_commands.clear();
        g_loads.clear();
        EXPECT_EQ(Click(html, c.link), c.result) << c.link;
        ASSERT_EQ(g_commands.size(), c.commands.size()) << c.link;
        for (size_t i = 0; i < c.commands.size(); ++i) {
            EXPECT_EQ(g_commands[i].id, c.commands[i].id) << c.link;
            EXPECT_EQ(g_commands[i].lp, c.commands[i].lp) << c.link;
        }
        EXPECT_EQ(LoadsOf(html), c.page ? std::vector<std::string>{HelpFile(c.page)} : std::vector<std::string>{})
            << c.link;
    }
    EXPECT_TRUE(theApp.opened.empty());
    EXPECT_EQ(CQuickGuideDlg::GetOpen(), nullptr);

    // "quicktutorial" was posted with lParam 0: the quick guide opens.
    g_commands.clear();
    vt_test::RunMessages(50);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].id, UINT(ID_SHOW_TUTORIAL));
    EXPECT_EQ(g_commands[0].lp, 0);
    EXPECT_NE(CQuickGuideDlg::GetOpen(), nullptr);

    // A notification without link text is left alone.
    HTMLVIEW_LINK empty = {{html, IDC_HTML_VIEW, HTMLVIEW_LINKCLICKED}, nullptr, 77};
    SendMessageA(pane, WM_NOTIFY, IDC_HTML_VIEW, LPARAM(&empty));
    EXPECT_EQ(empty.result, 77);
}

TEST_F(Help, ManualIsOpenedAndOnlyAMissingViewerIsReported)
{
    StoreNormalLayout();
    Start();
    HWND html = frame->GetHelpPane().GetHtmlWindow();
    const struct {
        INT_PTR answer;
        bool reported;
    } cases[] = {{31, true}, {27, true}, {42, false}, {2, false}, {5, false}};
    for (const auto& c : cases) {
        theApp.shellAnswer = c.answer;
        theApp.prompts.clear();
        theApp.opened.clear();
        EXPECT_EQ(Click(html, "manual"), 0);
        ASSERT_EQ(theApp.opened.size(), 1u);
        EXPECT_EQ(theApp.opened[0], GetProgramFolder().str() + "\\tessaly.pdf");
        EXPECT_EQ(theApp.prompts, c.reported ? std::vector<std::string>{kManualMissing} : std::vector<std::string>{})
            << c.answer;
    }
    // The quick guide's link opens the same manual.
    CQuickGuideDlg* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    theApp.shellAnswer = 31;
    theApp.prompts.clear();
    theApp.opened.clear();
    EXPECT_EQ(Click(guide->GetHtmlWindow(), "manual"), 0);
    EXPECT_EQ(theApp.opened.size(), 1u);
    EXPECT_EQ(theApp.prompts.size(), 1u);
}

TEST_F(Help, QuickGuideOpensOnceNearTheFramesLowerRightCorner)
{
    Start();
    CQuickGuideDlg* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    HWND window = guide->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(WindowText(window), "Краткое руководство");
    EXPECT_EQ(GetWindow(window, GW_OWNER), frame->m_hWnd);

    const CRect box = WindowRect(window);
    const CRect parent = WindowRect(frame->m_hWnd);
    EXPECT_EQ(box.right, parent.right - 225);
    EXPECT_EQ(box.bottom, parent.bottom - 40);

    EXPECT_EQ(WindowText(guide->GetDlgItem(IDC_GUIDE_SHRINK)->m_hWnd), "Свернуть");
    EXPECT_EQ(WindowText(guide->GetDlgItem(IDCANCEL)->m_hWnd), "Закрыть");
    EXPECT_EQ(WindowText(guide->GetDlgItem(IDC_GUIDE_SHOW_AT_START)->m_hWnd), "Показывать  при старте");
    // The box shows the stored choice (cleared in these tests' profile).
    EXPECT_EQ(guide->GetDlgItem(IDC_GUIDE_SHOW_AT_START)->SendMessage(BM_GETCHECK), BST_UNCHECKED);

    // The control takes the frame's place, between the caption and the
    // bottom bar, and starts with the first step.
    HWND html = guide->GetHtmlWindow();
    EXPECT_EQ(WindowRect(html), WindowRect(guide->GetDlgItem(IDC_GUIDE_HTML_FRAME)->m_hWnd));
    CRect area = WindowRect(html);
    guide->ScreenToClient(&area);
    CRect client;
    guide->GetClientRect(&client);
    EXPECT_GE(area.top, kDialogCaptionHeight);
    EXPECT_LE(area.bottom, client.bottom - kDialogBottomBarHeight);
    EXPECT_GT(area.Height(), client.Height() * 2 / 3);
    EXPECT_EQ(GetDlgCtrlID(html), IDC_HTML_VIEW);
    ASSERT_EQ(LoadsOf(html).size(), 1u);
    EXPECT_EQ(g_loads.back().file, HelpFile("tutorial1.htm"));
    EXPECT_TRUE(g_loads.back().read);

    // A second request: the same window, its caption flashing three times
    // at 200 ms and then left plain.
    EXPECT_EQ(OpenGuide(), guide);
    EXPECT_EQ(guide->GetBlinkCount(), 0);
    vt_test::RunMessages(1600);
    EXPECT_EQ(guide->GetBlinkCount(), 6);
    vt_test::RunMessages(300);
    EXPECT_EQ(guide->GetBlinkCount(), 6);
    int guides = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountGuides, LPARAM(&guides));
    EXPECT_EQ(guides, 1);
}

TEST_F(Help, QuickGuideKeepsToTheLeftEdgeOfANarrowFrame)
{
    Start();
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(100, 50, 400, 300);
    vt_test::RunMessages(50);
    CQuickGuideDlg* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    const CRect box = WindowRect(guide->m_hWnd);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 50);
}

TEST_F(Help, QuickGuideShrinksToItsButtonsAndARequestRestoresIt)
{
    Start();
    CQuickGuideDlg* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    HWND window = guide->m_hWnd;
    HWND html = guide->GetHtmlWindow();
    HWND shrink = guide->GetDlgItem(IDC_GUIDE_SHRINK)->m_hWnd;
    const CRect open = WindowRect(window);

    SendMessageA(shrink, BM_CLICK, 0, 0);
    EXPECT_TRUE(guide->IsShrunk());
    const CRect shrunk = WindowRect(window);
    EXPECT_EQ(shrunk, CRect(open.left, open.bottom - 72, open.right, open.bottom));
    EXPECT_EQ(WindowText(shrink), "Restore");
    EXPECT_FALSE(IsWindowVisible(html));
    CRect button = WindowRect(shrink);
    guide->ScreenToClient(&button);
    EXPECT_EQ(button.top, 40);
    CRect check = WindowRect(guide->GetDlgItem(IDC_GUIDE_SHOW_AT_START)->m_hWnd);
    guide->ScreenToClient(&check);
    EXPECT_EQ(check.top, 45);

    // The next request restores it, bottom edge kept, and blinks.
    EXPECT_EQ(OpenGuide(), guide);
    EXPECT_FALSE(guide->IsShrunk());
    EXPECT_EQ(WindowRect(window), open);
    EXPECT_EQ(WindowText(shrink), "Minimize");
    EXPECT_TRUE(IsWindowVisible(html));
    button = WindowRect(shrink);
    guide->ScreenToClient(&button);
    EXPECT_EQ(button.top, open.Height() - 32);
    vt_test::RunMessages(400);
    EXPECT_GE(guide->GetBlinkCount(), 1);
}

TEST_F(Help, QuickGuideStoresTheCheckBoxAtOnce)
{
    Start();
    CQuickGuideDlg* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    HWND check = guide->GetDlgItem(IDC_GUIDE_SHOW_AT_START)->m_hWnd;
    SendMessageA(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(theApp.GetProfileInt("Settings", "TutorialStart", 7), 1u);
    SendMessageA(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(theApp.GetProfileInt("Settings", "TutorialStart", 7), 0u);
    SendMessageA(check, BM_CLICK, 0, 0);

    // Read back when the guide opens again.
    guide->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(CQuickGuideDlg::GetOpen(), nullptr);
    guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetDlgItem(IDC_GUIDE_SHOW_AT_START)->SendMessage(BM_GETCHECK), BST_CHECKED);
}

TEST_F(Help, QuickGuideLinks)
{
    Start();
    CQuickGuideDlg* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    HWND html = guide->GetHtmlWindow();

    const struct {
        const char* link;
        LRESULT result;
        const char* page;  // loaded; null: none
    } cases[] = {
        {"http://example.org/", 1, nullptr},
        {"https://example.org/", 1, nullptr},
        {"MailTo:someone@example.org", 1, nullptr},
        {"tutorial3.htm", 0, "tutorial3.htm"},
        {"missing.htm", 0, "missing.htm"},
        {"backdrop", 0, nullptr},
        {"source2", 0, nullptr},
        {"..\\index.htm", 0, nullptr},
        {"C:\\windows\\win.ini", 0, nullptr},
    };
    for (const auto& c : cases) {
        g_loads.clear();
        EXPECT_EQ(Click(html, c.link), c.result) << c.link;
        ASSERT_EQ(LoadsOf(html).size(), c.page ? 1u : 0u) << c.link;
        if (c.page) {
            EXPECT_EQ(g_loads[0].file, HelpFile(c.page));
            // A missing page leaves the window as it was.
            EXPECT_EQ(g_loads[0].read, std::string(c.page) != "missing.htm");
        }
    }
    EXPECT_EQ(CQuickGuideDlg::GetOpen(), guide);
}

TEST_F(Help, QuickGuideClosedByALinkOrItsButtonsOpensAgain)
{
    Start();
    // "close:" ends the window 200 ms later; the next request makes a new one.
    CQuickGuideDlg* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    HWND first = guide->m_hWnd;
    EXPECT_EQ(Click(guide->GetHtmlWindow(), "close:"), 0);
    EXPECT_TRUE(IsWindow(first));
    vt_test::RunMessages(400);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(CQuickGuideDlg::GetOpen(), nullptr);

    guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(IsWindowVisible(guide->m_hWnd));
    EXPECT_EQ(guide->GetBlinkCount(), 0);

    // "Закрыть", the caption's close box and Escape close it the same way.
    guide->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(CQuickGuideDlg::GetOpen(), nullptr);
    guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    CRect client;
    guide->GetClientRect(&client);
    const CPoint box = DialogCloseBox(client.Width()).CenterPoint();
    guide->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    EXPECT_EQ(CQuickGuideDlg::GetOpen(), nullptr);
    guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    HWND window = guide->m_hWnd;
    MSG escape = {window, WM_KEYDOWN, VK_ESCAPE, 0};
    if (!guide->PreTranslateMessage(&escape))
        DispatchMessageA(&escape);
    vt_test::RunMessages(50);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_NE(OpenGuide(), nullptr);
}

}  // namespace
