// The application object: the registry profile, message boxes through
// DoMessageBox, the recent-file list in its menu, the command line, the
// message loop with idle processing and the wait cursor.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/command_line.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/framework_ids.h"
#include "platform/framework/menu.h"
#include "platform/framework/message_box.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/wnd.h"

namespace {

const char kTestKey[] = "VeltraneFrameworkTest";

// Stands in for the real application: message boxes and idle calls are recorded instead of shown,
// and each instance starts without the Settings and Recent File List values an earlier run may
// have left.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Проба")
    {
        SetRegistryKey(kTestKey);
        // A null entry removes the whole section, as the profile test shows for "Frame", so every
        // test starts from defaults.
        WriteProfileString("Settings", nullptr, nullptr);
        WriteProfileString("Recent File List", nullptr, nullptr);
    }
    ~TestApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneFrameworkTest"); }

    // Every framework message box ends up here: the prompt and style are logged and the preset
    // answer returned, so no window opens and no test waits for a click.
    int DoMessageBox(LPCSTR prompt, UINT type, UINT) override
    {
        prompts.push_back(prompt);
        types.push_back(type);
        return answer;
    }
    // Run calls this once per idle step, counting from 0 within each idle period, and stops
    // calling once it returns FALSE. Trace: the counts go 0, 1, 2. At 2 the first period posts
    // WM_USER, which wakes the loop, and a new period counts 0, 1, 2 again. At 2 the second period
    // posts the quit with code 7. That gives {0,1,2,0,1,2}, and Run returns 7.
    BOOL OnIdle(LONG count) override
    {
        idleCounts.push_back(count);
        // The first idle period ends with input for a window; the second
        // ends the loop.
        if (count == 2 && ++idlePeriods == 1)
            PostMessageA(inputTarget, WM_USER, 0, 0);
        else if (count == 2)
            PostQuitMessage(7);
        return count < 2;
    }

    std::vector<std::string> prompts;
    std::vector<UINT> types;
    // Preset reply from DoMessageBox; tests that need a yes set it before asking.
    int answer = IDNO;
    std::vector<LONG> idleCounts;
    int idlePeriods = 0;
    // Window that receives the WM_USER ending the first idle period; it is set just before Run.
    HWND inputTarget = nullptr;
};

TEST(Application, ProfileValuesRoundTrip)
{
    TestApp app;
    EXPECT_STREQ(app.m_pszRegistryKey, kTestKey);
    EXPECT_STREQ(app.m_pszProfileName, "Проба");
    // Before anything is written, each getter returns its default; GetProfileInt returns UINT, so
    // -10 is compared as UINT(-10).
    EXPECT_EQ(app.GetProfileString("Settings", "path", "нет"), "нет");
    EXPECT_EQ(app.GetProfileInt("Settings", "Layoutsave", -10), UINT(-10));

    EXPECT_TRUE(app.WriteProfileString("Settings", "path", "C:\\Программы\\Veltrane"));
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Layoutsave", 1));
    EXPECT_TRUE(app.WriteProfileInt("Frame", "Top", -10));
    const BYTE blob[] = {1, 0, 2, 0xFF};
    EXPECT_TRUE(app.WriteProfileBinary("Frame", "Placement", blob, sizeof blob));

    EXPECT_EQ(app.GetProfileString("Settings", "path"), "C:\\Программы\\Veltrane");
    EXPECT_EQ(app.GetProfileInt("Settings", "Layoutsave", 0), 1u);
    // A negative number written as an int comes back intact once cast back to int.
    EXPECT_EQ(int(app.GetProfileInt("Frame", "Top", 0)), -10);
    BYTE* data = nullptr;
    UINT size = 0;
    // The returned buffer belongs to the caller, which frees it with delete[] below.
    ASSERT_TRUE(app.GetProfileBinary("Frame", "Placement", &data, &size));
    EXPECT_EQ(size, sizeof blob);
    EXPECT_EQ(std::memcmp(data, blob, size), 0);
    delete[] data;
    // A value of another type is the default for the other getter.
    EXPECT_EQ(app.GetProfileInt("Settings", "path", 5), 5u);

    // The values live where other programs expect them.
    char text[64] = {};
    // In: the size of text in bytes; out: the bytes RegGetValueA wrote.
    DWORD bytes = sizeof text;
    // The layout is HKCU\Software\<registry key>\<profile name>\<section>, with the string stored
    // as REG_SZ.
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\VeltraneFrameworkTest\\Проба\\Settings",
                           "path", RRF_RT_REG_SZ, nullptr, text, &bytes),
              ERROR_SUCCESS);

    // A null value deletes just that entry; a null entry on the next write deletes the whole Frame
    // section.
    EXPECT_TRUE(app.WriteProfileString("Settings", "path", nullptr));
    EXPECT_EQ(app.GetProfileString("Settings", "path", "gone"), "gone");
    EXPECT_TRUE(app.WriteProfileString("Frame", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileInt("Frame", "Top", 3), 3u);
}

