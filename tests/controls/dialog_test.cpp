// The skinned dialog base on a real dialog under Wine: replacement of the
// children, frame removal and layout, the painted frame, the close box and
// caption drag, the operations by control id, buttons (radio groups, check
// boxes, default button, hover, disabling), edits, the combo box, caption
// labels, and the panel dialog's Enter/Escape filter.
#include <windows.h>

#include <memory>
#include <vector>

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"
#include "controls/SkinButton.h"
#include "controls/SkinEdit.h"
#include "controls/SkinPanelDialog.h"
#include "controls/SkinSlider.h"
#include "gtest_wine.h"
#include "tests/controls/window_fixture.h"

namespace {

CRect ChildRect(CWnd& dialog, int id)
{
    CRect r;
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, id), &r);
    dialog.ScreenToClient(&r);
    return r;
}

// A template rectangle in pixels, converted like the dialog manager does:
// position and size each on their own.
CRect TemplateRect(CWnd& dialog, int x, int y, int cx, int cy)
{
    CRect r(x, y, cx, cy);
    ::MapDialogRect(dialog.m_hWnd, &r);
    return CRect(r.left, r.top, r.left + r.right, r.top + r.bottom);
}

CRect Client(CWnd& window)
{
    CRect r;
    window.GetClientRect(&r);
    return r;
}

CSkinButton* Button(CSkinDialog& dialog, int id)
{
    return dynamic_cast<CSkinButton*>(dialog.FindControl(id));
}

class SkinDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.CreateShown()); }
    void TearDown() override
    {
        if (::IsWindow(dialog.m_hWnd))
            dialog.DestroyWindow();
        Pump();
    }
    CRect Client()
    {
        CRect r;
        dialog.GetClientRect(&r);
        return r;
    }

    TestDialog dialog;
};

