// The command bars on a frame: layout around the view, popups chosen by
// keys and clicks, the menu bar from the keyboard, command states, the list
// of bars, the recent files, the status bar, the customize sheet and the
// bar state kept in the profile.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <commctrl.h>

#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/framework/menu.h"
#include "platform/framework/recent_file_list.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/customize_sheet.h"
#include "platform/toolkit/menu_bar.h"
#include "platform/toolkit/popup_bar.h"
#include "platform/toolkit/tool_bar.h"
#include "sample_frame.h"
#include "tests/platform/toolkit/toolkit_test_ids.h"

namespace {

const char kKey[] = "VeltraneToolkitTest";

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Проба") { SetRegistryKey(kKey); }
    ~TestApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneToolkitTest"); }
    BOOL OnIdle(LONG count) override
    {
        idleCalls.push_back(count);
        return CWinApp::OnIdle(count);
    }
    std::vector<LONG> idleCalls;
};

TestApp g_app;

void PostKeys(HWND target, std::initializer_list<UINT> keys)
{
    for (UINT key : keys) {
        PostMessageA(target, WM_KEYDOWN, key, 1);
        PostMessageA(target, WM_KEYUP, key, 0xC0000001);
    }
}

class CommandBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneToolkitTest");
        frame = CSampleFrame::Open();
        ASSERT_NE(frame, nullptr);
        g_app.m_pMainWnd = frame;
        bars = frame->GetCommandBars();
        tools = bars->GetToolBar(IDR_SAMPLE);
        ASSERT_NE(tools, nullptr);
        PumpMessages();
    }
    void TearDown() override
    {
        if (frame)
            frame->DestroyWindow();
        g_app.m_pMainWnd = nullptr;
        PumpMessages();
    }

    CRect ChildRect(CWnd* child) const
    {
        CRect r;
        child->GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    }
    // The sub-menu of the menu bar's title `index`.
    HMENU SubMenu(int index) const { return GetSubMenu(bars->GetMenuBar()->GetMenu(), index); }
    // A popup of that sub-menu, filled as it would be when opened.
    CXTPPopupBar* FilledPopup(int index) const
    {
        CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
        popup->LoadMenu(SubMenu(index));
        popup->Populate(frame);
        return popup;
    }

    // Presses on the toolbar's gripper, moves and releases where `to` is
    // (frame client coordinates), as the drag loop reads them.
    void DragToolsTo(CPoint to)
    {
        CPoint target = to;
        frame->ClientToScreen(&target);
        tools->ScreenToClient(&target);
        PostMessageA(tools->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y));
        PostMessageA(tools->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
        CPoint grip = tools->GetPosition() == xtpBarFloating       ? CPoint(20, 8)
                      : IsVerticalPosition(tools->GetPosition()) ? CPoint(8, 3)
                                                                 : CPoint(3, 8);
        tools->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
        PumpMessages();
    }

    CSampleFrame* frame = nullptr;
    CXTPCommandBars* bars = nullptr;
    CXTPToolBar* tools = nullptr;
};

