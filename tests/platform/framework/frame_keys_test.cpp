// The frame's accelerators while a pane of the frame has the focus, through
// real key input and the application's message loop: shortcuts act from any
// control of the pane, and the keys a focused control takes itself (typed
// characters in an edit, arrows on a slider) stay with it.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/framework/dialog.h"
#include "platform/framework/frame.h"
#include "test_ids.h"
#include "user_input.h"

namespace {

class KeysFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    afx_msg BOOL OnCommandKey(UINT id)
    {
        commands.push_back(id);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeysFrame, CFrameWnd)
    ON_COMMAND_EX_RANGE(ID_ITEM_OPEN, ID_ITEM_SAVE, OnCommandKey)
    ON_COMMAND_EX_RANGE(ID_TEST_TOGGLE, ID_TEST_DIALOG, OnCommandKey)
END_MESSAGE_MAP()

// A modal dialog of the frame: once its loop runs, the focus goes to its
// Apply button, the test's keys are pressed and then Escape, which ends
// the dialog after the keys before it have been handled.
class ModalKeysDialog : public CDialog {
public:
    ModalKeysDialog(CWnd* frame, std::function<void()> press) : CDialog(IDD_FORM, frame), m_press(std::move(press)) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(kPressTimer, 10);
        return TRUE;
    }
    // The modal loop shows the dialog once it first runs out of messages.
    afx_msg void OnTimer(UINT)
    {
        if (!IsWindowVisible())
            return;
        KillTimer(kPressTimer);
        vt_test::FocusForTyping(GetDlgItem(IDC_APPLY)->m_hWnd);
        m_press();
        vt_test::PressKey(VK_ESCAPE);
    }
    DECLARE_MESSAGE_MAP()

private:
    static const UINT_PTR kPressTimer = 1;
    std::function<void()> m_press;
};

BEGIN_MESSAGE_MAP(ModalKeysDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new KeysFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Рамка", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(100, 100, 600, 400)));
        // Ctrl+S, the digit key 1, the character "=", Ctrl+Z and Alt+Backspace.
        ACCEL keys[] = {
            {FVIRTKEY | FCONTROL, 'S', ID_ITEM_SAVE},
            {FVIRTKEY, '1', ID_ITEM_OPEN},
            {0, '=', ID_TEST_TOGGLE},
            {FVIRTKEY | FCONTROL, 'Z', ID_TEST_DIALOG},
            {FVIRTKEY | FALT, VK_BACK, ID_TEST_ORPHAN},
        };
        frame->m_hAccelTable = CreateAcceleratorTableW(keys, int(std::size(keys)));
        app.m_pMainWnd = frame;
        ASSERT_TRUE(pane.Create(IDD_PANE, frame));
        Run([] { return false; }, 100);
    }
    void TearDown() override
    {
        HACCEL table = frame->m_hAccelTable;
        frame->DestroyWindow();  // deletes the frame
        app.m_pMainWnd = nullptr;
        DestroyAcceleratorTable(table);
    }
    HWND Item(int id) { return ::GetDlgItem(pane.m_hWnd, id); }
    // The application's loop until done() holds, at most milliseconds.
    void Run(const std::function<bool()>& done, DWORD milliseconds = 10000)
    {
        const DWORD end = GetTickCount() + milliseconds;
        while (!done() && int(end - GetTickCount()) > 0) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
                app.PumpMessage();
            Sleep(5);
        }
    }
    // Runs until the frame has seen a command; its commands, then cleared.
    std::vector<UINT> TakeCommands()
    {
        Run([&] { return !frame->commands.empty(); });
        Run([] { return false; }, 50);  // a second command would come now
        std::vector<UINT> taken = frame->commands;
        frame->commands.clear();
        return taken;
    }

    CWinApp app{"Veltrane"};
    KeysFrame* frame = nullptr;
    CDialog pane;
};