TEST_F(SkinDialogTest, ReplacesButtonsClientEdgeEditsAndTrackbarsOnly)
{
    enum Kind { None, IsButton, IsEdit, IsSlider };
    const struct {
        int id;
        Kind kind;
    } children[] = {
        {IDC_CHECK, IsButton}, {IDC_RADIO1, IsButton},    {IDC_APPLY, IsButton},      {IDC_PLUS, IsButton},
        {IDOK, IsButton},      {IDC_BAR_RADIO, IsButton}, {IDC_EDIT, IsEdit},         {IDC_SLIDER, IsSlider},
        {IDC_ROLLER, IsSlider}, {IDC_PLAIN_EDIT, None}, {IDC_COMBO, None},        {IDC_GROUP, None},
        {IDC_OWNERDRAW, None}, {IDC_LABEL, None},     {IDC_TEXT, None},
    };
    for (const auto& c : children) {
        CWnd* control = dialog.FindControl(c.id);
        EXPECT_EQ(control != nullptr, c.kind != None) << c.id;
        EXPECT_EQ(dynamic_cast<CSkinButton*>(control) != nullptr, c.kind == IsButton) << c.id;
        EXPECT_EQ(dynamic_cast<CSkinEdit*>(control) != nullptr, c.kind == IsEdit) << c.id;
        EXPECT_EQ(dynamic_cast<CSkinSlider*>(control) != nullptr, c.kind == IsSlider) << c.id;
        // GetControl falls back to the dialog's own child window.
        ASSERT_NE(dialog.GetControl(c.id), nullptr);
        EXPECT_EQ(dialog.GetControl(c.id)->m_hWnd, ::GetDlgItem(dialog.m_hWnd, c.id));
        if (c.kind == IsButton) {
            EXPECT_EQ(::GetWindowLongA(control->m_hWnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
        }
    }
    // Kinds are read from the template styles before they are replaced.
    EXPECT_TRUE(Button(dialog, IDC_CHECK)->m_checkBox);
    EXPECT_TRUE(Button(dialog, IDC_RADIO2)->m_radio);
    EXPECT_TRUE(Button(dialog, IDOK)->m_default);
    EXPECT_FALSE(Button(dialog, IDC_APPLY)->m_checkBox || Button(dialog, IDC_APPLY)->m_radio);
}

TEST_F(SkinDialogTest, RemovesTheSystemFrameAndKeepsTheClientSize)
{
    EXPECT_FALSE(dialog.GetStyle() & WS_CAPTION);
    EXPECT_FALSE(dialog.GetStyle() & WS_SYSMENU);
    EXPECT_FALSE(dialog.GetExStyle() & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
    CRect window;
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), Client().Size());
    EXPECT_EQ(Client().Size(), TemplateRect(dialog, 0, 0, 260, 200).Size());
}

TEST_F(SkinDialogTest, MovesChildrenBelowTheCaptionOrIntoTheBottomBar)
{
    const struct {
        int id, x, y, cx, cy;
    } children[] = {
        {IDC_LABEL, 10, 6, 110, 10},        {IDC_CHECK, 10, 22, 90, 10},
        {IDC_RADIO4, 10, 72, 90, 10},       {IDC_COMBO, 120, 72, 80, 60},
        {IDC_SLIDER, 10, 92, 200, 16},      {IDC_GROUP, 215, 40, 40, 40},
        {IDC_OWNERDRAW, 215, 86, 30, 14},   {IDC_TEXT, 10, 132, 120, 10},
        {IDC_ABOVE_BAR, 180, 132, 60, 14},  {IDC_BAR_RADIO, 10, 170, 60, 10},
        {IDC_BAR_CHECK, 72, 170, 60, 10},   {IDOK, 140, 168, 50, 14},
        {IDCANCEL, 200, 168, 50, 14},
    };
    const int height = Client().Height();
    for (const auto& c : children) {
        CRect original = TemplateRect(dialog, c.x, c.y, c.cx, c.cy);
        CRect now = ChildRect(dialog, c.id);
        EXPECT_EQ(now.left, original.left) << c.id;
        if (c.id != IDC_COMBO) {  // a drop-down combo's window is its closed height
            EXPECT_EQ(now.Size(), original.Size()) << c.id;
        }
        const bool inBar = original.bottom > height - 68;
        const int top = inBar ? height - now.Height() / 2 - 19 : original.top + 30;
        EXPECT_EQ(now.top, top) << c.id;
    }
    // The bar's zone: OK, Cancel and the bar's check box are bar buttons and
    // the button above the zone is not; radio buttons are never flagged.
    EXPECT_GT(TemplateRect(dialog, 140, 168, 50, 14).bottom, height - 68);
    EXPECT_LE(TemplateRect(dialog, 180, 132, 60, 14).bottom, height - 68);
    EXPECT_TRUE(Button(dialog, IDOK)->m_bottomBar);
    EXPECT_TRUE(Button(dialog, IDCANCEL)->m_bottomBar);
    EXPECT_TRUE(Button(dialog, IDC_BAR_CHECK)->m_bottomBar);
    EXPECT_FALSE(Button(dialog, IDC_BAR_RADIO)->m_bottomBar);
    EXPECT_FALSE(Button(dialog, IDC_ABOVE_BAR)->m_bottomBar);
    // The skinned edit lost its client edge for a one-pixel border.
    CWnd* edit = dialog.FindControl(IDC_EDIT);
    EXPECT_FALSE(edit->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(edit->GetStyle() & WS_BORDER);
    // It keeps its place and takes the size of its new client area, one
    // row shorter.
    CRect original = TemplateRect(dialog, 120, 40, 80, 12);
    CRect now = ChildRect(dialog, IDC_EDIT);
    EXPECT_EQ(now.TopLeft(), CPoint(original.left, original.top + 30));
    EXPECT_EQ(now.Size(), CSize(original.Width() - 2, original.Height() - 3));
}

TEST(SkinDialog, TheBottomBarTakesTheChildrenThatReachIntoItsZone)
{
    // Push buttons placed, before the skin lays them out, with their bottom
    // edges from 70 to 65 pixels above the client bottom: those lower than
    // 68 pixels above it belong to the bar.
    const struct {
        int id;
        int above;
    } buttons[] = {{IDC_APPLY, 70}, {IDC_PLUS, 69}, {IDC_MINUS, 68},
                   {IDC_ABOVE_BAR, 67}, {IDOK, 66}, {IDCANCEL, 65}};
    TestDialog dialog;
    int height = 0;
    dialog.m_beforeInit = [&](TestDialog& d) {
        CRect client;
        d.GetClientRect(&client);
        height = client.Height();
        int x = 4;
        for (const auto& b : buttons) {
            ::MoveWindow(::GetDlgItem(d.m_hWnd, b.id), x, height - b.above - 14, 30, 14, FALSE);
            x += 34;
        }
    };
    ASSERT_TRUE(dialog.CreateShown());
    EXPECT_EQ(Client(dialog).Height(), height);
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.above);
        const bool inBar = b.above < 68;
        EXPECT_EQ(Button(dialog, b.id)->m_bottomBar != FALSE, inBar);
        const int top = inBar ? height - 7 - 19 : height - b.above - 14 + 30;
        EXPECT_EQ(ChildRect(dialog, b.id), CRect(CPoint(4 + 34 * int(&b - buttons), top), CSize(30, 14)));
    }
    dialog.DestroyWindow();
    Pump();
}

