// The application shell as the program runs it, inside this test program:
// the real application object's start-up with its frame, bars, panes and
// view on an empty profile; closing stores the placement that the next
// start uses; command states through the update path; message boxes; the
// command line opened after the first update (a photo as a photo, anything
// else as a project file); the save question, asked only about changes the
// user made to the photo and did not export; the project-file folder; the
// view's scroll bars, panning and the navigator worked with the mouse, the
// zoom keys, the navigator and the status bar after a rotation, a name with
// "&" in the status bar; the adjust pane's tone modes and slider codes on an
// open photo.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AdjustPane.h"
#include "AdjustSliders.h"
#include "MainFrame.h"
#include "NavigatorWnd.h"
#include "PresetPane.h"
#include "RasterImage.h"
#include "SplashWindow.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "app_fixtures.h"
#include "browser/PresetFile.h"
#include "browser/PresetGrid.h"
#include "dng_fixture.h"
#include "controls/SkinScrollBar.h"
#include "gtest_wine.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/dc.h"
#include "platform/framework/message_box.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/docking_pane_layout.h"
#include "platform/toolkit/tool_bar.h"
#include "res/resource.h"
#include "screen_shot.h"
#include "test_paths.h"
#include "text_ink.h"
#include "user_input.h"

namespace {

const char kProfile[] = "Software\\Orvendel\\Veltrane";
const char kPhoto[] = "nature/FreshFlower.jpg";  // 1600 x 1203

// The program's application object with the message boxes and the
// project-file dialog answered by the test when scripted.
class ShellApp : public CVeltraneApp {
public:
    bool scripted = true;
    int answer = IDNO;
    std::vector<std::string> prompts;
    std::vector<std::string> projectFolders;
    std::string projectChoice;

    int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId) override
    {
        if (!scripted)
            return CVeltraneApp::DoMessageBox(prompt, type, helpId);
        prompts.push_back(prompt);
        return answer;
    }

protected:
    BOOL ChooseProjectFile(const CString& folder, CString& path) override
    {
        projectFolders.push_back(folder.str());
        path = projectChoice.c_str();
        return TRUE;
    }
};

ShellApp theApp;

DWORD ProfileInt(const char* section, const char* value, DWORD missing = 0xDEAD)
{
    const std::string key = std::string(kProfile) + "\\" + section;
    DWORD data = 0, size = sizeof data;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), value, RRF_RT_REG_DWORD, nullptr, &data, &size) !=
        ERROR_SUCCESS)
        return missing;
    return data;
}

