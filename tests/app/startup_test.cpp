// The program as a user starts it: a separate process with its main window,
// which records the program's folder in the profile and, on a first start,
// opens the quick guide over the shown main window; closed with no photo
// open, it ends without a question.
#include <windows.h>

#include <cstring>
#include <string>

#include "dispatch_until.h"
#include "gtest_wine.h"
#include "test_paths.h"

namespace {

const char kTitle[] = "Без названия - Veltrane";
const char kGuideTitle[] = "Краткое руководство";

// What a started program takes at most to show a window, on a loaded machine.
constexpr DWORD kStartLimit = 3 * vt_test::kPatience;

// The main window of a newly started program once it is shown: the window
// exists a moment before it becomes visible.
HWND WaitForMainWindow()
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < kStartLimit; Sleep(50)) {
        HWND hwnd = FindWindowA(nullptr, kTitle);
        if (hwnd && IsWindowVisible(hwnd))
            return hwnd;
    }
    return nullptr;
}

// Ends the started program when the test stops before it has ended it.
struct ProcessGuard {
    HANDLE process;
    ~ProcessGuard()
    {
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, kStartLimit);
        }
        CloseHandle(process);
    }
};

struct DialogSearch {
    HWND main;
    bool guide;  // the quick guide, or any other dialog
    HWND found;
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lp)
{
    auto* s = reinterpret_cast<DialogSearch*>(lp);
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    if (hwnd != s->main && IsWindowVisible(hwnd) && strcmp(cls, "#32770") == 0 &&
        (strcmp(title, kGuideTitle) == 0) == s->guide) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The first visible dialog of thread other than the main window: the quick
// guide, or one that is not.
HWND FindDialogOf(DWORD thread, HWND main, bool guide)
{
    DialogSearch search = {main, guide, nullptr};
    EnumThreadWindows(thread, FindDialog, LPARAM(&search));
    return search.found;
}

std::string ProfileString(const char* section, const char* value)
{
    const std::string key = std::string("Software\\Orvendel\\Veltrane\\") + section;
    char text[1024] = {};
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), value, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return "<missing>";
    return text;
}

TEST(Startup, ShowsTitledMainWindowAndExitsCleanlyWhenClosed)
{
    ASSERT_EQ(FindWindowA(nullptr, kTitle), nullptr) << "another copy is running";
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
    std::string command = "\"" + vt_test::ProgramFile("veltrane.exe") + "\"";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi))
        << GetLastError();
    CloseHandle(pi.hThread);
    const ProcessGuard started{pi.hProcess};

    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    char title[64] = {};
    GetWindowTextA(main, title, sizeof title);
    EXPECT_STREQ(title, kTitle);
    // Every start writes the program's folder, without a trailing backslash.
    std::string folder = vt_test::ProgramFile("veltrane.exe");
    folder.erase(folder.rfind('\\'));
    EXPECT_EQ(ProfileString("Settings", "path"), folder);

    // Nothing stored says otherwise: the quick guide opens by itself, owned
    // by the main window.
    const DWORD thread = GetWindowThreadProcessId(main, nullptr);
    HWND guide = nullptr;
    for (DWORD start = GetTickCount(); !guide && GetTickCount() - start < vt_test::kPatience; Sleep(50))
        guide = FindDialogOf(thread, main, true);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(GetWindow(guide, GW_OWNER), main);

    // The program is started through its launcher, so its own process is the
    // one that owns the window.
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(process, nullptr);
    const ProcessGuard program{process};
    ASSERT_TRUE(PostMessageA(main, WM_CLOSE, 0, 0));
    // No photo is open, so nothing is asked: the program ends. A question
    // would hold it; it is answered "No" so that the test can end.
    bool asked = false;
    for (DWORD start = GetTickCount();
         WaitForSingleObject(process, 50) == WAIT_TIMEOUT && GetTickCount() - start < kStartLimit;) {
        HWND question = FindDialogOf(thread, main, false);
        if (!question)
            continue;
        asked = true;
        PostMessageA(question, WM_COMMAND, IDNO, 0);
        break;
    }
    EXPECT_FALSE(asked);
    ASSERT_EQ(WaitForSingleObject(process, vt_test::kPatience), WAIT_OBJECT_0);
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u);
}

}  // namespace