TEST_F(SkinDialogTest, PaintsTheFrameAndTheBottomBarOnScreen)
{
    const CRect c = Client();
    auto at = [&](int x, int y) {
        POINT p = ClientPointOnScreen(dialog.m_hWnd, x, y);
        return WindowPixel(dialog.m_hWnd, p.x, p.y);
    };
    EXPECT_EQ(at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(at(c.right - 1, c.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(at(3, 10), ColourSurround);
    EXPECT_EQ(at(3, 20), RGB(53, 59, 73));
    EXPECT_EQ(at(8, 30), ColourSurround);  // rounded corner
    EXPECT_EQ(at(9, 30), RGB(0, 0, 0));
    EXPECT_EQ(at(9, 31), ColourRingDark);
    EXPECT_EQ(at(10, 32), ColourRingLight);
    EXPECT_EQ(at(c.right / 2, c.bottom - 3), ColourSurround);
    const int cx = (c.right - 20 + c.right - 5) / 2;
    EXPECT_EQ(at(cx - 4, 7), RGB(217, 220, 226));  // close-box cross
    EXPECT_EQ(at(cx - 3, 7), RGB(217, 220, 226));

    // Bar buttons sit on the surround, the bar's radio button on the panel.
    CRect ok = ChildRect(dialog, IDOK);
    EXPECT_EQ(at(ok.left + 1, ok.top + 1), ColourSurround);
    EXPECT_EQ(at(ok.left, ok.top + 5), ColourButtonOutline);
    CRect radio = ChildRect(dialog, IDC_BAR_RADIO);
    EXPECT_EQ(at(radio.right - 1, radio.top), ColourPanel);
    CRect check = ChildRect(dialog, IDC_BAR_CHECK);
    EXPECT_EQ(at(check.right - 1, check.top), ColourSurround);
    // Statics take the panel brush.
    CRect text = ChildRect(dialog, IDC_TEXT);
    EXPECT_EQ(at(text.right - 1, text.bottom - 1), ColourPanel);

    dialog.SetCaptionHighlight(TRUE);
    EXPECT_EQ(at(3, 20), RGB(130, 54, 24));
    EXPECT_EQ(at(3, 1), BlendColors(RGB(216, 153, 151), RGB(194, 97, 102), 1.0f - 1.0f / 20));
}

TEST_F(SkinDialogTest, CloseBoxLightsUpAndEndsTheDialog)
{
    const CRect c = Client();
    const int cx = (c.right - 20 + c.right - 5) / 2;
    dialog.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cx, 10));
    dialog.UpdateWindow();
    POINT p = ClientPointOnScreen(dialog.m_hWnd, cx - 4, 7);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, p.x, p.y), RGB(255, 255, 255));
    dialog.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cx, 40));
    dialog.UpdateWindow();
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, p.x, p.y), RGB(217, 220, 226));

    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, 10));
    EXPECT_FALSE(dialog.IsWindowVisible());  // a modeless dialog is ended by hiding
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
}

TEST(SkinDialog, CloseBoxEndsAModalDialogWithCancelAndCanDestroyIt)
{
    TestDialog modal;
    INT_PTR result = RunModal(modal, [](HWND box) {
        RECT c;
        GetClientRect(box, &c);
        PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right - 12, 10));
    });
    EXPECT_EQ(result, IDCANCEL);

    TestDialog destroyed;
    destroyed.m_destroyOnClose = TRUE;
    ASSERT_TRUE(destroyed.CreateShown());
    HWND h = destroyed.m_hWnd;
    CRect c;
    destroyed.GetClientRect(&c);
    destroyed.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right - 12, 10));
    EXPECT_FALSE(::IsWindow(h));
    Pump();
}