bool KeyExists(const std::string& sub)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kProfile) + "\\" + sub).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The application's message loop as the program runs it (idle work once the
// queue has emptied after real input, waiting for messages otherwise), for
// the given time.
void RunAsTheApplication(DWORD milliseconds)
{
    const UINT_PTR deadline = SetTimer(nullptr, 0, milliseconds, nullptr);
    const DWORD end = GetTickCount() + milliseconds;
    bool idle = true;
    LONG idleCount = 0;
    MSG msg;
    while (int(end - GetTickCount()) > 0) {
        while (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            idle = theApp.OnIdle(idleCount++) != FALSE;
        if (!GetMessageA(&msg, nullptr, 0, 0))
            break;
        if (!theApp.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (msg.message != WM_PAINT && msg.message != WM_MOUSEMOVE) {
            idle = true;
            idleCount = 0;
        }
    }
    KillTimer(nullptr, deadline);
}

// Whether the display shows window's own picture where the window is. What
// Wine hands to the display comes a little later: the display is read
// again until it does, within patience, with no message dispatched.
bool DisplayShows(HWND window)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    HDC own = ::GetDC(window);
    const auto same = [&](const ScreenShot& shot) {
        for (int i = 1; i < 4; ++i)
            for (int j = 1; j < 4; ++j) {
                const int x = rect.Width() * i / 4, y = rect.Height() * j / 4;
                if (shot.At(rect.left + x, rect.top + y) != ::GetPixel(own, x, y))
                    return false;
            }
        return true;
    };
    const bool shows = same(ScreenShotWhen(rect, same));
    ::ReleaseDC(window, own);
    return shows;
}

class Shell : public testing::Test {
protected:
    void Start(const char* commandLine = "", bool settle = true)
    {
        m_commandLine = commandLine;
        // What the framework's WinMain does before the start-up.
        theApp.m_pszAppName = "Veltrane";
        theApp.m_lpCmdLine = &m_commandLine[0];
        theApp.m_hInstance = GetModuleHandleA(nullptr);
        theApp.scripted = true;
        theApp.prompts.clear();
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CVeltraneView*>(frame->GetActiveView());
        doc = dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(doc, nullptr);
        if (settle)
            vt_test::RunMessages(100);
    }
    void Close()
    {
        if (!theApp.m_pMainWnd)
            return;
        theApp.scripted = true;
        theApp.answer = IDNO;
        theApp.m_pMainWnd->SendMessage(WM_CLOSE);
        vt_test::RunMessages(50);
        ASSERT_EQ(theApp.m_pMainWnd, nullptr);
    }
    void TearDown() override
    {
        Close();
        theApp.ExitInstance();
    }
    BOOL Enabled(UINT id)
    {
        struct Probe : CCmdUI {
            BOOL enabled = -1;
            void Enable(BOOL on) override { enabled = on; }
            void SetCheck(int) override {}
        } probe;
        probe.m_nID = id;
        probe.m_nIndexMax = 1;
        probe.DoUpdate(frame, TRUE);
        return probe.enabled;
    }

    // Zoom 1:1, once the refit 300 ms after a size change has passed (one
    // is made here, so that none is left pending from the start).
    void ZoomToActualSize()
    {
        CRect client;
        view->GetClientRect(&client);
        view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
        frame->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
        ASSERT_TRUE(vt_test::RunMessagesUntil([this] { return view->GetZoom() != 1.0; }));
        frame->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
    }
    CSkinScrollBar* Bar(int which) { return dynamic_cast<CSkinScrollBar*>(view->GetScrollBarCtrl(which)); }

    std::string m_commandLine;
    CMainFrame* frame = nullptr;
    CVeltraneView* view = nullptr;
    CVeltraneDoc* doc = nullptr;
};

// The left button pressed at from, moved to to and released there, as
// the system posts it to window (client coordinates).
void Drag(HWND window, CPoint from, CPoint to)
{
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

void Click(HWND window, CPoint at)
{
    Drag(window, at, at);
}

// A bar's part in its client coordinates, as it is laid out now.
CPoint SecondArrow(CSkinScrollBar* bar)
{
    bar->UpdateLayout();
    const ScrollBarLayout& l = bar->GetLayout();
    return l.Span(l.secondArrowStart, l.alongEnd).CenterPoint();
}

class FreshShell : public Shell {
protected:
    void SetUp() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
        vt_test::KeepQuickGuideClosedAtStart();
    }
    // The stored frame rectangle is rect (screen coordinates); the profile
    // holds it in work-area coordinates.
    void ExpectStoredRectangle(const CRect& rect)
    {
        RECT work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_EQ(ProfileInt("Frame", "Left"), DWORD(rect.left - work.left));
        EXPECT_EQ(ProfileInt("Frame", "Top"), DWORD(rect.top - work.top));
        EXPECT_EQ(ProfileInt("Frame", "Right"), DWORD(rect.right - work.left));
        EXPECT_EQ(ProfileInt("Frame", "Bottom"), DWORD(rect.bottom - work.top));
    }
};

TEST_F(FreshShell, FirstStartOpensMaximisedWithBarsPanesAndStoresTheDefaultLayoutOnce)
{
    Start();
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(::IsZoomed(frame->m_hWnd));
    EXPECT_EQ(frame->GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);

    CXTPCommandBars* bars = frame->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    EXPECT_NE(bars->GetMenuBar(), nullptr);
    EXPECT_NE(bars->GetToolBar(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(frame->GetStatusBar().GetCount(), 5);

    // The three panes, where they belong; the help pane only through a
    // stored "NormalLayout".
    CDockingPaneManager& panes = frame->GetPaneManager();
    for (UINT id : {ID_PANE_PHOTO, ID_PANE_ADJUST, ID_PANE_BROWSE}) {
        ASSERT_NE(panes.FindPane(id), nullptr) << id;
        EXPECT_FALSE(panes.IsPaneClosed(id)) << id;
        EXPECT_EQ(panes.FindPane(id)->GetOptions(), DWORD(3)) << id;
    }
    EXPECT_EQ(panes.FindPane(ID_PANE_HELP), nullptr);
    EXPECT_TRUE(panes.IsPaneClosed(ID_PANE_HELP));

    CRect viewRect, adjustRect;
    view->GetWindowRect(&viewRect);
    ASSERT_NE(frame->GetAdjustPane().GetSafeHwnd(), nullptr);
    frame->GetAdjustPane().GetWindowRect(&adjustRect);
    EXPECT_GE(adjustRect.left, viewRect.right);
    EXPECT_EQ(::GetParent(frame->GetAdjustPane().m_hWnd) != nullptr, true);

    EXPECT_EQ(ProfileInt("Settings", "Layoutsave"), 1u);
    EXPECT_TRUE(KeyExists("DockingPaneLayouts\\Default"));
    EXPECT_FALSE(KeyExists("DockingPaneLayouts\\NormalLayout"));

    // A second start leaves "Default" as the first one stored it.
    Close();
    RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(kProfile) + "\\DockingPaneLayouts\\Default").c_str());
    Start();
    EXPECT_FALSE(KeyExists("DockingPaneLayouts\\Default"));
}

// The splash, owned by the frame, stays in front of the maximised frame while
// it is shown, for the system and on the display, although the display
// brings the frame forward each time the focus comes into it: when the frame
// is shown, and again when the focus moves to a pane.
TEST_F(FreshShell, SplashStaysInFrontOfTheShownFrame)
{
    Start("", false);
    CSplashWindow* splash = CSplashWindow::GetShown();
    ASSERT_NE(splash, nullptr);
    const HWND splashWindow = splash->GetSafeHwnd();
    EXPECT_EQ(::GetWindow(splashWindow, GW_OWNER), frame->m_hWnd);
    // Its time runs from now on, however slowly the start went, and
    // outlasts the waits below.
    splash->SetTimer(1, 3 * vt_test::kPatience, nullptr);
    CRect rect;
    ::GetWindowRect(splashWindow, &rect);
    // The program runs while the frame comes forward and the splash goes
    // back in front of it, however long that takes on a busy machine.
    const auto runUntilTheSplashIsInFront = [&] {
        RunAsTheApplication(300);
        const DWORD start = GetTickCount();
        while (::WindowFromPoint(rect.CenterPoint()) != splashWindow && GetTickCount() - start < vt_test::kPatience)
            RunAsTheApplication(20);
    };

    runUntilTheSplashIsInFront();
    ASSERT_EQ(CSplashWindow::GetShown(), splash);
    EXPECT_EQ(::WindowFromPoint(rect.CenterPoint()), splashWindow);
    EXPECT_TRUE(DisplayShows(splashWindow));

    frame->GetAdjustPane().SetFocus();
    runUntilTheSplashIsInFront();
    ASSERT_EQ(CSplashWindow::GetShown(), splash);
    EXPECT_EQ(::WindowFromPoint(rect.CenterPoint()), splashWindow);
    EXPECT_TRUE(DisplayShows(splashWindow));
}

TEST_F(FreshShell, ClosingStoresThePlacementThatTheNextStartUses)
{
    Start();
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(30, 40, 900, 700);
    Close();
    EXPECT_EQ(ProfileInt("Frame", "Status"), DWORD(SW_SHOWNORMAL));
    ExpectStoredRectangle(CRect(30, 40, 930, 740));
    EXPECT_TRUE(KeyExists("CommandBars"));

    Start();
    EXPECT_FALSE(::IsZoomed(frame->m_hWnd));
    CRect rect;
    frame->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(30, 40, 930, 740));
}

// A place where the frame cannot be seen or taken hold of is never stored:
// the next start would open there again.
TEST_F(FreshShell, ClosingOffTheScreenKeepsThePlacementStoredBefore)
{
    Start();
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(30, 40, 900, 700);
    Close();
    Start();
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(-20000, -20000, 900, 700);
    Close();
    ExpectStoredRectangle(CRect(30, 40, 930, 740));
}

TEST_F(FreshShell, EditCommandsAreDisabledAndViewCommandsEnabled)
{
    Start();
    for (UINT id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CUT})
        EXPECT_FALSE(Enabled(id)) << id;
    for (UINT id : {ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_ACTUAL, ID_ZOOM_FIT, ID_FILE_SAVE, ID_APP_ABOUT,
                    ID_FILE_OPEN, ID_SPLIT_VIEW, ID_ROTATE_LEFT, ID_CUSTOMIZE})
        EXPECT_TRUE(Enabled(id)) << id;
    // Ctrl+Z reaches nothing.
    const ToneSettings before = doc->GetToneSettings();
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(doc->GetToneSettings().strength, before.strength);
}

TEST_F(FreshShell, CommandLineIsOpenedAfterTheFirstUpdate)
{
    const std::string photo = vt_test::MatePhoto(kPhoto);
    Start(("\"" + photo + "\"").c_str(), false);
    // Not before the 200 ms have passed.
    EXPECT_EQ(theApp.GetPendingCommandLine(), ("\"" + photo + "\"").c_str());
    EXPECT_FALSE(doc->GetSourceDib().IsValid());
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return doc->GetSourcePath().str() == photo; }));
    EXPECT_TRUE(theApp.GetPendingCommandLine().IsEmpty());
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 1600);
    EXPECT_TRUE(theApp.prompts.empty());
}

