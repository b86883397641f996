// The folder picker on Wine's own folder dialog: the edit box it adds, typing
// a folder, OK with the creation question, and items without a path.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/FolderPicker.h"
#include "gtest_wine.h"
#include "recording_app.h"
#include "test_paths.h"
#include "user_input.h"

namespace {

using vt_test::ScratchDir;

// Steps run one after another from a thread timer while the picker's modal
// dialog runs; each gets the dialog window.
std::vector<std::function<void(HWND)>> g_steps;
size_t g_next = 0;
CFolderPicker* g_picker = nullptr;

std::string EditText(HWND dialog);

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = g_picker->GetDialog();
    if (!dialog || g_next >= g_steps.size())
        return;
    // The steps start once the initial folder is selected and shown in the
    // edit box, so that typed text is never overwritten by a late selection
    // (after 15 s they start anyway, and the test fails instead of hanging).
    static int waited = 0;
    if (g_next == 0 && EditText(dialog).empty() && ++waited < 100)
        return;
    waited = 0;
    g_steps[g_next++](dialog);
}

int BrowseWith(CFolderPicker& picker, std::vector<std::function<void(HWND)>> steps)
{
    g_picker = &picker;
    g_steps = std::move(steps);
    g_next = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 150, RunStep);
    int result = picker.Browse();
    KillTimer(nullptr, timer);
    return result;
}

std::string EditText(HWND dialog)
{
    char text[1024] = "";
    GetDlgItemTextA(dialog, FolderPickerEdit, text, sizeof text);
    return text;
}

BOOL OkEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, IDOK));
}

void PressOk(HWND dialog)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
}

bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The pickers start in C:\windows, which Wine's tree always selects; a folder
// made just before the dialog opens is not always found by its tree.
const char kStart[] = "C:\\windows";

class FolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override { TheApp().Reset(); }
    ScratchDir m_dir;
};