TEST_F(SkinDialogTest, DisabledCloseBoxAndCaptionClicksStartADragFromTheScreenPoint)
{
    const CRect c = Client();
    // Disabled, the cross is dimmed at once, and the mouse over it does not
    // light it up; enabled again, it is drawn at rest.
    const int cx = (c.right - 20 + c.right - 5) / 2;
    const POINT cross = ClientPointOnScreen(dialog.m_hWnd, cx - 4, 7);
    dialog.UpdateWindow();
    dialog.EnableCloseBox(FALSE);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, cross.x, cross.y), ColourCloseBoxDisabled);
    dialog.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cx, 10));
    dialog.UpdateWindow();
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, cross.x, cross.y), ColourCloseBoxDisabled);
    dialog.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cx, 40));
    dialog.EnableCloseBox(TRUE);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, cross.x, cross.y), RGB(217, 220, 226));
    dialog.EnableCloseBox(FALSE);

    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right - 12, 10));
    EXPECT_TRUE(dialog.IsWindowVisible());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, dialog.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(HTCAPTION));
    POINT expected = ClientPointOnScreen(dialog.m_hWnd, c.right - 12, 10);
    EXPECT_EQ(short(LOWORD(msg.lParam)), expected.x);
    EXPECT_EQ(short(HIWORD(msg.lParam)), expected.y);
    // Below the caption nothing is dragged.
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30));
    EXPECT_FALSE(PeekMessageA(&msg, dialog.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
}

// Moves the pointer to a screen point, free of pointer acceleration.
void MovePointer(POINT p, DWORD flags = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(p.x, 65536, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = MulDiv(p.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    SendInput(1, &input, sizeof input);
}

POINT g_grip;
DWORD g_dialogThread;

DWORD WINAPI DragPointer(LPVOID)
{
    // Moves once the dialog's thread runs the window's move loop (holds the
    // capture or moves the window), and no longer than the test waits.
    const DWORD start = GetTickCount();
    GUITHREADINFO info = {sizeof info};
    while (GetTickCount() - start < vt_test::kPatience &&
           !(GetGUIThreadInfo(g_dialogThread, &info) && (info.hwndCapture || (info.flags & GUI_INMOVESIZE))))
        Sleep(10);
    for (int step = 1; step <= 5; ++step) {
        MovePointer({g_grip.x + 20 * step, g_grip.y + 10 * step});
        Sleep(50);
    }
    MovePointer({g_grip.x + 100, g_grip.y + 50}, MOUSEEVENTF_LEFTUP);
    return 0;
}

TEST_F(SkinDialogTest, DraggingThePaintedCaptionMovesTheWindowWithThePointer)
{
    CRect before;
    dialog.GetWindowRect(&before);
    const POINT grip = ClientPointOnScreen(dialog.m_hWnd, 60, 10);
    g_grip = grip;
    g_dialogThread = GetCurrentThreadId();
    MovePointer(grip);
    Pump();
    MovePointer(grip, MOUSEEVENTF_LEFTDOWN);
    HANDLE mover = CreateThread(nullptr, 0, DragPointer, nullptr, 0, nullptr);
    // Until the pointer has been let go and the window has followed it.
    vt_test::DispatchUntil([&] {
        CRect now;
        dialog.GetWindowRect(&now);
        return WaitForSingleObject(mover, 0) == WAIT_OBJECT_0 && now.left - before.left == 100;
    });
    // The pointer's thread may wait for this one's messages (Wine hands
    // pointer input to the window's thread): it ends while they run.
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return WaitForSingleObject(mover, 0) == WAIT_OBJECT_0; }));
    CloseHandle(mover);
    CRect after;
    dialog.GetWindowRect(&after);
    EXPECT_EQ(after.left - before.left, 100);
    EXPECT_EQ(after.top - before.top, 50);
    EXPECT_EQ(after.Size(), before.Size());
}

TEST_F(SkinDialogTest, SliderOperationsActOnlyOnSliders)
{
    dialog.SetSliderRange(IDC_SLIDER, 0, 1000, 250, 0);
    EXPECT_EQ(dialog.GetSliderPos(IDC_SLIDER), 250);
    dialog.SetSliderPos(IDC_SLIDER, 2000);
    EXPECT_EQ(dialog.GetSliderPos(IDC_SLIDER), 1000);
    // Ids of other skinned controls, of unskinned children and of nothing.
    for (int id : {IDC_APPLY, IDC_EDIT, IDC_COMBO, 4242}) {
        dialog.SetSliderRange(id, 0, 10, 5, 0);
        dialog.SetSliderPos(id, 3);
        dialog.SetSliderDragMode(id, TRUE, FALSE, 1.0f);
        dialog.AddSliderTick(id, 4, FALSE);
        EXPECT_EQ(dialog.GetSliderPos(id), -1) << id;
    }
    CString text;
    dialog.GetDlgItem(IDC_APPLY)->GetWindowText(text);
    EXPECT_EQ(text, CString("Применить"));
}