// A new file holding bytes.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// What the program said, without the preset pane's question about its
// empty folder, which a start in this prefix may ask meanwhile.
std::vector<std::string> Said()
{
    std::vector<std::string> messages;
    for (const std::string& prompt : theApp.prompts)
        if (prompt.rfind("Preset manager", 0) != 0)
            messages.push_back(prompt);
    return messages;
}

// A path that names no project file the program can read: missing, a
// folder, too long, empty, or held by another program that lets nobody
// read it.
TEST_F(FreshShell, CommandLinePathThatCannotBeOpenedGetsTheMessage)
{
    vt_test::ScratchDir dir;
    WriteBytes(dir.Path("empty.tsy"), "");
    const HANDLE held = CreateFileA(dir.Path("held.tsy").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(held, "\x91\xD5\x12\x00", 4, &written, nullptr);
    const std::string lines[] = {
        "\"" + dir.Path("missing.tsy") + "\"",
        dir.Path(),
        dir.Path(std::string(400, 'x') + ".tsy"),
        "\"" + dir.Path("empty.tsy") + "\"",
        "\"" + dir.Path("held.tsy") + "\"",
    };
    for (const std::string& line : lines) {
        if (&line != &lines[0]) {
            Close();
            theApp.ExitInstance();
        }
        Start(line.c_str(), false);
        EXPECT_TRUE(vt_test::RunMessagesUntil([] { return !Said().empty(); })) << line;
        EXPECT_TRUE(theApp.GetPendingCommandLine().IsEmpty()) << line;
        EXPECT_EQ(Said(), std::vector<std::string>{"Error opening file\nThis isn't Veltrane Project file"})
            << line;
    }
    CloseHandle(held);
}

// A camera raw file on the command line is opened as a photo, and one that
// cannot be read is named as a photo that could not be opened.
TEST_F(FreshShell, CommandLineOpensACameraRawFileAsAPhoto)
{
    vt_test::ScratchDir dir;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("shot.dng"), vt_test::DngSpec()));
    Start(("\"" + dir.Path("shot.dng") + "\"").c_str(), false);
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return doc->GetSourcePath().str() == dir.Path("shot.dng"); }));
    EXPECT_TRUE(Said().empty());
    EXPECT_TRUE(doc->GetSourceDib().IsValid());
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1).Left(11).str(), "shot.dng : ");

    Close();
    theApp.ExitInstance();
    WriteBytes(dir.Path("broken.NEF"), "no raw photo");
    Start(dir.Path("broken.NEF").c_str(), false);
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return !Said().empty(); }));
    EXPECT_EQ(Said(), std::vector<std::string>{"Could not open the image\n" + dir.Path("broken.NEF")});
    EXPECT_FALSE(doc->GetSourceDib().IsValid());
}

// What the program says when the main window is sent message (for
// WM_COMMAND, the command in wParam), every question answered with answer.
std::vector<std::string> SaidOn(CMainFrame* frame, UINT message, WPARAM wParam, int answer)
{
    theApp.answer = answer;
    theApp.prompts.clear();
    frame->SendMessage(message, wParam);
    return Said();
}

// The questions Ctrl+N asks now (answered "Отмена", so that nothing
// follows): whether the photo's changes are to be saved.
std::vector<std::string> QuestionsBeforeANewDocument(CMainFrame* frame)
{
    return SaidOn(frame, WM_COMMAND, ID_FILE_NEW, IDCANCEL);
}