TEST(Application, EveryFrameworkMessageBoxGoesThroughDoMessageBox)
{
    TestApp app;
    app.answer = IDYES;
    EXPECT_EQ(AfxMessageBox("Сохранить?", MB_YESNOCANCEL), IDYES);
    // 9000 is a string-table id whose text is the second logged prompt; the CString test loads the
    // same id.
    EXPECT_EQ(AfxMessageBox(9000), IDYES);  // a string-table prompt
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        // ReportError also goes through DoMessageBox, giving the third logged prompt.
        e->ReportError();
        // Delete rather than delete: the memory exception is a shared object that Delete leaves
        // alive.
        e->Delete();
    }
    EXPECT_EQ(app.prompts, (std::vector<std::string>{"Сохранить?", "Сохранить изменения?",
                                                     "Out of memory."}));
    EXPECT_EQ(app.types[0], UINT(MB_YESNOCANCEL));
    EXPECT_EQ(AfxGetApp(), &app);
}

TEST(Application, RecentFilesKeepOrderAndFillTheirMenu)
{
    TestApp app;
    // Creates the list with four slots. Trace of the adds: a, b, c, d, e fill the four slots
    // newest first as e, d, c, b, and a drops out. "c:\C.TSY" matches "C:\c.tsy" regardless of
    // case, so it moves to the top with its new spelling: C.TSY, e, d, b.
    app.LoadStdProfileSettings(4);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    for (const char* path : {"C:\\a.tsy", "C:\\b.tsy", "C:\\c.tsy", "C:\\d.tsy", "C:\\e.tsy"})
        app.AddToRecentFileList(path);
    app.AddToRecentFileList("c:\\C.TSY");  // the same file moves to the top
    CRecentFileList& list = *app.m_pRecentFileList;
    EXPECT_EQ(list[0], "c:\\C.TSY");
    EXPECT_EQ(list[1], "C:\\e.tsy");
    EXPECT_EQ(list[2], "C:\\d.tsy");
    EXPECT_EQ(list[3], "C:\\b.tsy");

    EXPECT_EQ(app.ExitInstance(), 0);  // stores the list
    // Loading again rebuilds the list from the profile; finding b still in the fourth place shows
    // the stored order survived.
    app.LoadStdProfileSettings(4);
    EXPECT_EQ((*app.m_pRecentFileList)[3], "C:\\b.tsy");

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_FILE_OPEN, "Открыть");
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Последние файлы");
    menu.AppendMenu(MF_STRING, 4242, "Без обработчика");
    menu.AppendMenu(MF_STRING, ID_APP_EXIT, "Выход");
    // With TRUE, the ID_FILE_MRU_FILE1 placeholder is replaced by one item per entry. Four entries
    // replace one item, so the four items become seven. The entries sit at positions 1 to 4, get
    // the mnemonics &1 to &4 and the ids ID_FILE_MRU_FILE1 + 0 to 3. An item that no command
    // handler updates is greyed.
    AfxUpdateMenuCommands(&menu, &app, TRUE);
    ASSERT_EQ(menu.GetMenuItemCount(), 7);
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&1 c:\\C.TSY");
    menu.GetMenuString(4, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&4 C:\\b.tsy");
    EXPECT_EQ(menu.GetMenuItemID(4), UINT(ID_FILE_MRU_FILE1 + 3));
    EXPECT_FALSE(menu.GetMenuState(ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(ID_FILE_MRU_FILE1 + 2, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(4242, MF_BYCOMMAND) & MF_GRAYED);  // nobody handles it

    // Updating again replaces the entries instead of adding more.
    app.AddToRecentFileList("C:\\new.tsy");
    // The list is still four long, so the count stays at seven and only the texts change.
    AfxUpdateMenuCommands(&menu, &app, TRUE);
    EXPECT_EQ(menu.GetMenuItemCount(), 7);
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&1 C:\\new.tsy");

    // A path's "&" is doubled: the menu shows it instead of underlining
    // the next letter; the item's own number keeps its mnemonic.
    app.AddToRecentFileList("C:\\А & Б\\дом & сад.tsy");
    AfxUpdateMenuCommands(&menu, &app, TRUE);
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text.str(), "&1 C:\\А && Б\\дом && сад.tsy");
}

TEST(Application, CommandLineNamesTheFileToOpen)
{
    // Each case gives the parameters as text and a flag mark, with the expected command, file and
    // splash setting.
    struct Case {
        std::vector<std::pair<const char*, BOOL>> params;
        int command;
        const char* file;
        BOOL splash;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, "", TRUE},
        {{{"C:\\My Projects\\a.tsy", FALSE}}, CCommandLineInfo::FileOpen, "C:\\My Projects\\a.tsy", TRUE},
        {{{"nologo", TRUE}, {"b.tsy", FALSE}, {"c.tsy", FALSE}}, CCommandLineInfo::FileOpen, "b.tsy", FALSE},
        {{{"p", TRUE}, {"d.tsy", FALSE}}, CCommandLineInfo::FilePrint, "d.tsy", TRUE},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        // The third argument is true only for the last parameter.
        for (size_t i = 0; i < c.params.size(); ++i)
            info.ParseParam(c.params[i].first, c.params[i].second, i + 1 == c.params.size());
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_bShowSplash, c.splash);
    }
    // This test program was started without arguments.
    TestApp app;
    CCommandLineInfo info;
    // Reads this process's own command line, so the result depends on how the test is started.
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
}