TEST_F(SkinDialogTest, ControlsAreFoundByTheirCurrentId)
{
    CWnd* ok = dialog.FindControl(IDOK);
    dialog.SetControlId(IDOK, 6);
    EXPECT_EQ(dialog.FindControl(IDOK), nullptr);
    EXPECT_EQ(dialog.FindControl(6), ok);
    dialog.SetControlText(6, "&Да");
    CString text;
    ok->GetWindowText(text);
    EXPECT_EQ(text, CString("&Да"));
    dialog.ShowControl(6, SW_HIDE);
    EXPECT_FALSE(ok->IsWindowVisible());
    dialog.EnableControl(IDC_APPLY, FALSE);
    EXPECT_FALSE(dialog.FindControl(IDC_APPLY)->IsWindowEnabled());
}

TEST_F(SkinDialogTest, ClickingARadioButtonUnchecksTheRestOfItsGroup)
{
    for (int id : {IDC_RADIO1, IDC_RADIO2, IDC_RADIO4, IDC_BAR_RADIO})
        dialog.SendDlgItemMessage(id, BM_SETCHECK, BST_CHECKED);
    dialog.SendDlgItemMessage(IDC_RADIO3, BM_CLICK);
    for (int id : {IDC_RADIO1, IDC_RADIO2, IDC_RADIO4})
        EXPECT_EQ(dialog.IsDlgButtonChecked(id), 0u) << id;
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO3), 1u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_BAR_RADIO), 1u);  // another group
    ASSERT_EQ(dialog.m_clicks.size(), 1u);
    EXPECT_EQ(dialog.m_clicks[0].id, IDC_RADIO3);
    EXPECT_EQ(dialog.m_clicks[0].check, 1);  // the parent sees the new state
    EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDC_RADIO3)->m_hWnd);

    // From the group's first button the walk goes forward only.
    dialog.SendDlgItemMessage(IDC_RADIO1, BM_CLICK);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO1), 1u);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_RADIO3), 0u);
}

TEST_F(SkinDialogTest, CheckBoxesToggleAndKeepTheirStateInTheObject)
{
    dialog.SendDlgItemMessage(IDC_CHECK, BM_CLICK);
    dialog.SendDlgItemMessage(IDC_CHECK, BM_CLICK);
    ASSERT_EQ(dialog.m_clicks.size(), 2u);
    EXPECT_EQ(dialog.m_clicks[0].check, 1);
    EXPECT_EQ(dialog.m_clicks[1].check, 0);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHECK), 0u);

    dialog.CheckDlgButton(IDC_CHECK, BST_INDETERMINATE);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHECK), 1u);
    dialog.CheckDlgButton(IDC_APPLY, BST_CHECKED);  // push buttons ignore it
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_APPLY), 0u);
}