// With no photo open there is nothing of the user's to lose: opening a
// project (Ctrl+O), Ctrl+N and closing ask nothing.
TEST_F(FreshShell, NothingIsAskedWithoutAPhoto)
{
    vt_test::ScratchDir dir;
    WriteBytes(dir.Path("good.tsy"), std::string("\x91\xD5\x12\x00", 4));
    WriteBytes(dir.Path("empty.tsy"), "");
    Start();
    theApp.projectChoice = dir.Path("good.tsy");
    EXPECT_TRUE(SaidOn(frame, WM_COMMAND, ID_FILE_OPEN, IDCANCEL).empty());
    EXPECT_EQ(doc->GetTitle(), "good.tsy");
    EXPECT_TRUE(QuestionsBeforeANewDocument(frame).empty());
    EXPECT_EQ(doc->GetTitle(), "Без названия");
    // A file that is no project says so, and leaves nothing to ask about.
    theApp.projectChoice = dir.Path("empty.tsy");
    EXPECT_EQ(SaidOn(frame, WM_COMMAND, ID_FILE_OPEN, IDCANCEL),
              std::vector<std::string>{"Error opening file\nThis isn't Veltrane Project file"});
    EXPECT_TRUE(SaidOn(frame, WM_CLOSE, 0, IDCANCEL).empty());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

// A point of window at fractions of its width and height, on the screen.
CPoint ScreenPoint(CWnd* window, double x, double y)
{
    CRect r;
    window->GetWindowRect(&r);
    return CPoint(r.left + int(r.Width() * x), r.top + int(r.Height() * y));
}

// An open photo asks nothing; the question comes after each change a user
// makes to its rendering through the windows (the sliders by the mouse,
// a key and the wheel, the tone modes, a preset from the grid, a turn),
// and a photo opened after it asks nothing again. Looking at the photo
// otherwise (zoom, the split view) and changes taken back ask nothing.
TEST_F(FreshShell, SaveQuestionComesOnlyAfterTheUserChangedThePhoto)
{
    vt_test::ScratchDir dir;
    ToneSettings soft;
    soft.strength = 0.25f;
    soft.toneMode = ToneModeNormalPlus;
    ASSERT_TRUE(WritePresetFile(dir.Path("Soft.prs").c_str(), soft));
    const std::string photo = vt_test::MatePhoto(kPhoto);
    Start();
    CAdjustPane& adjust = frame->GetAdjustPane();
    CPresetGrid& grid = frame->GetPresetPane().GetGrid();
    // The grid holds the one preset this test wrote, whatever the
    // prefix's preset folder holds.
    frame->GetPresetPane().KillTimer(CPresetPane::kEmptyFolderTimer);
    grid.RemoveAll();
    grid.AddItem(CRasterImage(), "Soft", dir.Path("Soft.prs").c_str());
    // A rendering that has ended: the visible region made at view scale.
    const auto rendered = [&] { return doc->IsProcessed() && !doc->IsQuickPreview(); };
    // The settings as a preset stores them: the user's, without the ones a
    // run derives.
    const auto userSettings = [&] {
        std::vector<BYTE> record(kPresetFileSize);
        EncodePresetRecord(doc->GetToneSettings(), record.data());
        return record;
    };
    const auto changedBy = [&](const std::function<void()>& act) {
        const std::vector<BYTE> before = userSettings();
        act();
        return vt_test::RunMessagesUntil([&] { return userSettings() != before; }) &&
               vt_test::RunMessagesUntil(rendered);
    };
    const auto sliderKey = [&](UINT id, WORD key) {
        vt_test::FocusForTyping(adjust.GetControl(id)->m_hWnd);
        vt_test::PressKey(key);
    };
    const struct {
        const char* name;
        std::function<bool()> act;  // false when the act did not take
        bool asks;
    } acts[] = {
        {"a slider clicked", [&] { return changedBy([&] {
             vt_test::ClickAt(ScreenPoint(adjust.GetControl(IDC_SLIDER_EXPOSURE), 0.9, 0.5)); }); }, true},
        {"a slider stepped with a key", [&] { return changedBy([&] { sliderKey(IDC_SLIDER_STRENGTH, VK_RIGHT); }); },
         true},
        {"a slider turned with the wheel", [&] { return changedBy([&] {
             vt_test::FocusForTyping(adjust.GetControl(IDC_SLIDER_COLOUR)->m_hWnd);
             vt_test::TurnWheel(ScreenPoint(adjust.GetControl(IDC_SLIDER_COLOUR), 0.5, 0.5), -WHEEL_DELTA); }); },
         true},
        {"a tone mode chosen", [&] { return changedBy([&] {
             vt_test::ClickAt(ScreenPoint(adjust.GetControl(IDC_TONE_EXTREME), 0.2, 0.5)); }); }, true},
        {"a preset chosen in the grid", [&] { return changedBy([&] {
             const CPresetGrid::Layout layout = grid.GetLayout();
             CPoint cell(layout.content.left + 20, layout.content.top + layout.rowHeight / 2);
             grid.ClientToScreen(&cell);
             vt_test::ClickAt(cell); }); }, true},
        {"a turn", [&] { frame->SendMessage(WM_COMMAND, ID_ROTATE_RIGHT); return true; }, true},
        {"zoomed in and split", [&] {
             frame->SendMessage(WM_COMMAND, ID_ZOOM_IN);
             frame->SendMessage(WM_COMMAND, ID_SPLIT_VIEW);
             return vt_test::RunMessagesUntil(rendered); }, false},
        {"a slider stepped and stepped back", [&] {
             return changedBy([&] { sliderKey(IDC_SLIDER_STRENGTH, VK_RIGHT); }) &&
                    changedBy([&] { sliderKey(IDC_SLIDER_STRENGTH, VK_LEFT); }); }, false},
        {"turned round and back", [&] {
             for (UINT turn : {ID_ROTATE_RIGHT, ID_ROTATE_RIGHT, ID_ROTATE_RIGHT, ID_ROTATE_RIGHT, ID_ROTATE_LEFT,
                               ID_ROTATE_RIGHT})
                 frame->SendMessage(WM_COMMAND, turn);
             return true; }, false},
    };
    const std::vector<std::string> asked = {"Сохранить изменения в Без названия?"};
    for (const auto& a : acts) {
        SCOPED_TRACE(a.name);
        ASSERT_EQ(doc->OpenImage(photo.c_str()), 1);
        ASSERT_TRUE(vt_test::RunMessagesUntil(rendered));
        EXPECT_TRUE(QuestionsBeforeANewDocument(frame).empty());
        ASSERT_TRUE(a.act());
        EXPECT_EQ(QuestionsBeforeANewDocument(frame), a.asks ? asked : std::vector<std::string>{});
        if (a.asks)  // asked again: "Отмена" kept the change
            EXPECT_EQ(QuestionsBeforeANewDocument(frame), asked);
    }
    EXPECT_EQ(doc->GetToneSettings().strength, 0.25f);
    EXPECT_TRUE(doc->IsSplit());
}

// The answers, and what a change outlives: "Отмена" keeps the program and
// the photo; "Нет" before a project open goes on with the open, and the
// change is still there to ask about, also after a file that is no
// project; an export is the change's save, after which nothing is asked;
// "Нет" on closing closes.
TEST_F(FreshShell, SaveQuestionAnswersAndWhatAChangeOutlives)
{
    vt_test::ScratchDir dir;
    WriteBytes(dir.Path("good.tsy"), std::string("\x91\xD5\x12\x00", 4));
    WriteBytes(dir.Path("zeros.tsy"), std::string(4, '\0'));
    Start();
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    frame->SendMessage(WM_COMMAND, ID_ROTATE_RIGHT);
    const std::vector<std::string> untitled = {"Сохранить изменения в Без названия?"};

    EXPECT_EQ(SaidOn(frame, WM_CLOSE, 0, IDCANCEL), untitled);
    ASSERT_EQ(theApp.m_pMainWnd, frame);
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 1203);

    theApp.projectChoice = dir.Path("good.tsy");
    EXPECT_EQ(SaidOn(frame, WM_COMMAND, ID_FILE_OPEN, IDNO), untitled);
    EXPECT_EQ(doc->GetTitle(), "good.tsy");
    theApp.projectChoice = dir.Path("zeros.tsy");
    EXPECT_EQ(SaidOn(frame, WM_COMMAND, ID_FILE_OPEN, IDNO),
              (std::vector<std::string>{"Сохранить изменения в good.tsy?",
                                        "Error opening file\nThis isn't Veltrane Project file"}));
    EXPECT_EQ(doc->GetTitle(), "good.tsy");
    EXPECT_EQ(QuestionsBeforeANewDocument(frame), std::vector<std::string>{"Сохранить изменения в good.tsy?"});
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 1203);

    // Ctrl+S, the save dialog answered.
    vt_test::FileDialogAnswer::Start(dir.Path("turned.jpg"));
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    vt_test::FileDialogAnswer::Stop();
    ASSERT_EQ(vt_test::FileDialogAnswer::answered, 1);
    EXPECT_EQ(DetectFileType(dir.Path("turned.jpg").c_str()), FileTypeJpeg);
    EXPECT_TRUE(QuestionsBeforeANewDocument(frame).empty());

    // Another change, and "Нет": the program closes without an export. (The
    // Ctrl+N that asked nothing has made the document untitled again.)
    frame->SendMessage(WM_COMMAND, ID_ROTATE_LEFT);
    EXPECT_EQ(SaidOn(frame, WM_CLOSE, 0, IDNO), untitled);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(vt_test::FileDialogAnswer::answered, 1);
    theApp.projectFolders.clear();
}

TEST_F(FreshShell, ProjectDialogStartsWhereTheLastProjectWas)
{
    Start();
    vt_test::ScratchDir dir;
    theApp.projectChoice = dir.Path("x.tsy");
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_EQ(theApp.projectFolders.size(), 2u);
    EXPECT_EQ(theApp.projectFolders[0], "");
    // In the form the dialog takes safely: with its trailing backslash.
    EXPECT_EQ(theApp.projectFolders[1], dir.Path() + "\\");
}

