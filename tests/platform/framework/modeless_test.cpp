// Modeless dialogs: a child pane and an owned pop-up, their message loop
// offering messages along the parent chain, EndDialog and self-deleting
// dialogs; and a dialog on the virtual display read back from the screen.
#include <windows.h>

#include <string>
#include <vector>

#include "gtest_wine.h"
#include "platform/framework/controls.h"
#include "platform/framework/dc.h"
#include "platform/framework/dialog.h"
#include "screen_shot.h"
#include "test_ids.h"

namespace {

std::vector<std::string> g_log;

class HostWnd : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN || msg->message == WM_LBUTTONDOWN)
            g_log.push_back("host " + std::to_string(msg->message));
        return FALSE;
    }
};

// A pane that swallows Enter and Escape, as panes inside other windows do.
class PaneDialog : public CDialog {
public:
    PaneDialog() : CDialog(IDD_PANE) {}
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
            g_log.push_back("pane swallowed " + std::to_string(msg->wParam));
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }

protected:
    afx_msg void OnFind() { g_log.push_back("pane find"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaneDialog, CDialog)
    ON_BN_CLICKED(IDC_PANE_BUTTON, OnFind)
END_MESSAGE_MAP()

// The loop of a program with modeless windows: each message is offered to
// the windows from its target up to the host before it is dispatched.
void Pump(HWND host)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!CWnd::WalkPreTranslateTree(host, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

TEST(ModelessDialog, ChildPaneFiltersKeysAndPassesTheRestUp)
{
    g_log.clear();
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Окно", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                              nullptr));
    PaneDialog pane;
    ASSERT_TRUE(pane.Create(IDD_PANE, &host));
    EXPECT_TRUE(pane.GetStyle() & WS_CHILD);
    EXPECT_EQ(pane.GetParent(), &host);
    HWND edit = pane.GetDlgItem(IDC_PANE_EDIT)->m_hWnd;

    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(edit, WM_LBUTTONDOWN, 0, 0);  // not a key: the dialog lets it pass
    PostMessageA(pane.GetDlgItem(IDC_PANE_BUTTON)->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageA(pane.GetDlgItem(IDC_PANE_BUTTON)->m_hWnd, WM_KEYUP, VK_SPACE, 0);
    Pump(host.m_hWnd);
    // Space on the button went through the dialog manager: a click.
    EXPECT_EQ(g_log, (std::vector<std::string>{"pane swallowed 13", "pane swallowed 27",
                                               "host 513", "pane find"}));
    EXPECT_TRUE(pane.IsWindowVisible());
    host.DestroyWindow();
    EXPECT_EQ(pane.m_hWnd, nullptr);
}

// A pop-up tool window living on the heap: closing destroys it, and it
// deletes itself when its window is gone.
class ToolDialog : public CDialog {
public:
    explicit ToolDialog(bool* deleted) : CDialog(IDD_FORM), m_deleted(deleted) {}
    ~ToolDialog() override { *m_deleted = true; }

protected:
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

TEST(ModelessDialog, PopupIsOwnedHidesAtEndDialogAndDeletesItself)
{
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr));
    bool deleted = false;
    auto* tool = new ToolDialog(&deleted);
    ASSERT_TRUE(tool->Create(IDD_FORM, &host));
    HWND h = tool->m_hWnd;
    EXPECT_FALSE(tool->GetStyle() & WS_CHILD);
    EXPECT_EQ(tool->GetOwner(), &host);
    tool->ShowWindow(SW_SHOW);
    tool->EndDialog(IDOK);
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_TRUE(IsWindow(h));

    PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
    Pump(host.m_hWnd);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(ModelessDialog, MissingTemplateFailsCleanly)
{
    CDialog dialog;
    EXPECT_FALSE(dialog.Create(4242));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    CDialog modal(4242);
    EXPECT_EQ(modal.DoModal(), -1);
}

// A dialog whose owner-drawn swatch paints itself, shown on the display.
class SwatchButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, RGB(200, 30, 40));
    }
};

class ShownDialog : public CDialog {
public:
    ShownDialog() : CDialog(IDD_FORM) {}
    SwatchButton m_swatch;

protected:
    BOOL OnInitDialog() override
    {
        m_swatch.SubclassDlgItem(IDC_SWATCH, this);
        SetDlgItemText(IDC_NUMBER, "1200");
        SetDlgItemText(IDC_NAME, "_vtrn");
        return CDialog::OnInitDialog();
    }
};

TEST(ModelessDialog, ShowsOnTheVirtualDisplay)
{
    ShownDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_FORM));
    // Topmost and away from the corner other test programs use.
    ::SetWindowPos(dialog.m_hWnd, HWND_TOPMOST, 1150, 20, 0, 0, SWP_NOSIZE);
    dialog.ShowWindow(SW_SHOW);
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(dialog.m_hWnd);

    // Read the dialog back from the screen itself.
    CRect window, swatch;
    dialog.GetWindowRect(&window);
    dialog.m_swatch.GetWindowRect(&swatch);
    const CPoint centre = swatch.CenterPoint();
    const ScreenShot shot =
        ScreenShotWhen(window, [&](const ScreenShot& s) { return s.At(centre.x, centre.y) == RGB(200, 30, 40); });
    EXPECT_EQ(shot.At(centre.x, centre.y), RGB(200, 30, 40));
    shot.Save("framework_dialog_screen.bmp");
    dialog.DestroyWindow();
}

}  // namespace