TEST_F(SkinDialogTest, AQuickDoubleClickIsTwoClicks)
{
    // What the window gets from a quick double-click: the second press
    // arrives as WM_LBUTTONDBLCLK, which an owner-drawn button would turn
    // into BN_DOUBLECLICKED instead of a click.
    const struct {
        int id;
        std::vector<int> checks;   // the state the parent reads at each click
    } cases[] = {{IDC_CHECK, {1, 0}}, {IDC_RADIO2, {1, 1}}, {IDC_PLUS, {0, 0}}, {IDC_APPLY, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        dialog.m_clicks.clear();
        HWND button = ::GetDlgItem(dialog.m_hWnd, c.id);
        const LPARAM at = MAKELPARAM(3, 3);
        for (UINT press : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONDBLCLK)}) {
            ::SendMessageA(button, press, MK_LBUTTON, at);
            ::SendMessageA(button, WM_LBUTTONUP, 0, at);
        }
        ASSERT_EQ(dialog.m_clicks.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(dialog.m_clicks[i].id, c.id);
            EXPECT_EQ(dialog.m_clicks[i].check, c.checks[i]);
        }
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(SkinDialogTest, DefaultButtonChangesNeverMakeASystemDrawnButton)
{
    ::SendMessageA(dialog.m_hWnd, WM_NEXTDLGCTL, WPARAM(::GetDlgItem(dialog.m_hWnd, IDC_APPLY)), TRUE);
    EXPECT_TRUE(Button(dialog, IDC_APPLY)->m_default);
    EXPECT_FALSE(Button(dialog, IDOK)->m_default);
    ::SendMessageA(dialog.m_hWnd, WM_NEXTDLGCTL, WPARAM(::GetDlgItem(dialog.m_hWnd, IDC_EDIT)), TRUE);
    EXPECT_TRUE(Button(dialog, IDOK)->m_default);
    for (int id : {IDC_APPLY, IDOK, IDCANCEL, IDC_CHECK, IDC_RADIO1})
        EXPECT_EQ(::GetWindowLongA(::GetDlgItem(dialog.m_hWnd, id), GWL_STYLE) & BS_TYPEMASK,
                  BS_OWNERDRAW)
            << id;
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_RADIO1, WM_GETDLGCODE) & DLGC_RADIOBUTTON, DLGC_RADIOBUTTON);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDOK, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_CHECK, WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON,
              DLGC_UNDEFPUSHBUTTON);
}

TEST_F(SkinDialogTest, DisablingAButtonMovesTheFocusToTheNextTabStop)
{
    ::SetFocus(dialog.GetDlgItem(IDC_EDIT)->m_hWnd);
    dialog.EnableControl(IDC_APPLY, FALSE);
    EXPECT_EQ(::GetFocus(), dialog.GetDlgItem(IDC_PLUS)->m_hWnd);
}

TEST_F(SkinDialogTest, HoverFollowsThePointerButNotADragFromElsewhere)
{
    CSkinButton* apply = Button(dialog, IDC_APPLY);
    CRect r;
    apply->GetClientRect(&r);
    const LPARAM centre = MAKELPARAM(r.Width() / 2, r.Height() / 2);
    apply->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, centre);
    EXPECT_FALSE(apply->m_hover);
    apply->SendMessage(WM_MOUSEMOVE, 0, centre);
    EXPECT_TRUE(apply->m_hover);
    apply->UpdateWindow();
    CRect onScreen;
    apply->GetWindowRect(&onScreen);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, onScreen.left + 1, onScreen.top + 10), RGB(106, 165, 236));
    apply->SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(apply->m_hover);

    // The glyph buttons light up too.
    CSkinButton* plus = Button(dialog, IDC_PLUS);
    plus->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    plus->UpdateWindow();
    plus->GetWindowRect(&onScreen);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, onScreen.left + 2, onScreen.top + 1), RGB(96, 162, 243));
    EXPECT_TRUE(plus->m_glyphCaption);
}

TEST_F(SkinDialogTest, ButtonsShowACellOfTheirImageList)
{
    // Cells of 16 × 16 with a magenta border and a red (0) or blue (1) inside.
    CSkinButton* apply = Button(dialog, IDC_APPLY);
    apply->SetImages(IDB_TEST_CELLS, 16, RGB(255, 0, 255));
    apply->SetImageIndex(1);
    apply->UpdateWindow();
    CRect r;
    apply->GetWindowRect(&r);
    // With a caption the cell sits at the face's left edge (1, 4).
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.left + 1 + 5, r.top + 4 + 5), RGB(0, 0, 255));
    EXPECT_NE(WindowPixel(dialog.m_hWnd, r.left + 1, r.top + 4), RGB(255, 0, 255));  // transparent border
    // Without a caption it is centred.
    apply->SetWindowText("");
    apply->SetImageIndex(0);
    apply->UpdateWindow();
    const int x = 1 + (r.Width() - 2 - 16) / 2;
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.left + x + 8, r.top + 4 + 5), RGB(255, 0, 0));
    EXPECT_NE(WindowPixel(dialog.m_hWnd, r.left + 1 + 5, r.top + 4 + 5), RGB(0, 0, 255));
    apply->SetImageIndex(-1);
    apply->UpdateWindow();
    EXPECT_NE(WindowPixel(dialog.m_hWnd, r.left + x + 8, r.top + 4 + 5), RGB(255, 0, 0));
}