TEST_F(CommandBarsTest, BarsAndStatusBarTakeTheirRoomAroundTheView)
{
    CRect client, menu = ChildRect(bars->GetMenuBar()), toolbar = ChildRect(tools),
                  status = ChildRect(&frame->m_statusBar), view = ChildRect(&frame->m_view);
    frame->GetClientRect(&client);
    EXPECT_EQ(menu.top, 0);
    EXPECT_EQ(menu.Width(), client.Width());  // the menu bar takes its whole row
    EXPECT_GT(toolbar.top, menu.top);         // the toolbar starts a row below it
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.Width(), client.Width());
    EXPECT_GE(view.top, toolbar.bottom);
    EXPECT_EQ(view.bottom, status.top);
    EXPECT_EQ(view.left, 0);

    // Docked on the left, the toolbar stands upright inside the bars above
    // and the status bar below, and the view moves right.
    bars->DockBar(tools, xtpBarLeft, 0, 0);
    PumpMessages();
    CRect upright = ChildRect(tools);
    view = ChildRect(&frame->m_view);
    EXPECT_GT(upright.Height(), upright.Width());
    EXPECT_EQ(view.left, upright.right);
    EXPECT_EQ(upright.top, ChildRect(bars->GetMenuBar()).bottom);
    EXPECT_LE(upright.bottom, status.top);

    // Floating, it leaves the frame's layout.
    bars->FloatBar(tools, CPoint(400, 300));
    PumpMessages();
    EXPECT_EQ(ChildRect(&frame->m_view).left, 0);
    EXPECT_EQ(tools->GetPosition(), xtpBarFloating);
    CRect floating;
    tools->GetWindowRect(&floating);
    EXPECT_EQ(floating.TopLeft(), CPoint(400, 300));
    EXPECT_EQ(::GetParent(tools->m_hWnd), frame->m_hWnd);  // owned by the frame
}

TEST_F(CommandBarsTest, CommandsWithoutHandlerAreDisabledOnToolbarAndInMenus)
{
    struct Case {
        UINT id;
        bool enabled;
    };
    const Case cases[] = {
        {ID_OPEN_FILES, true}, {ID_FILE_SAVE, true},   {ID_EDIT_COPY, false},
        {ID_EDIT_PASTE, false}, {ID_EDIT_UNDO, false}, {ID_ZOOM_FIT, true},
    };
    for (const Case& c : cases) {
        int index = tools->FindControl(c.id);
        ASSERT_GE(index, 0) << c.id;
        EXPECT_EQ(tools->GetControl(index)->GetEnabled(), c.enabled) << c.id;
    }
    CXTPPopupBar* edit = FilledPopup(1);
    EXPECT_FALSE(edit->GetControl(edit->FindControl(ID_EDIT_UNDO))->GetEnabled());
    EXPECT_TRUE(edit->GetControl(edit->FindControl(ID_ROTATE_LEFT))->GetEnabled());
    edit->InternalRelease();
    CXTPPopupBar* view = FilledPopup(2);
    EXPECT_TRUE(view->GetControl(view->FindControl(ID_SPLIT_VIEW))->GetChecked());  // its update handler
    view->InternalRelease();
}