// Presses a button of the first dialog of this thread that shows up, and
// notes whether it has the system's caption.
struct BoxAnswer {
    static BoxAnswer* current;
    UINT button = IDOK;
    int seen = 0;
    bool captioned = false;
    std::string text;
    // Each skinned box's title line and body.
    std::vector<std::string> skinned;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), Find, LPARAM(&box));
        if (!box || !current)
            return;
        ++current->seen;
        current->captioned = (GetWindowLongA(box, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
        char title[256] = {};
        GetWindowTextA(box, title, sizeof title);
        char body[512] = {};
        GetDlgItemTextA(box, 0xFFFF, body, sizeof body);
        current->text = std::string(title) + " | " + body;
        current->skinned.push_back(vt_test::WindowTextUtf8(GetDlgItem(box, IDC_MESSAGE_TITLE)) + " | " +
                                   vt_test::WindowTextUtf8(GetDlgItem(box, IDC_MESSAGE_BODY)));
        PostMessageA(box, WM_COMMAND, current->button, 0);
    }
    static BOOL CALLBACK Find(HWND hwnd, LPARAM lp)
    {
        char cls[16] = {};
        GetClassNameA(hwnd, cls, sizeof cls);
        if (IsWindowVisible(hwnd) && strcmp(cls, "#32770") == 0) {
            *reinterpret_cast<HWND*>(lp) = hwnd;
            return FALSE;
        }
        return TRUE;
    }
};
BoxAnswer* BoxAnswer::current = nullptr;

TEST_F(FreshShell, MessageBoxesAreSkinnedOnceThereIsAWindowAndStandardBefore)
{
    BoxAnswer answer;
    BoxAnswer::current = &answer;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, BoxAnswer::Tick);
    theApp.scripted = false;
    // No main window, no active window: the system's box.
    EXPECT_EQ(AfxMessageBox("before", MB_OK), IDOK);
    EXPECT_EQ(answer.seen, 1);
    EXPECT_TRUE(answer.captioned);

    Start();
    theApp.scripted = false;
    answer.button = IDNO;
    EXPECT_EQ(AfxMessageBox("Title\nbody", MB_YESNO), IDNO);
    EXPECT_EQ(answer.seen, 2);
    EXPECT_FALSE(answer.captioned);  // the skinned box paints its own caption
    KillTimer(nullptr, timer);
    BoxAnswer::current = nullptr;
}

// A photo that cannot be opened is named in the program's own box: the
// title line says what failed, the body which file.
TEST_F(FreshShell, APhotoThatCannotBeOpenedIsNamedInTheSkinnedBox)
{
    vt_test::ScratchDir dir;
    WriteBytes(dir.Path("дом & сад.jpg"), "not a photo");
    Start();
    BoxAnswer answer;
    BoxAnswer::current = &answer;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, BoxAnswer::Tick);
    theApp.scripted = false;
    EXPECT_EQ(doc->OpenImage(dir.Path("дом & сад.jpg").c_str()), 0);
    KillTimer(nullptr, timer);
    BoxAnswer::current = nullptr;
    // (The preset pane may ask about its empty folder meanwhile.)
    EXPECT_FALSE(answer.captioned);
    EXPECT_NE(std::find(answer.skinned.begin(), answer.skinned.end(),
                        "Could not open the image | " + dir.Path("дом & сад.jpg")),
              answer.skinned.end());
}

TEST_F(FreshShell, CommonApplicationDataFolderIsFound)
{
    const CString folder = theApp.GetCommonAppDataFolder();
    EXPECT_FALSE(folder.IsEmpty());
    EXPECT_NE(folder[folder.GetLength() - 1], '\\');
    EXPECT_NE(GetFileAttributesA(folder), INVALID_FILE_ATTRIBUTES);
}

// The view's picture drawn by OnDraw into a 32-bit bitmap the size of its
// client area, through a DC that is flagged as printing or not.
std::vector<DWORD> DrawView(CVeltraneView* view, BOOL printing)
{
    CRect client;
    view->GetClientRect(&client);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.Width();
    info.bmiHeader.biHeight = -client.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        CDC dc;
        dc.Attach(memory);
        dc.m_bPrinting = printing;
        view->OnDraw(&dc);
        dc.Detach();
    }
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + client.Width() * client.Height());
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return pixels;
}

TEST_F(FreshShell, PrintingDrawsTheWindowsPictureAtOneDotPerPixelFromTheTopLeft)
{
    Start();
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    const std::vector<DWORD> screen = DrawView(view, FALSE);
    const std::vector<DWORD> page = DrawView(view, TRUE);
    ASSERT_EQ(page.size(), screen.size());
    EXPECT_TRUE(page == screen);
    EXPECT_EQ(page[0] & 0xFFFFFF, DWORD(0x15161A));  // the frame's RGB(21,22,26) at the page's corner
}

TEST_F(FreshShell, PrintingWithoutAPrinterEndsInAMessage)
{
    Start();
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    // Should a print dialog open after all, it is cancelled.
    BoxAnswer answer;
    answer.button = IDCANCEL;
    BoxAnswer::current = &answer;
    UINT_PTR timer = SetTimer(nullptr, 0, 200, BoxAnswer::Tick);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    KillTimer(nullptr, timer);
    BoxAnswer::current = nullptr;
    EXPECT_EQ(answer.seen, 0) << answer.text;
    ASSERT_EQ(theApp.prompts.size(), 1u);
    EXPECT_EQ(theApp.prompts[0], "No printer!\nThere is no printer installed to print the photo.");
    EXPECT_TRUE(frame->IsWindowVisible());
}

// Runs the application's loop until done() holds, at most ten seconds.
bool RunUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000 && !done(); ++i)
        vt_test::RunMessages(10);
    return done();
}

