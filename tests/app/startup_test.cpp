// The program as a user starts it: a separate process with its main window.
#include <windows.h>

#include "gtest_wine.h"
#include "test_paths.h"

namespace {

// The main window of a newly started program once it is shown, waited for up
// to ten seconds: the window exists a moment before it becomes visible.
HWND WaitForMainWindow()
{
    for (int i = 0; i < 200; ++i) {
        HWND hwnd = FindWindowA("VeltraneMainWindow", nullptr);
        if (hwnd && IsWindowVisible(hwnd))
            return hwnd;
        Sleep(50);
    }
    return nullptr;
}

TEST(Startup, ShowsTitledMainWindowAndExitsCleanlyWhenClosed)
{
    ASSERT_EQ(FindWindowA("VeltraneMainWindow", nullptr), nullptr) << "another copy is running";
    std::string command = "\"" + vt_test::ProgramFile("veltrane.exe") + "\"";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi))
        << GetLastError();
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    char title[64] = {};
    GetWindowTextA(main, title, sizeof title);
    EXPECT_STREQ(title, "Veltrane");

    // The program is started through its launcher, so its own process is the
    // one that owns the window.
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(PostMessageA(main, WM_CLOSE, 0, 0));
    ASSERT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(process);
}

}  // namespace