TEST_F(CommandBarsTest, TrackedPopupReturnsTheCommandChosenWithKeys)
{
    struct Case {
        std::vector<UINT> keys;
        UINT expected;
    };
    // File: open files, open folder (no handler: disabled), save, batch, ...
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, ID_OPEN_FILES},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, ID_FILE_SAVE},
        {{VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},  // a disabled item is not chosen
        {{VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        frame->commands.clear();
        for (UINT key : c.keys)
            PostKeys(frame->m_hWnd, {key});
        CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
        ASSERT_TRUE(popup->LoadMenu(SubMenu(0)));
        UINT id = popup->TrackPopupMenu(0, 100, 100, frame);
        popup->InternalRelease();
        PumpMessages();
        EXPECT_EQ(id, c.expected);
        // The owner gets the command as a menu command.
        if (c.expected)
            EXPECT_EQ(frame->commands, std::vector<UINT>{c.expected});
        else
            EXPECT_TRUE(frame->commands.empty());
    }
}

TEST_F(CommandBarsTest, TrackedPopupReturnsTheCommandClickedAndNothingForAClickOutside)
{
    for (bool inside : {true, false}) {
        frame->commands.clear();
        CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
        ASSERT_TRUE(popup->LoadMenu(SubMenu(0)));
        // Once the popup is up, press and release the button over its
        // third control (save), or beside the popup.
        Later([popup, inside] {
            int index = popup->FindControl(ID_FILE_SAVE);
            CPoint p = popup->GetControl(index)->GetRect().CenterPoint();
            if (!inside)
                p.x += 2000;
            HWND target = GetCapture();
            ::ClientToScreen(popup->m_hWnd, &p);
            ::ScreenToClient(target, &p);
            PostMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
            PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            PostMessageA(target, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        });
        UINT id = popup->TrackPopupMenu(0, 200, 150, frame);
        popup->InternalRelease();
        PumpMessages();
        EXPECT_EQ(id, inside ? UINT(ID_FILE_SAVE) : 0u);
        EXPECT_EQ(frame->commands, inside ? std::vector<UINT>{ID_FILE_SAVE} : std::vector<UINT>{});
    }
}

TEST_F(CommandBarsTest, MenuBarOpensFromTheKeyboard)
{
    struct Case {
        const char* name;
        std::function<void()> open;  // posts the keys that open the menu bar
        std::vector<UINT> keys;      // then these, in the open menu
        UINT expected;
    };
    HWND h = frame->m_hWnd;
    const Case cases[] = {
        // Alt alone selects the first title; Right goes to "Правка", Down
        // opens it on its first item (undo); four more down: rotate left.
        {"alt", [h] { PostMessageA(h, WM_SYSKEYDOWN, VK_MENU, 0x20000001);
                      PostMessageA(h, WM_SYSKEYUP, VK_MENU, 0xE0000001); },
         {VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, ID_ROTATE_LEFT},
        // F10 does the same; Left goes round the titles back to "Файл".
        {"f10", [h] { PostMessageA(h, WM_SYSKEYDOWN, VK_F10, 0x00000001);
                      PostMessageA(h, WM_SYSKEYUP, VK_F10, 0xC0000001); },
         {VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_DOWN, VK_RETURN}, ID_OPEN_FILES},
        // In an open menu Right and Left go to the next and previous
        // title's menu; Up from the top of "Правка" reaches "Масштаб",
        // Enter opens it, Right on a plain item goes on to "Вид".
        {"right", [h] { PostMessageA(h, WM_SYSKEYDOWN, VK_F10, 0x00000001);
                        PostMessageA(h, WM_SYSKEYUP, VK_F10, 0xC0000001); },
         {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN, VK_RETURN}, ID_ZOOM_IN},
        // Escape closes the menu, a second Escape leaves the titles.
        {"escape", [h] { PostMessageA(h, WM_SYSKEYDOWN, VK_F10, 0x00000001);
                         PostMessageA(h, WM_SYSKEYUP, VK_F10, 0xC0000001); },
         {VK_DOWN, VK_ESCAPE, VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        frame->commands.clear();
        c.open();
        for (UINT key : c.keys)
            PostKeys(h, {key});
        // Menus a fault left open close here instead of waiting for keys.
        PostKeys(h, {VK_ESCAPE, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
        PumpMessages();
        PumpMessages();
        std::vector<UINT> expected;
        if (c.expected)
            expected.push_back(c.expected);
        EXPECT_EQ(frame->commands, expected) << c.name;
        EXPECT_EQ(bars->GetMenuBar()->GetSelected(), -1) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
}

TEST_F(CommandBarsTest, MnemonicsChooseTitlesItemsAndSubMenuItems)
{
    // "Правка" by its letter, its sub-menu "Масштаб" by 'М', then "Крупнее"
    // by 'К' (the zoom commands are handled by the sample frame).
    PostMessageW(frame->m_hWnd, WM_CHAR, L'м', 1);
    PostMessageW(frame->m_hWnd, WM_CHAR, L'К', 1);
    EXPECT_TRUE(bars->OnKeyMenu(L'п'));  // the first title with 'П' is "Правка"
    PumpMessages();
    EXPECT_EQ(frame->commands, std::vector<UINT>{ID_ZOOM_IN});
    EXPECT_FALSE(bars->OnKeyMenu(L'Ж'));  // no title has it
}

TEST_F(CommandBarsTest, BarListTicksTheBarsAndShowsAndHidesThem)
{
    CXTPPopupBar* view = FilledPopup(2);
    // The list stands where 59392 was: one ticked item per bar.
    ASSERT_GE(view->GetControlCount(), 2);
    EXPECT_EQ(view->GetControl(0)->GetCaption(), "Menu Bar");
    EXPECT_EQ(view->GetControl(1)->GetCaption(), "Standard");
    EXPECT_TRUE(view->GetControl(0)->GetChecked());
    EXPECT_TRUE(view->GetControl(1)->GetChecked());
    EXPECT_EQ(view->FindControl(ID_VIEW_TOOLBAR), -1);
    view->InternalRelease();

    int viewTop = ChildRect(&frame->m_view).top;
    PostKeys(frame->m_hWnd, {VK_DOWN, VK_DOWN, VK_RETURN});
    CMenu menu;
    menu.Attach(SubMenu(2));
    UINT id = bars->TrackPopupMenu(&menu, 0, 100, 100, frame);
    menu.Detach();
    PumpMessages();
    EXPECT_EQ(id, XTP_ID_TOOLBARLIST_FIRST + 1);
    EXPECT_FALSE(tools->IsBarVisible());
    EXPECT_FALSE(tools->IsWindowVisible());
    EXPECT_LT(ChildRect(&frame->m_view).top, viewTop);  // the view took the toolbar's room
    EXPECT_TRUE(frame->commands.empty());               // the toolkit's own command

    view = FilledPopup(2);
    EXPECT_FALSE(view->GetControl(1)->GetChecked());
    view->InternalRelease();
    bars->ExecuteCommand(XTP_ID_TOOLBARLIST_FIRST + 1);
    EXPECT_TRUE(tools->IsBarVisible());
    EXPECT_EQ(ChildRect(&frame->m_view).top, viewTop);
}

BOOL CALLBACK FindBarsPage(HWND child, LPARAM out)
{
    if (GetDlgItem(child, IDC_BARS_SHOW)) {
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;
    }
    return TRUE;
}

TEST_F(CommandBarsTest, AHiddenMenuBarComesBackWhereItWasFromTheCustomizeSheet)
{
    CXTPCommandBar* menuBar = bars->GetMenuBar();
    const CRect menuRect = ChildRect(menuBar), toolsRect = ChildRect(tools);
    ASSERT_LT(menuRect.bottom, toolsRect.bottom);

    // "Menu Bar" unticked in the list of bars.
    PostKeys(frame->m_hWnd, {VK_DOWN, VK_RETURN});
    CMenu menu;
    menu.Attach(SubMenu(2));
    EXPECT_EQ(bars->TrackPopupMenu(&menu, 0, 100, 100, frame), UINT(XTP_ID_TOOLBARLIST_FIRST));
    menu.Detach();
    PumpMessages();
    ASSERT_FALSE(menuBar->IsWindowVisible());
    EXPECT_EQ(ChildRect(tools).top, menuRect.top);

    // Ticked again on the sheet that the toolbar's expand button offers: the
    // sheet opens on its list of bars with the menu bar chosen.
    bool clicked = false;
    int tries = 0;
    std::function<void()> tickShow = [&] {
        HWND sheet = GetLastActivePopup(frame->m_hWnd);
        HWND page = nullptr;
        if (sheet != frame->m_hWnd)
            EnumChildWindows(sheet, FindBarsPage, LPARAM(&page));
        if (!page) {
            if (++tries < 500)
                Later(tickShow, 20);
            return;
        }
        if (SendDlgItemMessageA(page, IDC_BARS_LIST, LB_GETCURSEL, 0, 0) == 0) {
            HWND show = GetDlgItem(page, IDC_BARS_SHOW);
            RECT r;
            GetClientRect(show, &r);
            PostMessageA(show, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom / 2));
            PostMessageA(show, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, r.bottom / 2));
            clicked = true;
        }
        PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    };
    Later(tickShow, 20);
    PostKeys(frame->m_hWnd, {VK_UP, VK_RETURN});
    const CPoint expand = tools->GetExpandRect().CenterPoint();
    tools->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(expand.x, expand.y));
    PumpMessages();
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(menuBar->IsWindowVisible());
    auto sides = [](const CRect& r) { return std::vector<LONG>{r.left, r.top, r.right, r.bottom}; };
    EXPECT_EQ(sides(ChildRect(menuBar)), sides(menuRect));
    EXPECT_EQ(sides(ChildRect(tools)), sides(toolsRect));
}

TEST_F(CommandBarsTest, RecentFileItemHoldsTheRecentFiles)
{
    g_app.LoadStdProfileSettings(4);
    CXTPPopupBar* file = FilledPopup(0);
    int placeholder = file->FindControl(ID_FILE_MRU_FILE1);
    ASSERT_GE(placeholder, 0);
    EXPECT_FALSE(file->GetControl(placeholder)->GetEnabled());  // no files yet
    file->InternalRelease();

    g_app.AddToRecentFileList("C:\Фото\море.tsy");
    g_app.AddToRecentFileList("C:\Фото\горы.tsy");
    file = FilledPopup(0);
    int first = file->FindControl(ID_FILE_MRU_FILE1);
    ASSERT_GE(first, 0);
    EXPECT_NE(file->GetControl(first)->GetCaption().Find("горы.tsy"), -1);
    ASSERT_NE(file->GetControl(first + 1), nullptr);
    EXPECT_EQ(file->GetControl(first + 1)->GetID(), UINT(ID_FILE_MRU_FILE1 + 1));
    EXPECT_NE(file->GetControl(first + 1)->GetCaption().Find("море.tsy"), -1);
    EXPECT_TRUE(file->GetControl(first)->GetEnabled());
    file->InternalRelease();
    delete g_app.m_pRecentFileList;
    g_app.m_pRecentFileList = nullptr;
}

TEST_F(CommandBarsTest, StatusBarToggleAndIndicators)
{
    CStatusBar& status = frame->m_statusBar;
    EXPECT_EQ(status.GetDlgCtrlID(), 59393);
    EXPECT_EQ(status.GetCount(), 5);
    UINT id, style;
    int width;
    status.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(style, UINT(SBPS_NOBORDERS | SBPS_STRETCH));
    EXPECT_EQ(width, 400);
    CRect pane0, pane1;
    status.GetItemRect(0, &pane0);
    status.GetItemRect(1, &pane1);
    EXPECT_GE(pane0.Width(), 400);
    EXPECT_GE(pane1.Width(), 200);
    // At idle the caps-lock pane follows the key: off here, so disabled.
    BYTE keys[256];
    GetKeyboardState(keys);
    bool capsOn = keys[VK_CAPITAL] & 1;
    status.SetPaneStyle(2, capsOn ? SBPS_DISABLED : 0);
    PumpMessages();
    EXPECT_EQ((status.GetPaneStyle(2) & SBPS_DISABLED) != 0, !capsOn);
    EXPECT_EQ(status.GetPaneText(2), "CAP");

    CXTPPopupBar* view = FilledPopup(2);
    EXPECT_TRUE(view->GetControl(view->FindControl(ID_VIEW_STATUS_BAR))->GetChecked());
    view->InternalRelease();
    int bottom = ChildRect(&frame->m_view).bottom;
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(status.IsWindowVisible());
    EXPECT_GT(ChildRect(&frame->m_view).bottom, bottom);
    view = FilledPopup(2);
    EXPECT_FALSE(view->GetControl(view->FindControl(ID_VIEW_STATUS_BAR))->GetChecked());
    view->InternalRelease();
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_EQ(ChildRect(&frame->m_view).bottom, bottom);
}

TEST_F(CommandBarsTest, CustomizeCommandOpensTheModalSheetWhoseChangesPersist)
{
    std::vector<std::string> categories;
    bool frameDisabled = false;
    size_t idleBefore = g_app.idleCalls.size();
    bool idleWhileModal = false;
    // The sheet shown, and the idle work run in its loop.
    auto sheetIdle = [&] { return ShownCustomizeSheet(frame->m_hWnd) && g_app.idleCalls.size() > idleBefore; };
    LaterWhen(sheetIdle, [&] {
        HWND sheet = GetLastActivePopup(frame->m_hWnd);
        frameDisabled = !IsWindowEnabled(frame->m_hWnd);
        idleWhileModal = g_app.idleCalls.size() > idleBefore;
        // The commands page: categories, then add the chosen command (the
        // second category's first: undo) to the toolbar.
        HWND page = CustomizeCommandsPage(sheet);
        if (page) {
            HWND list = GetDlgItem(page, IDC_COMMANDS_CATEGORIES);
            int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[128] = {};
                SendMessageA(list, LB_GETTEXT, i, LPARAM(text));
                categories.push_back(text);
            }
            SendMessageA(list, LB_SETCURSEL, 1, 0);
            SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_COMMANDS_CATEGORIES, LBN_SELCHANGE), LPARAM(list));
            SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_COMMANDS_ADD, BN_CLICKED), 0);
        }
        PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, 35001);
    EXPECT_TRUE(frameDisabled);
    EXPECT_TRUE(idleWhileModal);  // command states and temporary objects at idle
    EXPECT_EQ(categories, (std::vector<std::string>{"Файл", "Правка", "Вид", "Помощь", "Все команды",
                                                     "Встроенные меню", "Новое меню"}));
    std::vector<UINT> buttons = tools->GetButtons();
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons.back(), UINT(ID_EDIT_UNDO));
    EXPECT_TRUE(tools->IsCustomized());

    // Stored with the bar state, the change comes back in a new frame.
    bars->SaveBarState("CommandBars");
    frame->DestroyWindow();
    frame = CSampleFrame::Open();
    g_app.m_pMainWnd = frame;
    bars = frame->GetCommandBars();
    tools = bars->GetToolBar(IDR_SAMPLE);
    EXPECT_FALSE(tools->IsCustomized());
    bars->LoadBarState("CommandBars");
    EXPECT_EQ(tools->GetButtons(), buttons);
}