TEST_F(FreshShell, ShortcutsActAfterAClickInAPane)
{
    Start();
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    vt_test::RunMessages(100);
    theApp.projectChoice = "";
    // The film strip takes no focus: it stays where the click before left it.
    const struct {
        const char* name;
        CWnd* target;
        bool takesFocus;
    } clicks[] = {
        {"tone-mode button", frame->GetAdjustPane().GetControl(IDC_TONE_EXTREME), true},
        {"slider", frame->GetAdjustPane().GetControl(IDC_SLIDER_STRENGTH), true},
        {"preset", &frame->GetPresetPane().GetGrid(), true},
        {"film strip", &frame->GetBrowsePane().GetFilmStrip(), false},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.target->IsWindowVisible());
        CRect r;
        c.target->GetWindowRect(&r);
        vt_test::ClickAt(CPoint(r.left + 12, r.top + 12));
        // The click gives the pane the focus. The pointer then leaves the
        // pane: over the preset grid the keys would be its search's.
        HWND pane = ::GetParent(c.target->m_hWnd);
        if (c.takesFocus)
            ASSERT_TRUE(RunUntil([&] {
                HWND focus = ::GetFocus();
                return focus == pane || ::IsChild(pane, focus);
            }));
        CRect viewRect;
        view->GetWindowRect(&viewRect);
        ::SetCursorPos(viewRect.CenterPoint().x, viewRect.CenterPoint().y);
        // The zoom keys: 1, =, - and 0, as the keyboard sends them.
        vt_test::PressKey('1');
        EXPECT_TRUE(RunUntil([&] { return view->GetZoom() == 1.0; }));
        vt_test::PressKey(VK_OEM_PLUS);
        EXPECT_TRUE(RunUntil([&] { return view->GetZoom() == 1.5; }));
        vt_test::PressKey(VK_OEM_MINUS);
        EXPECT_TRUE(RunUntil([&] { return std::abs(view->GetZoom() - 1.0) < 1e-9; }));
        vt_test::PressKey('0');
        EXPECT_TRUE(RunUntil([&] { return view->GetZoom() < 0.9; }));
        const size_t asked = theApp.projectFolders.size();
        vt_test::PressKey('O', {VK_CONTROL});
        EXPECT_TRUE(RunUntil([&] { return theApp.projectFolders.size() > asked; }));
    }
}

// The zoom keys over the view, as the keyboard sends them: "=" and "+"
// (Shift and "=") on the main keyboard and "+" on the keypad zoom in once,
// "-" on either zooms out once, Shift and "-" ("_") does nothing.
TEST_F(FreshShell, ZoomKeysOfBothKeyboardsZoomOnce)
{
    Start();
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    ZoomToActualSize();  // no refit left pending to undo a key's zoom
    vt_test::FocusForTyping(view->m_hWnd);
    CRect viewRect;
    view->GetWindowRect(&viewRect);
    ::SetCursorPos(viewRect.CenterPoint().x, viewRect.CenterPoint().y);
    const double in = 1.5, out = 2.0 / 3.0;
    const struct {
        const char* name;
        WORD key;
        bool shift;
        double factor;
    } keys[] = {
        {"=", VK_OEM_PLUS, false, in},
        {"+ (Shift and =)", VK_OEM_PLUS, true, in},
        {"keypad +", VK_ADD, false, in},
        {"-", VK_OEM_MINUS, false, out},
        {"_ (Shift and -)", VK_OEM_MINUS, true, 1.0},
        {"keypad -", VK_SUBTRACT, false, out},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        vt_test::PressKey('1');
        ASSERT_TRUE(RunUntil([&] { return view->GetZoom() == 1.0; }));
        if (k.shift)
            vt_test::PressKey(k.key, {VK_SHIFT});
        else
            vt_test::PressKey(k.key);
        // "=" after it: the zoom reads the key's factor times 1.5 once both
        // have acted, so a key that did nothing or acted twice shows.
        vt_test::PressKey(VK_OEM_PLUS);
        EXPECT_TRUE(RunUntil([&] { return std::abs(view->GetZoom() - k.factor * in) < 1e-9; }))
            << "zoom " << view->GetZoom();
    }
}

TEST_F(FreshShell, ScrollBarsMoveTheUntreatedPhotoAndTheEndRendersItAgain)
{
    Start();
    CScrollBar* horizontal = view->GetScrollBarCtrl(SB_HORZ);
    CScrollBar* vertical = view->GetScrollBarCtrl(SB_VERT);
    EXPECT_FALSE(horizontal->IsWindowEnabled());
    EXPECT_FALSE(vertical->IsWindowEnabled());
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    frame->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
    int minimum = 0, maximum = 0;
    horizontal->GetScrollRange(&minimum, &maximum);
    ASSERT_GT(maximum, 40);
    EXPECT_EQ(minimum, -maximum);
    EXPECT_TRUE(horizontal->IsWindowEnabled());
    const int start = view->GetScrollX();
    // The thumb's codes take the bar's own track position; the thumb is
    // dragged with the mouse in the tests below.
    const struct {
        UINT code;
        int times;
        int expected;
    } steps[] = {
        {SB_LINEDOWN, 1, start + 5}, {SB_LINEUP, 1, start},       {SB_PAGEDOWN, 1, start + 20},
        {SB_PAGEUP, 1, start},       {SB_PAGEDOWN, 40, maximum},  {SB_TOP, 1, maximum},
    };
    for (const auto& s : steps) {
        for (int i = 0; i < s.times; ++i)
            view->SendMessage(WM_HSCROLL, MAKEWPARAM(s.code, 0), LPARAM(horizontal->m_hWnd));
        EXPECT_EQ(view->GetScrollX(), s.expected) << s.code;
        EXPECT_EQ(horizontal->GetScrollPos(), s.expected) << s.code;
        EXPECT_FALSE(doc->IsProcessed()) << s.code;
    }
    vertical->GetScrollRange(&minimum, &maximum);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), LPARAM(vertical->m_hWnd));
    EXPECT_EQ(view->GetScrollY(), std::min(5, maximum));
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), LPARAM(horizontal->m_hWnd));
    EXPECT_TRUE(doc->IsProcessed());
}

// After a pan with the mouse or a drag in the navigator the bars' thumbs
// stand where the view is, so that a click on a bar goes on from there.
TEST_F(FreshShell, PanAndNavigatorMoveTheBarsSoThatTheNextClickGoesOnFromThere)
{
    Start();
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    ZoomToActualSize();
    CSkinScrollBar* horizontal = Bar(SB_HORZ);
    CSkinScrollBar* vertical = Bar(SB_VERT);
    int minimum = 0, maxX = 0, maxY = 0;
    horizontal->GetScrollRange(&minimum, &maxX);
    vertical->GetScrollRange(&minimum, &maxY);
    ASSERT_GT(maxX, 110);
    ASSERT_GT(maxY, 70);
    ASSERT_EQ(view->GetScrollX(), 0);

    // The photo follows the pointer, 100 pixels left and 60 up.
    CRect client;
    view->GetClientRect(&client);
    const CPoint centre = client.CenterPoint();
    Drag(view->m_hWnd, centre, CPoint(centre.x - 100, centre.y - 60));
    ASSERT_TRUE(vt_test::RunMessagesUntil([this] { return view->GetScrollX() != 0 && doc->IsProcessed(); }));
    EXPECT_EQ(view->GetScrollX(), 100);
    EXPECT_EQ(view->GetScrollY(), 60);
    EXPECT_EQ(horizontal->GetScrollPos(), 100);
    EXPECT_EQ(vertical->GetScrollPos(), 60);
    // A click on each bar's second arrow: one line on from there.
    for (CSkinScrollBar* bar : {horizontal, vertical})
        Click(bar->m_hWnd, SecondArrow(bar));
    ASSERT_TRUE(vt_test::RunMessagesUntil([this] { return view->GetScrollY() != 60 && doc->IsProcessed(); }));
    EXPECT_EQ(view->GetScrollX(), 105);
    EXPECT_EQ(view->GetScrollY(), 65);

    // A drag in the navigator, to a point left of and above the photo's
    // centre.
    CNavigatorWnd& navigator = frame->GetPresetPane().GetNavigator();
    const CDib32& thumbnail = navigator.GetThumbnail();
    ASSERT_TRUE(thumbnail.IsValid());
    navigator.GetClientRect(&client);
    const CPoint origin((client.Width() - thumbnail.GetWidth()) / 2, (client.Height() - thumbnail.GetHeight()) / 2);
    const CPoint at = origin + CPoint(thumbnail.GetWidth() * 45 / 100, thumbnail.GetHeight() * 45 / 100);
    Drag(navigator.m_hWnd, at + CPoint(8, 8), at);
    ASSERT_TRUE(vt_test::RunMessagesUntil([this] { return view->GetScrollX() < 0 && doc->IsProcessed(); }));
    const int x = view->GetScrollX(), y = view->GetScrollY();
    EXPECT_LT(y, 0);
    EXPECT_EQ(horizontal->GetScrollPos(), x);
    EXPECT_EQ(vertical->GetScrollPos(), y);
    for (CSkinScrollBar* bar : {horizontal, vertical})
        Click(bar->m_hWnd, SecondArrow(bar));
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return view->GetScrollY() != y && doc->IsProcessed(); }));
    EXPECT_EQ(view->GetScrollX(), x + 5);
    EXPECT_EQ(view->GetScrollY(), y + 5);
}