TEST_F(FolderPickerTest, EditBoxFollowsTheTreeAboveIt)
{
    CFolderPicker picker("Select Directory", "Input Images", kStart, nullptr);
    std::string shown, title;
    RECT edit = {}, tree = {};
    BOOL statusVisible = TRUE;
    int result = BrowseWith(picker, {
        [&](HWND d) {
            shown = EditText(d);
            char text[256] = "";
            GetWindowTextA(d, text, sizeof text);
            title = text;
            GetWindowRect(GetDlgItem(d, FolderPickerEdit), &edit);
            GetWindowRect(GetDlgItem(d, FolderPickerTree), &tree);
            statusVisible = IsWindowVisible(GetDlgItem(d, FolderPickerStatus));
        },
        [](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(title, "Select Directory");
    // The initial folder is selected and its path is in the edit box.
    EXPECT_STRCASEEQ(shown.c_str(), kStart);
    EXPECT_EQ(edit.left, tree.left);
    EXPECT_EQ(edit.right, tree.right);
    EXPECT_EQ(edit.bottom, tree.top - 4);
    EXPECT_EQ(edit.bottom - edit.top, 23);
    EXPECT_FALSE(statusVisible);
}

TEST_F(FolderPickerTest, TypedMissingFolderIsCreatedOnYes)
{
    const std::string typed = m_dir.Path("new\\folder");
    CFolderPicker picker("Select Directory", "Output Folder", kStart, nullptr);
    std::vector<bool> openAfterNo;
    TheApp().answers = {IDNO, IDYES};
    int result = BrowseWith(picker, {
        [&](HWND d) { SetDlgItemTextA(d, FolderPickerEdit, typed.c_str()); },
        [&](HWND d) { PressOk(d); },  // No: the picker stays open
        [&](HWND d) {
            openAfterNo.push_back(IsWindow(d) != FALSE);
            PressOk(d);               // Yes: created and accepted
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(openAfterNo, std::vector<bool>{true});
    EXPECT_EQ(std::string(picker.GetFolder()), typed);
    EXPECT_TRUE(IsFolder(typed));
    ASSERT_EQ(TheApp().prompts.size(), 2u);
    EXPECT_NE(TheApp().prompts[0].find("does not exist"), std::string::npos);
}

TEST_F(FolderPickerTest, TypedCyrillicFolderIsTakenIntact)
{
    const std::string typed = m_dir.Path("Новая папка €");
    CFolderPicker picker("Select Directory", "Output Folder", kStart, nullptr);
    TheApp().answers = {IDYES};
    std::string shown;
    int polls = 0;
    int result = BrowseWith(picker, {
        [&](HWND d) {
            HWND edit = GetDlgItem(d, FolderPickerEdit);
            vt_test::FocusForTyping(edit);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            vt_test::TypeText(typed);
        },
        [&](HWND d) {
            // Once the keys have arrived (ten seconds at most), OK and Yes.
            shown = EditText(d);
            if (shown != typed && ++polls < 60)
                --g_next;
            else
                PressOk(d);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, typed);
    EXPECT_EQ(std::string(picker.GetFolder()), typed);
    EXPECT_TRUE(IsFolder(typed));
}

TEST_F(FolderPickerTest, InvalidTextKeepsThePickerOpen)
{
    // Typed text longer than a path can be is refused whole, not cut to fit.
    const std::string tooLong = m_dir.Path(std::string(300, 'x'));
    CFolderPicker picker(nullptr, "Input Images", kStart, nullptr);
    std::vector<std::string> seen;
    HWND focus = nullptr, edit = nullptr;
    int result = BrowseWith(picker, {
        [&](HWND d) { SetDlgItemTextA(d, FolderPickerEdit, (m_dir.Path() + "\\").c_str()); },
        [&](HWND d) { PressOk(d); },
        [&](HWND d) { SetDlgItemTextA(d, FolderPickerEdit, tooLong.c_str()); },
        [&](HWND d) {
            PressOk(d);
            focus = GetFocus();
            edit = GetDlgItem(d, FolderPickerEdit);
            seen.push_back(std::string(picker.GetFolder()));
        },
        [](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); },
    });
    EXPECT_EQ(result, -1);
    ASSERT_EQ(TheApp().prompts.size(), 2u);
    EXPECT_NE(TheApp().prompts[0].find("is invalid. Please reenter."), std::string::npos);
    EXPECT_NE(TheApp().prompts[1].find("is invalid. Please reenter."), std::string::npos);
    EXPECT_EQ(seen, std::vector<std::string>{tooLong});
    EXPECT_EQ(focus, edit);
}

TEST_F(FolderPickerTest, ItemWithoutPathEmptiesTheEditAndDisablesOk)
{
    CFolderPicker picker("Select Directory", "Input Images", kStart, nullptr);
    std::string before, after, cleared;
    BOOL okBefore = FALSE, okAfter = TRUE, okCleared = TRUE;
    LPITEMIDLIST computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
    int result = BrowseWith(picker, {
        [&](HWND d) {
            before = EditText(d);
            okBefore = OkEnabled(d);
            SendMessageA(d, BFFM_SETSELECTIONA, FALSE, LPARAM(computer));
        },
        [&](HWND d) {
            after = EditText(d);
            okAfter = OkEnabled(d);
            // Typing enables OK again; emptying the box disables it.
            SetDlgItemTextA(d, FolderPickerEdit, "C:\\");
            okBefore = okBefore && OkEnabled(d);
            SetDlgItemTextA(d, FolderPickerEdit, "");
            cleared = std::string(g_picker->GetFolder());
            okCleared = OkEnabled(d);
        },
        [](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); },
    });
    CoTaskMemFree(computer);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(okBefore);
    EXPECT_EQ(after, "");
    EXPECT_FALSE(okAfter);
    EXPECT_EQ(cleared, "");
    EXPECT_FALSE(okCleared);
}

}  // namespace