TEST_F(CommandBarsTest, BarStateAndOptionsRoundTripThroughTheProfile)
{
    bars->FloatBar(tools, CPoint(321, 234));
    bars->ShowBar(bars->GetMenuBar(), false);
    bars->GetOptions().alwaysFullMenus = false;
    bars->GetOptions().keysInTooltips = true;
    bars->MarkCommandUsed(ID_ROTATE_RIGHT);
    bars->SaveOptions("CommandBars");
    bars->SaveBarState("CommandBars");
    frame->DestroyWindow();

    frame = CSampleFrame::Open();
    g_app.m_pMainWnd = frame;
    bars = frame->GetCommandBars();
    tools = bars->GetToolBar(IDR_SAMPLE);
    bars->LoadOptions("CommandBars");
    bars->LoadBarState("CommandBars");
    PumpMessages();
    EXPECT_EQ(tools->GetPosition(), xtpBarFloating);
    CRect r;
    tools->GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(321, 234));
    EXPECT_FALSE(bars->GetMenuBar()->IsBarVisible());
    EXPECT_FALSE(bars->GetMenuBar()->IsWindowVisible());
    EXPECT_FALSE(bars->GetOptions().alwaysFullMenus);
    EXPECT_TRUE(bars->GetOptions().keysInTooltips);
    EXPECT_TRUE(bars->IsCommandUsed(ID_ROTATE_RIGHT));
    EXPECT_FALSE(bars->IsCommandUsed(ID_BATCH));

    // With full menus off, unused commands wait behind the expand strip.
    CXTPPopupBar* file = FilledPopup(0);
    file->CalcLayout(0);
    EXPECT_TRUE(file->HasExpandStrip());
    EXPECT_TRUE(file->GetControl(file->FindControl(ID_BATCH))->IsWrappedOut());
    EXPECT_FALSE(file->GetControl(file->FindControl(ID_OPEN_FILES))->IsWrappedOut());  // on the toolbar
    file->Expand();
    EXPECT_FALSE(file->GetControl(file->FindControl(ID_BATCH))->IsWrappedOut());
    EXPECT_FALSE(file->HasExpandStrip());
    file->InternalRelease();
}