TEST(Application, RunCallsIdleAfterInputAndEndsAtQuit)
{
    TestApp app;
    CWnd wnd;
    // A hidden popup whose only job is to receive the WM_USER that ends the first idle period.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.inputTarget = wnd.m_hWnd;
    EXPECT_EQ(app.Run(), 7);
    // Each period counts from 0 and stops when OnIdle returns FALSE.
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
    wnd.DestroyWindow();
}

// A program whose start-up fails ends with ExitInstance's code; one that
// starts runs its loop until WM_QUIT.
class StartingApp : public CWinApp {
public:
    explicit StartingApp(BOOL starts) : m_starts(starts) {}
    // The quit is posted before returning, so a program whose start-up succeeds leaves Run at once
    // with code 3.
    BOOL InitInstance() override
    {
        initialised = true;
        PostQuitMessage(3);
        return m_starts;
    }
    // Adds 100 so that the result of AfxWinMain shows which ExitInstance path ran: 103 after the
    // loop, 100 when start-up fails.
    int ExitInstance() override { return CWinApp::ExitInstance() + 100; }
    bool initialised = false;

private:
    BOOL m_starts;
};

TEST(Application, WinMainRunsStartUpLoopAndExit)
{
    {
        StartingApp app(TRUE);
        EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW),
                  103);
        EXPECT_TRUE(app.initialised);
        EXPECT_EQ(app.m_nCmdShow, SW_SHOW);
        EXPECT_STREQ(app.m_pszAppName, "framework_app_test");  // no title string: the program's name
    }
    {
        StartingApp app(FALSE);
        EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOW),
                  100);
        MSG msg;
        // Start-up failed, so no loop consumed the posted WM_QUIT; it is removed here so it cannot
        // end a later test's message loop.
        PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
}

// Each CWaitCursor raises the application's count when built and lowers it when destroyed, so the
// counts nest.
TEST(Application, WaitCursorNests)
{
    TestApp app;
    {
        CWaitCursor outer;
        EXPECT_EQ(app.m_nWaitCursorCount, 1);
        {
            CWaitCursor inner;
            EXPECT_EQ(app.m_nWaitCursorCount, 2);
        }
        EXPECT_EQ(app.m_nWaitCursorCount, 1);
    }
    EXPECT_EQ(app.m_nWaitCursorCount, 0);
}

}  // namespace