TEST_F(KeysTest, ShortcutsActWhateverControlOfThePaneHasTheFocus)
{
    const struct {
        const char* name;
        int control;
        std::function<void()> press;
        UINT command;
    } cases[] = {
        {"Ctrl+S on the button", IDC_PANE_BUTTON, [] { vt_test::PressKey('S', {VK_CONTROL}); }, ID_ITEM_SAVE},
        {"1 on the button", IDC_PANE_BUTTON, [] { vt_test::PressKey('1'); }, ID_ITEM_OPEN},
        {"= on the button", IDC_PANE_BUTTON, [] { vt_test::TypeText("="); }, ID_TEST_TOGGLE},
        {"1 on the slider", IDC_PANE_SLIDER, [] { vt_test::PressKey('1'); }, ID_ITEM_OPEN},
        {"Alt+Backspace on the button", IDC_PANE_BUTTON, [] { vt_test::PressKey(VK_BACK, {VK_MENU}); }, ID_TEST_ORPHAN},
        {"Ctrl+S in the edit", IDC_PANE_EDIT, [] { vt_test::PressKey('S', {VK_CONTROL}); }, ID_ITEM_SAVE},
    };
    for (const auto& c : cases) {
        vt_test::FocusForTyping(Item(c.control));
        c.press();
        EXPECT_EQ(TakeCommands(), std::vector<UINT>{c.command}) << c.name;
    }
}

// A modal dialog takes the keyboard from its frame: the frame's shortcuts
// pressed in it do nothing.
TEST_F(KeysTest, ShortcutsPressedInAModalDialogDoNotReachTheFrame)
{
    const struct {
        const char* name;
        std::function<void()> press;
    } cases[] = {
        {"Ctrl+S", [] { vt_test::PressKey('S', {VK_CONTROL}); }},
        {"1", [] { vt_test::PressKey('1'); }},
        {"Alt+Backspace", [] { vt_test::PressKey(VK_BACK, {VK_MENU}); }},
    };
    for (const auto& c : cases) {
        ModalKeysDialog dialog(frame, c.press);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(frame->commands, std::vector<UINT>{}) << c.name;
        frame->commands.clear();
    }
}

TEST_F(KeysTest, KeysAFocusedControlTakesStayWithIt)
{
    // Digits and "=" in the edit are text, Ctrl+Z and Alt+Backspace its undo keys.
    HWND edit = Item(IDC_PANE_EDIT);
    vt_test::FocusForTyping(edit);
    vt_test::PressKey('1');
    vt_test::TypeText("=ж");
    Run([&] { return vt_test::WindowTextUtf8(edit) == "1=ж"; });
    EXPECT_EQ(vt_test::WindowTextUtf8(edit), "1=ж");
    vt_test::PressKey('Z', {VK_CONTROL});
    Run([&] { return vt_test::WindowTextUtf8(edit) != "1=ж"; });
    EXPECT_EQ(vt_test::WindowTextUtf8(edit), "");
    // Alt+Backspace goes to the edit too; the "x" typed after it shows that
    // the key has been handled.
    vt_test::PressKey(VK_BACK, {VK_MENU});
    vt_test::TypeText("x");
    auto endsWithX = [&] {
        const std::string text = vt_test::WindowTextUtf8(edit);
        return !text.empty() && text.back() == 'x';
    };
    Run(endsWithX);
    EXPECT_TRUE(endsWithX());
    // The arrow moves the slider.
    HWND slider = Item(IDC_PANE_SLIDER);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageW(slider, TBM_SETPOS, TRUE, 5);
    vt_test::FocusForTyping(slider);
    vt_test::PressKey(VK_RIGHT);
    Run([&] { return SendMessageW(slider, TBM_GETPOS, 0, 0) != 5; });
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 6);
    Run([] { return false; }, 50);
    EXPECT_EQ(frame->commands, std::vector<UINT>{});
}

}  // namespace