TEST_F(CommandBarsTest, MalformedStoredStateKeepsTheDefaults)
{
    const std::string inputs[] = {
        "",                                                      // empty
        "VeltraneCommandBars 2\nbar name=tool128 position=4\n",  // a later version
        "VeltraneCommandBars 1\nbar name=tool999 position=4\n",  // a bar the frame lacks
        "VeltraneCommandBars 1\nbar name=tool128 position=7\n",  // no such edge
        "VeltraneCommandBars 1\nbar name=tool128 position=4\ncontrols name=tool128 ids=32791,1\n",
    };
    for (const std::string& text : inputs) {
        g_app.WriteProfileBinary("CommandBars", "State", reinterpret_cast<const BYTE*>(text.data()),
                                 UINT(text.size()));
        bars->LoadBarState("CommandBars");
        PumpMessages();
        EXPECT_EQ(tools->GetPosition(), xtpBarTop) << text;
        EXPECT_EQ(tools->GetButtons(), tools->GetDefaultButtons()) << text;
    }
}

TEST_F(CommandBarsTest, ButtonTooltipsFollowTheOptions)
{
    HWND tip = tools->GetToolTip();
    ASSERT_NE(tip, nullptr);
    int buttons = tools->GetControlCount();
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), buttons);
    auto tipText = [&](UINT id) {
        char text[256] = {};
        TTTOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = tools->m_hWnd;
        info.uId = UINT_PTR(tools->FindControl(id) + 1);
        info.lpszText = text;
        SendMessageA(tip, TTM_GETTEXTA, sizeof text, LPARAM(&info));
        return std::string(text);
    };
    EXPECT_EQ(tipText(ID_FILE_SAVE), "Сохранить");           // the string's second part
    EXPECT_EQ(tipText(ID_EDIT_COPY), "Копировать");          // else the menu caption
    bars->GetOptions().keysInTooltips = true;
    bars->OnOptionsChanged();
    EXPECT_EQ(tipText(ID_FILE_SAVE), "Сохранить (Ctrl+S)");  // the menu item's keys
}

