/*
 * Builds the sample frame and the helpers that tests drive it with. Open creates and shows a
 * CSampleFrame, then pumps messages so that OnCreate has made the status bar, command bars,
 * toolbar icons and view. Handled commands are appended to commands by OnCommandSeen and
 * OnCustomize. Later and LaterWhen share one pending action and one ready test in file-level
 * globals, which LaterProc runs from a thread timer, so a second call replaces the first's action.
 * CustomizeCommandsPage and ShownCustomizeSheet find the modal customize sheet by the child that
 * holds IDC_COMMANDS_CATEGORIES.
 */
#include "sample_frame.h"

#include "dispatch_until.h"
#include "gtest_wine.h"

#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/customize_sheet.h"
#include "platform/toolkit/image_manager.h"
#include "platform/toolkit/tool_bar.h"
#include "tests/platform/toolkit/toolkit_test_ids.h"

HBITMAP MakeSampleIcons()
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen, not with the memory DC, whose default bitmap
    // is a monochrome 1 x 1.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 12 * 16, 15);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 12 * 16, 15};
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    const COLORREF colours[12] = {RGB(0, 128, 0),   RGB(0, 0, 255),   RGB(128, 0, 0),   RGB(255, 0, 0),
                                  RGB(0, 0, 128),   RGB(128, 128, 0), RGB(0, 128, 128), RGB(128, 0, 128),
                                  RGB(255, 128, 0), RGB(0, 160, 255), RGB(64, 64, 64),  RGB(200, 0, 200)};
    for (int i = 0; i < 12; ++i) {
        HBRUSH brush = CreateSolidBrush(colours[i]);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        // NULL_PEN leaves the shapes without an outline, so only the brush colour marks each icon.
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        int x = i * 16;
        // The shape cycles with i % 3 (ellipse, rectangle, triangle), and x = i * 16 moves it into
        // its own cell; for example, i = 4 draws a rectangle from x 67 to 78.
        if (i % 3 == 0)
            Ellipse(dc, x + 2, 2, x + 15, 14);
        else if (i % 3 == 1)
            Rectangle(dc, x + 3, 3, x + 14, 13);
        else {
            POINT p[3] = {{x + 8, 1}, {x + 15, 13}, {x + 1, 13}};
            Polygon(dc, p, 3);
        }
        // The old brush is put back before the new one is deleted, because a brush still selected
        // into a DC should not be deleted.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    // The bitmap is deselected before it is returned, so the caller can select it elsewhere and
    // must delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// Each range includes both of its ends, so ID_ZOOM_ACTUAL..ID_ZOOM_FIT covers 32807 to 32810 and
// ID_SPLIT_VIEW..ID_BATCH covers 32813 and 32814.
BEGIN_MESSAGE_MAP(CSampleFrame, CXTPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_EX_RANGE(ID_OPEN_FILES, ID_OPEN_FILES, OnCommandSeen)
    ON_COMMAND_EX_RANGE(ID_FILE_SAVE, ID_FILE_SAVE, OnCommandSeen)
    ON_COMMAND_EX_RANGE(ID_ZOOM_ACTUAL, ID_ZOOM_FIT, OnCommandSeen)
    ON_COMMAND_EX_RANGE(ID_SPLIT_VIEW, ID_BATCH, OnCommandSeen)
    ON_COMMAND_EX_RANGE(ID_ROTATE_LEFT, ID_ROTATE_RIGHT, OnCommandSeen)
    ON_COMMAND(35001, OnCustomize)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_VIEW, OnUpdateSplit)
END_MESSAGE_MAP()

CSampleFrame* CSampleFrame::Open(int width, int height)
{
    auto* frame = new CSampleFrame;
    if (!frame->Create(nullptr, "Veltrane", WS_OVERLAPPEDWINDOW, CRect(20, 20, 20 + width, 20 + height)))
        return nullptr;
    // PumpMessages runs the queued paint and idle work, so the frame is laid out by the time Open
    // returns.
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    PumpMessages();
    return frame;
}

int CSampleFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CXTPFrameWnd::OnCreate(cs) == -1)
        return -1;
    static const UINT indicators[] = {0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 5))
        return -1;
    // Pane 0 stretches to take the width left over, and pane 1 keeps 200.
    m_statusBar.SetPaneInfo(0, 0, SBPS_NOBORDERS | SBPS_STRETCH, 400);
    m_statusBar.SetPaneInfo(1, 0, SBPS_NORMAL, 200);
    m_statusBar.SetPaneText(0, "Готово");
    m_statusBar.SetPaneText(1, "photo.jpg 640 x 480");
    if (!InitCommandBars())
        return -1;
    CXTPCommandBars* bars = GetCommandBars();
    bars->EnableDocking(xtpFlagAlignAny);
    if (!bars->SetMenu("Menu Bar", IDR_SAMPLE))
        return -1;
    CXTPToolBar* tools = bars->Add("Standard", xtpBarTop);
    if (!tools || !tools->LoadToolBar(IDR_SAMPLE))
        return -1;
    HBITMAP icons = MakeSampleIcons();
    CImageManager::Instance().SetIcons(IDR_SAMPLE, icons);
    DeleteObject(icons);
    // AFX_IDW_PANE_FIRST makes RecalcLayout place this view in the space the bars leave.
    m_view.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_APPWORKSPACE + 1)), "",
                    WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST);
    RecalcLayout();
    return 0;
}

