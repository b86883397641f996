// The program as a user starts it: a separate process with its main window,
// which records the program's folder in the profile and, on a first start,
// opens the quick guide over the shown main window; closed with no photo
// open, it ends without a question; started with a file's name, as a file
// manager starts it, it opens a photo as a photo and anything else as a
// project file; and which, started again after writers were killed in the
// middle of their saves, removes what they left in the folders it writes
// into and nothing else, but for raw previews when another copy runs.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RasterImage.h"
#include "dispatch_until.h"
#include "gtest_wine.h"
#include "held_writer.h"
#include "linux_files.h"
#include "platform/framework/framework_ids.h"
#include "res/resource.h"
#include "screen_shot.h"
#include "test_paths.h"
#include "user_input.h"

namespace {

const char kTitle[] = "Без названия - Veltrane";
const char kGuideTitle[] = "Краткое руководство";

// What a started program takes at most to show a window, on a loaded machine.
constexpr DWORD kStartLimit = 3 * vt_test::kPatience;

// The main window of a newly started program once it is shown, other than
// the main window other of a copy already running: the window exists a
// moment before it becomes visible.
HWND WaitForMainWindow(HWND other = nullptr)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < kStartLimit; Sleep(50))
        for (HWND hwnd = FindWindowExA(nullptr, nullptr, nullptr, kTitle); hwnd;
             hwnd = FindWindowExA(nullptr, hwnd, nullptr, kTitle))
            if (hwnd != other && IsWindowVisible(hwnd))
                return hwnd;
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

// Closes the main window of a started program and expects it to end at
// once, with exit code 0: no question holds it. A question is answered
// "No", so that the test can end.
void ExpectClosingAsksNothing(HWND main, HANDLE process)
{
    const DWORD thread = GetWindowThreadProcessId(main, nullptr);
    ASSERT_TRUE(PostMessageA(main, WM_CLOSE, 0, 0));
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
    // No photo is open, so nothing is asked: the program ends.
    ExpectClosingAsksNothing(main, process);
}