TEST_F(CommandBarsTest, ExpandButtonOffersTheButtonsThatDoNotFit)
{
    frame->SetWindowPos(nullptr, 0, 0, 260, 300, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    ASSERT_TRUE(tools->HasHiddenControls());
    UINT firstHidden = 0;
    for (int i = tools->GetControlCount() - 1; i >= 0; --i)
        if (tools->GetControl(i)->IsWrappedOut())
            firstHidden = tools->GetControl(i)->GetID();
    ASSERT_NE(firstHidden, 0u);
    // The expand popup: the hidden buttons, then the customize button.
    PostKeys(frame->m_hWnd, {VK_DOWN, VK_RETURN});
    CPoint expand = tools->GetExpandRect().CenterPoint();
    tools->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(expand.x, expand.y));
    PumpMessages();
    EXPECT_EQ(frame->commands, std::vector<UINT>{firstHidden});
    frame->commands.clear();
    PostKeys(frame->m_hWnd, {VK_UP, VK_RETURN});
    // The customize button comes back to the frame as command 35001, which
    // opens the sheet: close it as soon as it is up.
    LaterWhen([this] { return ShownCustomizeSheet(frame->m_hWnd) != nullptr; },
              [this] { PostMessageA(GetLastActivePopup(frame->m_hWnd), WM_COMMAND, IDCANCEL, 0); });
    tools->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(expand.x, expand.y));
    PumpMessages();
    EXPECT_EQ(frame->commands, std::vector<UINT>{35001});
}