// Returning TRUE tells the ON_COMMAND_EX routing that the command was handled.
BOOL CSampleFrame::OnCommandSeen(UINT id)
{
    commands.push_back(id);
    return TRUE;
}

void CSampleFrame::OnUpdateSplit(CCmdUI* ui)
{
    // Split view always shows as checked, so a test can look for a checked state.
    ui->SetCheck(1);
}

void PumpMessages()
{
    MSG msg;
    // There are three rounds because dispatching and idle work can post further messages that a
    // single pass would leave queued.
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (CWinApp* app = AfxGetApp()) {
            app->OnIdle(0);
            app->OnIdle(1);
        }
    }
}

void CSampleFrame::OnCustomize()
{
    // The id is recorded before DoModal blocks, so tests can see it while the sheet is up.
    commands.push_back(35001);
    CXTPCustomizeSheet sheet(GetCommandBars());
    sheet.AddOptionsPage();
    sheet.AddCategories(IDR_SAMPLE);
    CString all, builtIn, newMenu;
    all.LoadString(9337);
    builtIn.LoadString(9350);
    newMenu.LoadString(9314);
    sheet.AddAllCommandsCategory(all);
    sheet.AddBuiltInMenusCategory(IDR_SAMPLE, builtIn);
    sheet.AddNewMenuCategory(newMenu);
    sheet.DoModal();
}

namespace {

BOOL CALLBACK FindCommandsPage(HWND child, LPARAM out)
{
    if (GetDlgItem(child, IDC_COMMANDS_CATEGORIES)) {
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;
    }
    return TRUE;
}

std::function<void()> g_laterAction;
std::function<bool()> g_laterReady;
DWORD g_laterStart = 0;

// Fires every interval until the action runs; while ready() is false and patience remains, it just
// returns and waits for the next tick.
void CALLBACK LaterProc(HWND, UINT, UINT_PTR id, DWORD)
{
    if (g_laterReady && !g_laterReady()) {
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps.
        if (GetTickCount() - g_laterStart < vt_test::kPatience)
            return;
        // It never came: the test fails, and the action still runs, to end
        // the loop it acts in.
        ADD_FAILURE() << "what the test waited for did not come within " << vt_test::kPatience << " ms";
    }
    // The timer is killed and the globals are cleared before the action runs, since the action may
    // start a modal loop or call Later again, and the fresh globals that call sets must not be
    // wiped afterwards.
    KillTimer(nullptr, id);
    auto action = g_laterAction;
    g_laterAction = nullptr;
    g_laterReady = nullptr;
    if (action)
        action();
}

}  // namespace

void Later(std::function<void()> action, UINT ms)
{
    g_laterAction = std::move(action);
    g_laterReady = nullptr;
    // With a null window and id 0, SetTimer picks the id, and LaterProc receives it to kill the
    // timer.
    SetTimer(nullptr, 0, ms, LaterProc);
}

void LaterWhen(std::function<bool()> ready, std::function<void()> action)
{
    g_laterAction = std::move(action);
    g_laterReady = std::move(ready);
    g_laterStart = GetTickCount();
    SetTimer(nullptr, 0, 20, LaterProc);
}

HWND CustomizeCommandsPage(HWND sheet)
{
    HWND page = nullptr;
    EnumChildWindows(sheet, FindCommandsPage, LPARAM(&page));
    return page;
}

HWND ShownCustomizeSheet(HWND frame)
{
    HWND sheet = GetLastActivePopup(frame);
    // GetLastActivePopup gives back frame itself when no popup is active; the sheet counts only
    // once it is visible and its commands page exists.
    return sheet != frame && IsWindowVisible(sheet) && CustomizeCommandsPage(sheet) ? sheet : nullptr;
}