std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, 0, path)) ? std::string(path) : std::string();
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// Starts the program with the command line's arguments (UTF-8) and waits
// for its main window, other than other's; the launcher's and the program's
// processes are ended with guards, the program's last. Null when no window
// came.
HWND StartProgram(HWND other, std::vector<std::unique_ptr<ProcessGuard>>& guards,
                  const std::string& arguments = std::string())
{
    const std::string command = Quoted(vt_test::ProgramFile("veltrane.exe")) + " " + arguments;
    std::wstring wide(command.size() + 1, L'\0');
    wide.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, command.c_str(), -1, &wide[0], int(wide.size()))));
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (wide.empty() || !CreateProcessW(nullptr, &wide[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    guards.emplace_back(new ProcessGuard{pi.hProcess});
    HWND main = WaitForMainWindow(other);
    DWORD pid = 0;
    const DWORD rights = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;
    if (main && GetWindowThreadProcessId(main, &pid))
        guards.emplace_back(new ProcessGuard{OpenProcess(rights, FALSE, pid)});
    return main;
}

// A solid picture of colour saved at path, in the format its name says.
void WriteSolidPhoto(const std::string& path, COLORREF colour)
{
    CRasterImage image;
    ASSERT_EQ(image.Create(320, 240, 24), ImageOk);
    image.Fill(colour);
    ASSERT_EQ(image.Save(path.c_str()), ImageOk);
}

// Whether a colour is mostly the one primary: red 0, green 1, blue 2.
bool Mostly(COLORREF colour, int primary)
{
    const int value[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int other = 0; other < 3; ++other)
        if (other != primary && value[primary] < value[other] + 60)
            return false;
    return true;
}

// A photo named on the command line, as a file manager starts the program
// with one: the kinds it reads (a JPEG, and a PNG named with Cyrillic
// letters and blanks) open as photos, shown in the view with nothing said,
// and closing after the mere open asks nothing; a ".tsy" is a project file
// even when it holds a photo, and says it is no project.
TEST(Startup, AFileOnTheCommandLineOpensAsWhatItsNameSays)
{
    ASSERT_EQ(FindWindowA(nullptr, kTitle), nullptr) << "another copy is running";
    vt_test::ScratchDir dir;
    WriteSolidPhoto(dir.Path("red.jpg"), RGB(200, 30, 30));
    WriteSolidPhoto(dir.Path("синее море.png"), RGB(30, 40, 210));
    ASSERT_TRUE(CopyFileA(dir.Path("red.jpg").c_str(), dir.Path("project.tsy").c_str(), FALSE));
    const struct {
        std::string file;
        int primary;  // the photo's, shown in the view; -1: no photo
        const char* said;
    } cases[] = {
        {"red.jpg", 0, nullptr},
        {"синее море.png", 2, nullptr},
        {"project.tsy", -1, "Error opening file | This isn't Veltrane Project file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
        const DWORD off = 0;
        RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvendel\\Veltrane\\Settings", "TutorialStart", REG_DWORD,
                        &off, sizeof off);
        std::vector<std::unique_ptr<ProcessGuard>> guards;
        HWND main = StartProgram(nullptr, guards, Quoted(dir.Path(c.file)));
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(guards.size(), 2u);
        const DWORD thread = GetWindowThreadProcessId(main, nullptr);
        if (c.primary >= 0) {
            // The middle of the view and four points around it show the
            // photo, once the splash has gone from over it.
            // The main window's view: the frame's first pane.
            HWND view = GetDlgItem(main, AFX_IDW_PANE_FIRST);
            ASSERT_NE(view, nullptr);
            RECT area;
            GetWindowRect(view, &area);
            const POINT middle = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
            const ScreenShot shot = ScreenShotWhen(area, [&](const ScreenShot& s) {
                for (POINT at : {POINT{0, 0}, POINT{-40, -30}, POINT{40, -30}, POINT{-40, 30}, POINT{40, 30}})
                    if (!Mostly(s.At(middle.x + at.x, middle.y + at.y), c.primary))
                        return false;
                return true;
            });
            EXPECT_TRUE(Mostly(shot.At(middle.x, middle.y), c.primary)) << std::hex << shot.At(middle.x, middle.y);
            EXPECT_EQ(FindDialogOf(thread, main, false), nullptr);
        } else {
            HWND box = nullptr;
            ASSERT_TRUE(vt_test::DispatchUntil([&] { return (box = FindDialogOf(thread, main, false)) != nullptr; },
                                               kStartLimit));
            EXPECT_EQ(vt_test::WindowTextUtf8(GetDlgItem(box, IDC_MESSAGE_TITLE)) + " | " +
                          vt_test::WindowTextUtf8(GetDlgItem(box, IDC_MESSAGE_BODY)),
                      c.said);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(vt_test::DispatchUntil([&] { return !IsWindow(box); }));
        }
        ExpectClosingAsksNothing(main, guards.back()->process);
    }
}

// Removes what a test put into folders it shares with others when the test
// ends, however it ends.
struct Planted {
    std::vector<std::string> files, folders;
    ~Planted()
    {
        for (const std::string& path : files)
            DeleteFileA(path.c_str());
        for (const std::string& path : folders)
            RemoveDirectoryA(path.c_str());
    }
};

TEST(Startup, WhatKilledWritersLeftGoesAtTheNextStartAndNothingElse)
{
    ASSERT_EQ(FindWindowA(nullptr, kTitle), nullptr) << "another copy is running";
    // The folders the program writes into: its presets, the favourites
    // file's folder and the temporary folder (the test prefix's, which the
    // program takes from the profile's environment, as this test does).
    const std::string documents = ShellFolder(CSIDL_PERSONAL), common = ShellFolder(CSIDL_COMMON_APPDATA);
    char tempPath[MAX_PATH] = {};
    ASSERT_FALSE(documents.empty() || common.empty() || !GetTempPathA(MAX_PATH, tempPath));
    const std::string temp = std::string(tempPath).substr(0, std::strlen(tempPath) - 1);
    CreateDirectoryA((documents + "\\Veltrane").c_str(), nullptr);
    const std::string presets = documents + "\\Veltrane\\Presets";
    CreateDirectoryA(presets.c_str(), nullptr);
    Planted planted;

    // Files of the user's (and of other programs) that only look like what
    // the program leaves: every one of them stays.
    const std::vector<std::string> userFiles = {
        presets + "\\Kept.prs.part", presets + "\\Kept.prs.12-x.part", presets + "\\notes.txt.12-34.part",
        presets + "\\Kept.prs.12-34.part.bak", common + "\\other.fav.12-34.part",
        temp + "\\vtr.tmp", temp + "\\vtr0.tmp", temp + "\\vtr12345.tmp", temp + "\\vtrg1.tmp",
        temp + "\\VTR1.TMP", temp + "\\avtr1.tmp", temp + "\\vtr1.tmp.bak", temp + "\\vtr1.tmp.part",
        temp + "\\photo.jpg.12-34.part",
    };
    for (const std::string& path : userFiles) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        CloseHandle(file);
        planted.files.push_back(path);
    }
    const std::string userFolder = temp + "\\vtr2.tmp";
    ASSERT_TRUE(CreateDirectoryA(userFolder.c_str(), nullptr));
    planted.folders.push_back(userFolder);

    // Writers of a preset file, a preset preview, the favourites file, an
    // image and a raw preview, still at work when the program starts again;
    // and writers of the same kinds killed in the middle of their saves.
    const std::vector<std::string> folders = {presets, common, temp};
    auto sideFiles = [&] {
        std::vector<std::string> paths;
        for (const std::string& folder : folders)
            for (const std::string& name : vt_test::NamesLike(folder, "*.part"))
                paths.push_back(folder + "\\" + name);
        return paths;
    };
    auto added = [](const std::vector<std::string>& before, const std::vector<std::string>& after) {
        std::vector<std::string> paths;
        for (const std::string& path : after)
            if (std::find(before.begin(), before.end(), path) == before.end())
                paths.push_back(path);
        return paths;
    };
    const std::vector<std::string> before = sideFiles();
    vt_test::HeldWriter liveFile("file " + Quoted(presets + "\\Live.prs") + " " + Quoted(common + "\\browseravg.fav"));
    vt_test::HeldWriter liveImage("image " + Quoted(presets + "\\Live.jpg") + " " + Quoted(temp + "\\shot.png"));
    vt_test::HeldWriter livePreview("preview " + Quoted(temp));
    ASSERT_TRUE(liveFile.Ready() && liveImage.Ready() && livePreview.Ready());
    const std::vector<std::string> live = sideFiles(), liveSides = added(before, live);
    planted.files.insert(planted.files.end(), liveSides.begin(), liveSides.end());
    planted.files.insert(planted.files.end(), livePreview.Temporaries().begin(), livePreview.Temporaries().end());
    ASSERT_EQ(liveSides.size(), 5u);

    std::vector<std::string> killed;
    {
        vt_test::HeldWriter file("file " + Quoted(presets + "\\Test.prs") + " " + Quoted(common + "\\browseravg.fav"));
        vt_test::HeldWriter image("image " + Quoted(presets + "\\Test.jpg"));
        vt_test::HeldWriter preview("preview " + Quoted(temp));
        ASSERT_TRUE(file.Ready() && image.Ready() && preview.Ready());
        killed = added(live, sideFiles());
        planted.files.insert(planted.files.end(), killed.begin(), killed.end());
        planted.files.insert(planted.files.end(), preview.Temporaries().begin(), preview.Temporaries().end());
        ASSERT_EQ(killed.size(), 4u);
        ASSERT_EQ(preview.Temporaries().size(), 1u);
        killed.push_back(preview.Temporaries()[0]);
        file.Kill();
        image.Kill();
        preview.Kill();
    }
    for (const std::string& path : killed)
        ASSERT_TRUE(Exists(path)) << path;
    // A preset save of a program in another Wine prefix, which shares no
    // open files with this one: only its lock says that it is at work.
    const std::string otherPrefix = presets + "\\Other.prs.77-5.part";
    HANDLE file = CreateFileA(otherPrefix.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    planted.files.push_back(otherPrefix);
    const int otherLock = vt_test::LinuxLockWhole(vt_test::UnixPath(otherPrefix));
    ASSERT_GE(otherLock, 0);

    // The program started again, with its main window shown.
    std::vector<std::unique_ptr<ProcessGuard>> guards;
    ASSERT_NE(StartProgram(nullptr, guards), nullptr);

    for (const std::string& path : killed)
        EXPECT_FALSE(Exists(path)) << path;
    for (const std::string& path : liveSides)
        EXPECT_TRUE(Exists(path)) << path;
    for (const std::string& path : userFiles)
        EXPECT_TRUE(Exists(path)) << path;
    EXPECT_TRUE(Exists(userFolder));
    EXPECT_TRUE(vt_test::LinuxFileExists(vt_test::UnixPath(otherPrefix)));
    // The live writers end before what they hold is removed.
    vt_test::LinuxUnlock(otherLock);
    liveFile.Kill();
    liveImage.Kill();
    livePreview.Kill();
}

// A raw preview's temporary file is held by no one between its writing and
// its reading. A copy of the program started while another runs cannot tell
// such a file of the other's from one a killed copy left, and leaves them
// all; the first copy's start removes them (above).
TEST(Startup, ACopyStartedBesideARunningOneLeavesTheRawPreviewsAlone)
{
    ASSERT_EQ(FindWindowA(nullptr, kTitle), nullptr) << "another copy is running";
    std::vector<std::unique_ptr<ProcessGuard>> guards;
    HWND first = StartProgram(nullptr, guards);
    ASSERT_NE(first, nullptr);

    // The running copy's preview, written and not yet read.
    char temp[MAX_PATH] = {}, preview[MAX_PATH] = {};
    ASSERT_TRUE(GetTempPathA(MAX_PATH, temp));
    ASSERT_TRUE(GetTempFileNameA(temp, "vtr", 0, preview));
    Planted planted;
    planted.files.push_back(preview);
    HANDLE file = CreateFileA(preview, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const char jpeg[] = "\xFF\xD8\xFF\xE0";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, jpeg, sizeof jpeg - 1, &written, nullptr));
    CloseHandle(file);

    HWND second = StartProgram(first, guards);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(Exists(preview)) << preview;
}

}  // namespace