// A photo zoomed far in has scroll positions beyond 16 bits: the thumb
// dragged there leaves the view there, not wrapped round to the far side.
TEST_F(FreshShell, ThumbDraggedPastSixteenBitPositionsKeepsTheView)
{
    Start();
    vt_test::ScratchDir dir;
    CRasterImage strip;
    ASSERT_EQ(strip.Create(8000, 60, 24), ImageOk);
    ASSERT_EQ(strip.Save(dir.Path("strip.bmp").c_str()), ImageOk);
    ASSERT_EQ(doc->OpenImage(dir.Path("strip.bmp").c_str()), 1);
    ZoomToActualSize();
    for (int i = 0; i < 6; ++i)
        frame->SendMessage(WM_COMMAND, ID_ZOOM_IN);
    ASSERT_EQ(view->GetZoom(), 11.390625);
    CSkinScrollBar* horizontal = Bar(SB_HORZ);
    int minimum = 0, maximum = 0;
    horizontal->GetScrollRange(&minimum, &maximum);
    ASSERT_GT(maximum, 40000);

    for (int percent : {95, 100}) {
        horizontal->UpdateLayout();
        const ScrollBarLayout& l = horizontal->GetLayout();
        const CPoint grab = l.Span(l.thumbStart, l.thumbEnd).CenterPoint();
        const CPoint to(l.trackStart + l.travel * percent / 100 + (grab.x - l.thumbStart), grab.y);
        const int before = view->GetScrollX();
        Drag(horizontal->m_hWnd, grab, to);
        ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return view->GetScrollX() != before && doc->IsProcessed(); }))
            << percent;
        EXPECT_GT(view->GetScrollX(), 32767) << percent;
        EXPECT_EQ(horizontal->GetScrollPos(), view->GetScrollX()) << percent;
    }
    EXPECT_EQ(view->GetScrollX(), maximum);
}

// A turn from the toolbar hands the turned photo to the navigator, as an
// opened photo is handed to it, and its size to the status bar.
TEST_F(FreshShell, RotationGivesTheNavigatorAndTheStatusBarTheTurnedPhoto)
{
    Start();
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    CNavigatorWnd& navigator = frame->GetPresetPane().GetNavigator();
    // The navigator's picture of a photo, made apart.
    const auto expectPictureOf = [&](const CDib32& photo) {
        CNavigatorWnd probe;
        probe.SetAvailableSize(navigator.GetAvailableSize().cx, navigator.GetAvailableSize().cy);
        probe.SetImage(&photo);
        const CDib32& shown = navigator.GetThumbnail();
        ASSERT_EQ(CSize(shown.GetWidth(), shown.GetHeight()),
                  CSize(probe.GetThumbnail().GetWidth(), probe.GetThumbnail().GetHeight()));
        const size_t bytes = size_t(shown.GetWidth()) * shown.GetHeight() * 4;
        EXPECT_TRUE(std::equal(shown.GetBits(), shown.GetBits() + bytes, probe.GetThumbnail().GetBits()));
    };
    expectPictureOf(doc->GetSourceDib());

    CXTPToolBar* tools = frame->GetCommandBars()->GetToolBar(IDR_MAINFRAME);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1).str(), "FreshFlower.jpg : 1600 x 1203");
    const struct {
        UINT command;
        const char* status;  // the status bar's text after it
    } turns[] = {{ID_ROTATE_RIGHT, "FreshFlower.jpg : 1203 x 1600"},
                 {ID_ROTATE_RIGHT, "FreshFlower.jpg : 1600 x 1203"},
                 {ID_ROTATE_LEFT, "FreshFlower.jpg : 1203 x 1600"}};
    for (const auto& t : turns) {
        const int before = doc->GetSourceDib().GetWidth();
        const int index = tools->FindControl(t.command);
        ASSERT_GE(index, 0);
        Click(tools->m_hWnd, tools->GetControl(index)->GetRect().CenterPoint());
        ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return doc->GetSourceDib().GetWidth() != before; }))
            << t.command;
        expectPictureOf(doc->GetSourceDib());
        // The status bar gives the size of the photo as it now stands.
        EXPECT_EQ(frame->GetStatusBar().GetPaneText(1).str(), t.status) << t.command;
    }
}

// A photo whose name holds "&" has it in the status bar as it is, not taken
// for a mnemonic prefix: the pane's ink is that of the text drawn apart.
TEST_F(FreshShell, StatusBarShowsANameWithAnAmpersandAsItIs)
{
    Start();
    vt_test::ScratchDir dir;
    const std::string path = dir.Path("дом & сад.jpg");
    ASSERT_TRUE(CopyFileA(vt_test::MatePhoto(kPhoto).c_str(), path.c_str(), FALSE));
    ASSERT_EQ(doc->OpenImage(path.c_str()), 1);
    const std::string text = "дом & сад.jpg : 1600 x 1203";
    CXTPStatusBar& bar = frame->GetStatusBar();
    EXPECT_EQ(bar.GetPaneText(1).str(), text);

    const HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
    const int asGiven = InkWidthOfText(font, text, false);
    ASSERT_GT(asGiven - InkWidthOfText(font, text, true), 2);
    RECT band;
    bar.GetItemRect(1, &band);
    InflateRect(&band, -3, -2);  // inside the pane's frame
    ASSERT_LT(asGiven, band.right - band.left - 2);
    MapWindowPoints(bar.m_hWnd, nullptr, reinterpret_cast<POINT*>(&band), 2);
    int seen = 0;
    vt_test::RunMessagesUntil([&] {
        seen = InkWidthIn(ScreenShot(band), band);
        return std::abs(seen - asGiven) <= 1;
    });
    EXPECT_NEAR(seen, asGiven, 1);
}