TEST_F(CommandBarsTest, DraggingTheGripperDocksOnTheEdgeUnderTheMouseOrFloats)
{
    CRect client;
    frame->GetClientRect(&client);
    auto drag = [&](CPoint to) { DragToolsTo(to); };
    drag(CPoint(2, client.Height() / 2));
    EXPECT_EQ(tools->GetPosition(), xtpBarLeft);
    drag(CPoint(client.right - 3, client.Height() / 2));
    EXPECT_EQ(tools->GetPosition(), xtpBarRight);
    drag(CPoint(client.Width() / 2, client.Height() / 2));
    EXPECT_EQ(tools->GetPosition(), xtpBarFloating);
    EXPECT_EQ(GetCapture(), nullptr);
    CRect floating;
    tools->GetWindowRect(&floating);
    CPoint middle(client.Width() / 2, client.Height() / 2);
    frame->ClientToScreen(&middle);
    EXPECT_TRUE(CRect(floating.left - 30, floating.top - 30, floating.right, floating.bottom).PtInRect(middle));
    // Its caption dragged to the bottom edge docks it there, in a row of
    // its own below the status bar's top.
    drag(CPoint(client.Width() / 2, ChildRect(&frame->m_statusBar).top - 3));
    EXPECT_EQ(tools->GetPosition(), xtpBarBottom);
    EXPECT_EQ(ChildRect(tools).bottom, ChildRect(&frame->m_statusBar).top);
}

