// The program as a user starts it: a separate process with its main window,
// which records the program's folder in the profile and, on a first start,
// opens the quick guide over the shown main window; and closed from outside
// while a batch runs, which stops the batch before anything closes.
#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dispatch_until.h"
#include "gtest_wine.h"
#include "res/resource.h"
#include "test_paths.h"
#include "user_input.h"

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

bool ProfileValueExists(const char* section, const char* value)
{
    const std::string key = std::string("Software\\Orvendel\\Veltrane\\") + section;
    return RegGetValueA(HKEY_CURRENT_USER, key.c_str(), value, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

void WriteProfile(const char* section, const char* value, const std::string& text)
{
    const std::string key = std::string("Software\\Orvendel\\Veltrane\\") + section;
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), value, REG_SZ, text.c_str(), DWORD(text.size() + 1));
}

// Waits, for at most a loaded machine's patience, until done holds.
template <class Done>
bool WaitFor(Done done, DWORD limit = vt_test::kPatience)
{
    for (DWORD start = GetTickCount(); !done(); Sleep(10))
        if (GetTickCount() - start > limit)
            return done();
    return true;
}

BOOL CALLBACK FindBatch(HWND hwnd, LPARAM found)
{
    if (IsWindowVisible(hwnd) && GetDlgItem(hwnd, IDC_BATCH_LIST_CAPTION)) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindBatchDialog(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(thread, FindBatch, LPARAM(&found));
    return found;
}

std::string ItemText(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The outputs in folder with their sizes, and how many of them end as a
// whole JPEG file ends.
std::map<std::string, DWORD> Outputs(const std::string& folder, int& whole)
{
    std::map<std::string, DWORD> outputs;
    whole = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*_vtrn.jpg").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return outputs;
    do {
        outputs[found.cFileName] = found.nFileSizeLow;
        HANDLE file = CreateFileA((folder + "\\" + found.cFileName).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        BYTE end[2] = {};
        DWORD read = 0;
        if (file != INVALID_HANDLE_VALUE && SetFilePointer(file, -2, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
            ReadFile(file, end, 2, &read, nullptr) && read == 2 && end[0] == 0xFF && end[1] == 0xD9)
            ++whole;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return outputs;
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
    // The document always counts as modified: the save question comes, and
    // "No" lets the program end.
    HWND question = nullptr;
    for (DWORD start = GetTickCount(); !question && GetTickCount() - start < vt_test::kPatience; Sleep(50))
        question = FindDialogOf(thread, main, false);
    ASSERT_NE(question, nullptr);
    PostMessageA(question, WM_COMMAND, IDNO, 0);
    ASSERT_EQ(WaitForSingleObject(process, vt_test::kPatience), WAIT_OBJECT_0);
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u);
}

// Closed from outside while a batch of photos runs, by the window manager's
// close of the batch dialog (which Wine turns into SC_CLOSE) or by a WM_CLOSE
// to the main window ("End task"): the run stops after the file in hand,
// the dialog says so and closes, and only then does the program go on: the
// main window stays after the dialog's own close, and after the main
// window's close the save question comes, then the end of the process,
// within seconds and without any output written after the windows went.
TEST(Startup, ACloseDuringABatchStopsTheRunAfterTheFileInHandFirst)
{
    const char* const photos[] = {"Aqua.jpg", "Blinds.jpg", "Dune.jpg", "FreshFlower.jpg",
                                  "Garden.jpg", "GreenMeadow.jpg", "LadyBird.jpg", "RainDrops.jpg"};
    const int count = int(sizeof photos / sizeof photos[0]);
    for (bool byMainWindow : {false, true}) {
        SCOPED_TRACE(byMainWindow ? "WM_CLOSE to the main window" : "the batch dialog's close");
        ASSERT_EQ(FindWindowA(nullptr, kTitle), nullptr) << "another copy is running";
        vt_test::ScratchDir folder;
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(CopyFileA(vt_test::MatePhoto(std::string("nature/") + photos[i]).c_str(),
                                  folder.Path("p" + std::to_string(i) + ".jpg").c_str(), FALSE));
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
        const DWORD off = 0;
        RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvendel\\Veltrane\\Settings", "TutorialStart", REG_DWORD,
                        &off, sizeof off);
        WriteProfile("browser", "init", folder.Path() + "\\");

        std::string command = "\"" + vt_test::ProgramFile("veltrane.exe") + "\"";
        STARTUPINFOA si = {sizeof si};
        PROCESS_INFORMATION pi = {};
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        CloseHandle(pi.hThread);
        const ProcessGuard started{pi.hProcess};
        HWND main = WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        DWORD pid = 0;
        const DWORD thread = GetWindowThreadProcessId(main, &pid);
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
        ASSERT_NE(process, nullptr);
        const ProcessGuard program{process};

        // The file browser lists the folder, which makes its photos the
        // input files; it closes again, and the batch dialog takes them.
        PostMessageA(main, WM_COMMAND, ID_OPEN_FILES, 0);
        ASSERT_TRUE(WaitFor([] { return ProfileValueExists("browser", "offset"); }));
        PostMessageA(main, WM_COMMAND, ID_OPEN_FILES, 0);
        PostMessageA(main, WM_COMMAND, ID_BATCH, 0);
        HWND batch = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (batch = FindBatchDialog(thread)) != nullptr; }));
        EXPECT_EQ(ItemText(batch, IDC_BATCH_LIST_CAPTION), std::to_string(count) + " files in Batch");
        RECT start;
        GetWindowRect(GetDlgItem(batch, IDOK), &start);
        vt_test::ClickAt(POINT{(start.left + start.right) / 2, (start.top + start.bottom) / 2});
        int whole = 0;
        ASSERT_TRUE(WaitFor([&] { return !Outputs(folder.Path(), whole).empty(); }, 3 * vt_test::kPatience));

        // The close, then what the dialog shows until it goes.
        PostMessageA(byMainWindow ? main : batch, byMainWindow ? WM_CLOSE : WM_SYSCOMMAND,
                     byMainWindow ? 0 : SC_CLOSE, 0);
        bool toldStopping = false;
        ASSERT_TRUE(WaitFor(
            [&] {
                const std::string progress = ItemText(batch, IDC_BATCH_PROGRESS_LABEL);
                toldStopping = toldStopping || progress == "Stopping" || progress == "Saving last file...";
                return !IsWindow(batch) || !IsWindowVisible(batch);
            },
            3 * vt_test::kPatience));
        EXPECT_TRUE(toldStopping);
        const std::map<std::string, DWORD> written = Outputs(folder.Path(), whole);
        EXPECT_LT(int(written.size()), count);
        EXPECT_EQ(whole, int(written.size()));

        if (!byMainWindow) {
            // Only the dialog closed: the main window is usable again.
            ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(main) != FALSE; }));
            EXPECT_TRUE(IsWindowVisible(main));
            PostMessageA(main, WM_CLOSE, 0, 0);
        }
        HWND question = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (question = FindDialogOf(thread, main, false)) != nullptr; }));
        EXPECT_FALSE(IsWindow(batch) && IsWindowVisible(batch));
        PostMessageA(question, WM_COMMAND, IDNO, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(main); }));
        const DWORD gone = GetTickCount();
        ASSERT_EQ(WaitForSingleObject(process, vt_test::kPatience), WAIT_OBJECT_0);
        EXPECT_LT(GetTickCount() - gone, 10000u);
        EXPECT_EQ(Outputs(folder.Path(), whole), written);
    }
}

}  // namespace