TEST_F(SkinDialogTest, EditsTakeTheFieldColoursAndThePanelWhenReadOnly)
{
    CWnd* edit = dialog.FindControl(IDC_EDIT);
    CRect r;
    edit->GetWindowRect(&r);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.right - 3, r.top + 3), ColourField);
    dynamic_cast<CSkinEdit*>(edit)->SetEditable(FALSE);
    edit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    EXPECT_TRUE(edit->GetStyle() & ES_READONLY);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.right - 3, r.top + 3), ColourPanel);
    // The edit without a client edge keeps the system look.
    CRect plain = ChildRect(dialog, IDC_PLAIN_EDIT);
    EXPECT_EQ(dialog.FindControl(IDC_PLAIN_EDIT), nullptr);
    EXPECT_EQ(plain.Size(), TemplateRect(dialog, 0, 0, 80, 12).Size());
}

TEST_F(SkinDialogTest, ComboBoxLightsUpUnderTheMouseAndWithTheFocus)
{
    CSkinComboBox& combo = dialog.m_combo;
    for (const char* item : {"*.jpg", "*.png", "*.tif"})
        combo.AddString(item);
    combo.SetCurSel(0);
    combo.UpdateWindow();
    CRect r;
    combo.GetWindowRect(&r);
    const int drop = GetSystemMetrics(SM_CXVSCROLL) + 1;
    const POINT button = {r.right - drop / 2 - 1, r.top + r.Height() / 2 + 4};
    EXPECT_EQ(combo.GetDrawnState(), 1);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, button.x, button.y), ColourSurround);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.left, r.top), ColourControlFrame);

    SetCursorPos(r.left + 5, r.top + 5);
    combo.SendMessage(WM_SETCURSOR, WPARAM(combo.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(combo.GetDrawnState(), 2);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, button.x, button.y), ColourAccent);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.left, r.top), RGB(0, 0, 0));

    SetCursorPos(5, 5);
    vt_test::DispatchUntil([&] { return combo.GetDrawnState() == 1; }, vt_test::kPatience, combo.m_hWnd);
    EXPECT_EQ(combo.GetDrawnState(), 1);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, button.x, button.y), ColourSurround);

    combo.SetFocus();
    Pump();
    EXPECT_EQ(combo.GetDrawnState(), 2);
    // With the focus it stays lit after the mouse has left.
    SetCursorPos(r.left + 5, r.top + 5);
    combo.SendMessage(WM_SETCURSOR, WPARAM(combo.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    SetCursorPos(5, 5);
    PumpWindow(combo.m_hWnd, 100);
    EXPECT_EQ(combo.GetDrawnState(), 2);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, button.x, button.y), ColourAccent);
    combo.ShowDropDown(TRUE);
    combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(combo.GetDrawnState(), 3);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, button.x, button.y), ColourDroppedButton);
    combo.ShowDropDown(FALSE);
    Pump();

    // The drop-down list's colour requests get black on the field colour.
    HDC dc = ::GetDC(combo.m_hWnd);
    ::SetBkColor(dc, RGB(255, 255, 255));
    HBRUSH brush = HBRUSH(combo.SendMessage(WM_CTLCOLORLISTBOX, WPARAM(dc), 0));
    EXPECT_EQ(::GetBkColor(dc), ColourField);
    LOGBRUSH logBrush = {};
    ::GetObjectA(brush, sizeof logBrush, &logBrush);
    EXPECT_EQ(logBrush.lbColor, ColourField);
    ::ReleaseDC(combo.m_hWnd, dc);

    combo.EnableWindow(FALSE);
    combo.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, r.left, r.top), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(SkinDialogTest, CaptionLabelsFillByAlignmentAndRepaintNewText)
{
    CRect left, centre;
    dialog.m_label.GetWindowRect(&left);
    dialog.m_centreLabel.GetWindowRect(&centre);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, left.left + 1, left.top + 1), ColourAccent);
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, centre.left + 1, centre.top + 1), RGB(192, 128, 128));
    dialog.m_label.SetWindowText("Пресеты");
    dialog.m_label.UpdateWindow();
    EXPECT_EQ(WindowPixel(dialog.m_hWnd, left.left + 1, left.top + 1), ColourAccent);
    int white = 0;
    for (int x = left.left; x < left.right; ++x)
        for (int y = left.top; y < left.bottom; ++y)
            white += WindowPixel(dialog.m_hWnd, x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 10);
}