// Rows are numbered over every bar, hidden ones too: the toolbar dragged
// along its own row under the hidden menu bar's stays in that row, and the
// menu bar comes back above it.
TEST_F(CommandBarsTest, ABarDraggedAlongItsRowUnderAHiddenBarKeepsItsRow)
{
    CXTPCommandBar* menuBar = bars->GetMenuBar();
    const CRect menuRect = ChildRect(menuBar), toolsRect = ChildRect(tools);
    ASSERT_LE(menuRect.bottom, toolsRect.top);
    bars->ShowBar(menuBar, false);
    PumpMessages();
    const CRect alone = ChildRect(tools);
    ASSERT_EQ(alone.top, menuRect.top);

    DragToolsTo(CPoint(alone.left + 40, alone.CenterPoint().y));
    EXPECT_EQ(tools->GetPosition(), xtpBarTop);
    EXPECT_EQ(ChildRect(tools).top, alone.top);
    EXPECT_GT(ChildRect(tools).left, alone.left);
    bars->ShowBar(menuBar, true);
    PumpMessages();
    EXPECT_EQ(ChildRect(menuBar).top, menuRect.top);
    EXPECT_EQ(ChildRect(tools).top, toolsRect.top);
}

TEST_F(CommandBarsTest, FloatingCaptionDocksBackOnDoubleClickAndItsCloseButtonHides)
{
    bars->DockBar(tools, xtpBarRight, 0, 0);
    bars->FloatBar(tools, CPoint(300, 300));
    CRect client;
    tools->GetClientRect(&client);
    tools->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 8));
    EXPECT_EQ(tools->GetPosition(), xtpBarRight);  // where it was docked last

    bars->FloatBar(tools, CPoint(300, 300));
    tools->GetClientRect(&client);
    // The close button is the caption's right end (the release ends a drag
    // should the press start one instead).
    tools->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right - 8, 8));
    tools->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 8, 8));
    EXPECT_FALSE(tools->IsBarVisible());
    EXPECT_FALSE(tools->IsWindowVisible());
    bars->ShowBar(tools, true);  // from the list of bars: back where it floated
    EXPECT_TRUE(tools->IsWindowVisible());
    CRect r;
    tools->GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(300, 300));
}

}  // namespace