class AdjustPaneShell : public FreshShell {
protected:
    void SetUp() override
    {
        FreshShell::SetUp();
        Start();
        pane = &frame->GetAdjustPane();
        ASSERT_NE(pane->GetSafeHwnd(), nullptr);
    }
    void Notify(UINT code, int sliderId)
    {
        pane->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), LPARAM(pane->GetControl(sliderId)->m_hWnd));
    }
    CAdjustPane* pane = nullptr;
};

TEST_F(AdjustPaneShell, DefaultsShowOnTheSlidersWithDynamicRangeHidden)
{
    const struct {
        int id, position;
    } cases[] = {
        {IDC_SLIDER_STRENGTH, 400}, {IDC_SLIDER_RADIUS, 100},  {IDC_SLIDER_DYNAMIC_RANGE, 500},
        {IDC_SLIDER_SHADOWS, 0},    {IDC_SLIDER_HIGHLIGHTS, 0}, {IDC_SLIDER_EXPOSURE, 100},
        {IDC_SLIDER_COLOUR, 100},   {IDC_SLIDER_CONTRAST, 0},  {IDC_SLIDER_HALO, 0},
        {IDC_SLIDER_POLARIZER, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pane->GetSliderPos(c.id), c.position) << c.id;
    EXPECT_EQ(pane->GetToneMode(), 0);
    EXPECT_EQ(pane->IsDlgButtonChecked(IDC_TONE_NORMAL), 1u);
    EXPECT_FALSE(pane->GetControl(IDC_SLIDER_DYNAMIC_RANGE)->IsWindowVisible());
    EXPECT_FALSE(pane->GetDlgItem(IDC_DYNAMIC_RANGE_LABEL)->IsWindowVisible());
    EXPECT_TRUE(pane->GetControl(IDC_SLIDER_EXPOSURE)->IsWindowVisible());
}

TEST_F(AdjustPaneShell, ToneModeClicksSetTheModeAndShowDynamicRangeOnlyInDynamic)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    const struct {
        int button, mode;
        bool dynamicShown;
    } clicks[] = {
        {IDC_TONE_DYNAMIC, ToneModeDynamic, true},
        {IDC_TONE_EXTREME, ToneModeExtreme, false},
        {IDC_TONE_NORMAL_PLUS, ToneModeNormalPlus, false},
        {IDC_TONE_DYNAMIC, ToneModeDynamic, true},
        {IDC_TONE_NORMAL, ToneModeNormal, false},
    };
    for (const auto& c : clicks) {
        CWnd* button = pane->GetControl(c.button);
        button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        vt_test::RunMessages(20);
        EXPECT_EQ(doc->GetToneSettings().toneMode, c.mode) << c.button;
        EXPECT_EQ(pane->GetControl(IDC_SLIDER_DYNAMIC_RANGE)->IsWindowVisible() != FALSE, c.dynamicShown) << c.button;
        EXPECT_EQ(pane->GetDlgItem(IDC_DYNAMIC_RANGE_LABEL)->IsWindowVisible() != FALSE, c.dynamicShown);
        // The visible region was rendered again in the new mode.
        EXPECT_TRUE(doc->IsProcessed());
        EXPECT_FALSE(doc->IsQuickPreview());
    }
}

TEST_F(AdjustPaneShell, SliderCodesWriteEveryFieldAndRenderOnlyOnDragAndRelease)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    ASSERT_TRUE(doc->IsProcessed());
    const std::vector<BYTE> before(doc->GetVisibleDib().GetBits(),
                                   doc->GetVisibleDib().GetBits() + 64);

    // Key steps (codes 0 to 3) write the fields and render nothing.
    pane->SetSliderPos(IDC_SLIDER_EXPOSURE, 160);
    pane->SetSliderPos(IDC_SLIDER_COLOUR, -1000);
    for (UINT code : {0u, 1u, 2u, 3u}) {
        Notify(code, IDC_SLIDER_EXPOSURE);
        EXPECT_EQ(doc->GetToneSettings().exposure, float(160 * 0.01)) << code;
        EXPECT_NEAR(doc->GetToneSettings().colour, 0.0f, 1e-6f) << code;
        EXPECT_FALSE(doc->IsQuickPreview()) << code;
        EXPECT_EQ(std::vector<BYTE>(doc->GetVisibleDib().GetBits(), doc->GetVisibleDib().GetBits() + 64), before);
    }
    // Code 5: the quick preview, whichever slider sent it.
    pane->SetSliderPos(IDC_SLIDER_STRENGTH, 250);
    Notify(5, IDC_SLIDER_POLARIZER);
    EXPECT_EQ(doc->GetToneSettings().strength, float(250 * 0.001));
    EXPECT_TRUE(doc->IsQuickPreview());
    // Code 8: the visible region again.
    Notify(8, IDC_SLIDER_STRENGTH);
    EXPECT_FALSE(doc->IsQuickPreview());
    EXPECT_TRUE(doc->IsProcessed());
    EXPECT_NE(std::vector<BYTE>(doc->GetVisibleDib().GetBits(), doc->GetVisibleDib().GetBits() + 64), before);
}

TEST_F(AdjustPaneShell, ResizeRendersThePreviewThenTheVisibleRegion)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    CRect rect;
    pane->GetWindowRect(&rect);
    pane->SetWindowPos(nullptr, 0, 0, rect.Width() - 10, rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    vt_test::RunMessages(300);
    // " WORKING " is never left on the view with nothing running.
    EXPECT_TRUE(doc->IsProcessed());
    EXPECT_FALSE(doc->IsQuickPreview());
}

TEST_F(AdjustPaneShell, WithoutADocumentThePaneDoesNothing)
{
    frame->SetDocument(nullptr);
    const ToneSettings before = doc->GetToneSettings();
    pane->SetSliderPos(IDC_SLIDER_EXPOSURE, 150);
    Notify(8, IDC_SLIDER_EXPOSURE);
    CWnd* button = pane->GetControl(IDC_TONE_DYNAMIC);
    button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    pane->LoadSliders();
    pane->UpdateHistogram();
    pane->SendMessage(WM_TIMER, 100);
    EXPECT_EQ(doc->GetToneSettings().exposure, before.exposure);
    EXPECT_EQ(doc->GetToneSettings().toneMode, before.toneMode);
    frame->SetDocument(doc);
}

}  // namespace