// A pane or embedded dialog inside a plain top-level window, recording the
// commands that reach it.
template <typename Base>
class RecordingPane : public Base {
public:
    RecordingPane() : Base(IDD_PANE, nullptr) {}
    std::vector<int> m_commands;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override
    {
        if (HIWORD(wp) == BN_CLICKED)  // not the edit's notifications
            m_commands.push_back(LOWORD(wp));
        return TRUE;
    }
};

class Host : public CWnd {
public:
    Host()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP | WS_VISIBLE, 1000, 100, 400, 200,
                 nullptr, nullptr);
    }
};

TEST(SkinPanelDialog, IsEmbeddedAndSwallowsEnterAndEscape)
{
    Host host;
    RecordingPane<CSkinPanelDialog> pane;
    ASSERT_TRUE(pane.Create(&host));
    pane.UpdateWindow();
    Pump();
    // Embedded: not moved, no caption, one flat panel colour.
    CRect edit;
    ::GetWindowRect(::GetDlgItem(pane.m_hWnd, IDC_PANE_EDIT), &edit);
    pane.ScreenToClient(&edit);
    EXPECT_EQ(edit.TopLeft(), TemplateRect(pane, 4, 4, 80, 12).TopLeft());
    CRect r;
    pane.GetWindowRect(&r);
    EXPECT_EQ(WindowPixel(pane.m_hWnd, r.left, r.top), ColourPanel);
    EXPECT_EQ(WindowPixel(pane.m_hWnd, r.right - 3, r.top + 3), ColourPanel);
    EXPECT_NE(pane.FindControl(IDC_PANE_SLIDER), nullptr);

    HWND field = ::GetDlgItem(pane.m_hWnd, IDC_PANE_EDIT);
    ::SetFocus(field);
    PressKey(field, VK_RETURN);
    PressKey(field, VK_ESCAPE);
    EXPECT_TRUE(pane.m_commands.empty());
    EXPECT_TRUE(pane.IsWindowVisible());

    // The same keys in an embedded dialog without the filter press the
    // default button and cancel.
    RecordingPane<CSkinDialog> plain;
    ASSERT_TRUE(plain.CDialog::Create(IDD_PANE, &host));
    HWND plainField = ::GetDlgItem(plain.m_hWnd, IDC_PANE_EDIT);
    ::SetFocus(plainField);
    PressKey(plainField, VK_RETURN);
    PressKey(plainField, VK_ESCAPE);
    EXPECT_EQ(plain.m_commands, (std::vector<int>{IDOK, IDCANCEL}));
    plain.DestroyWindow();
    pane.DestroyWindow();
    Pump();
}

// An embedded skinned dialog that records the timer messages it has handled
// and whether it was left to repaint whole after each.
class TimedPane : public CSkinDialog {
public:
    TimedPane() : CSkinDialog(IDD_PANE, nullptr) {}
    std::vector<UINT_PTR> m_timers;
    std::vector<bool> m_wholeInvalidAfter;

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        const LRESULT result = CSkinDialog::WindowProc(message, wp, lp);
        if (message == WM_TIMER) {
            CRect invalid, client;
            ::GetUpdateRect(m_hWnd, &invalid, FALSE);
            GetClientRect(&client);
            m_timers.push_back(wp);
            m_wholeInvalidAfter.push_back(invalid == client);
        }
        return result;
    }
};

TEST(SkinDialog, AnEmbeddedDialogRepaintsOnceAfterAResize)
{
    Host host;
    TimedPane pane;
    ASSERT_TRUE(pane.CDialog::Create(IDD_PANE, &host));
    pane.ShowWindow(SW_SHOW);
    Pump();
    for (int width : {300, 200}) {
        SCOPED_TRACE(width);
        pane.m_timers.clear();
        pane.m_wholeInvalidAfter.clear();
        pane.SetWindowPos(nullptr, 0, 0, width, 120, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_TRUE(vt_test::DispatchUntil([&] { return !pane.m_timers.empty(); }));
        EXPECT_EQ(pane.m_wholeInvalidAfter, std::vector<bool>{true});
        // The timer went with its one message: there is none left to kill.
        EXPECT_FALSE(::KillTimer(pane.m_hWnd, pane.m_timers[0]));
    }
    pane.DestroyWindow();
    Pump();
}

}  // namespace
