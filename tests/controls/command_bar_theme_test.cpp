// The command-bar theme: its colours and sizes, each drawing operation on a
// DIB with its pixels checked, the status-bar gripper with and without a
// visual style, the visual-style handle of the metrics refresh, and the
// toolkit painting its bars through the installed theme. Ends with a
// picture of a themed frame with an open menu and of the customize sheet.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/CommandBarTheme.h"
#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/customize_sheet.h"
#include "platform/toolkit/menu_bar.h"
#include "platform/toolkit/popup_bar.h"
#include "platform/toolkit/tool_bar.h"
#include "sample_frame.h"
#include "screen_shot.h"
#include "tests/platform/toolkit/toolkit_test_ids.h"
#include "dib_fixture.h"

namespace {

// Checks a command-bar theme by asking it for colours and sizes and by drawing into small DIBs
// whose pixels are read back. One application and one sample frame with its command bars are set
// up once for the whole suite, with the theme installed as the toolkit's custom theme, so the
// frame's bars paint through it. The visual-style calls are swapped, through SetVisualStyleApi,
// for fakes that count opens, closes and draws; this lets the status-bar gripper and the metrics
// refresh be checked without a real style. A recording subclass lists the operations the toolkit
// calls while it redraws. The last test opens the real menu and customize sheet and saves
// screenshots of them.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kSlate = RGB(80, 85, 100);
const COLORREF kPanel = RGB(132, 137, 150);
const COLORREF kLine = RGB(19, 20, 23);

// The destructor deletes the registry tree under HKEY_CURRENT_USER that SetRegistryKey names, so
// nothing stored there during the run is left behind.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Проба") { SetRegistryKey("VeltraneThemeTest"); }
    ~TestApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneThemeTest"); }
};
// A global, so it exists before any test and is destroyed only after all of them; SetUpTestSuite
// makes the sample frame its main window.
TestApp g_app;

// Visual-style calls that record what the theme asks and answer as told.
struct FakeStyle {
    // The counters are static because kFakeApi holds plain function pointers, which can reach no
    // object.
    static int opens, closes, draws;
    static bool themed;
    static RECT drawn;
    static int part;
    // Only the "STATUS" class gets a handle, and each call gets a different one (the third open
    // gives 0x1003); any other class gets null, as if it had no style.
    static HTHEME WINAPI Open(HWND, LPCWSTR name)
    {
        ++opens;
        return wcscmp(name, L"STATUS") == 0 ? HTHEME(UINT_PTR(0x1000 + opens)) : nullptr;
    }
    static HRESULT WINAPI Close(HTHEME)
    {
        ++closes;
        return S_OK;
    }
    // Only the last part and rectangle are kept, so a test that reads them also checks that draws
    // is 1.
    static HRESULT WINAPI Draw(HTHEME, HDC, int p, int, const RECT* r, const RECT*)
    {
        ++draws;
        part = p;
        drawn = *r;
        return S_OK;
    }
    static BOOL WINAPI Themed() { return themed; }
    // themed is left as it is; each test that needs it sets it itself.
    static void Reset() { opens = closes = draws = part = 0; drawn = {}; }
};
int FakeStyle::opens, FakeStyle::closes, FakeStyle::draws, FakeStyle::part;
bool FakeStyle::themed;
RECT FakeStyle::drawn;
// Aggregate initialization is positional, so these four go into VisualStyleApi's fields in the
// order they are declared there.
const VisualStyleApi kFakeApi = {FakeStyle::Open, FakeStyle::Close, FakeStyle::Draw, FakeStyle::Themed};

class ThemeTest : public ::testing::Test {
protected:
    // Runs once before the first ThemeTest. The frame becomes the main window before the theme is
    // created, and pumping lets pending layout and paint messages run before any test reads a
    // size.
    static void SetUpTestSuite()
    {
        frame = CSampleFrame::Open(700, 400);
        g_app.m_pMainWnd = frame;
        theme = new CCommandBarTheme;
        CCommandBarPaintManager::SetCustomTheme(theme);
        bars = frame->GetCommandBars();
        tools = bars->GetToolBar(IDR_SAMPLE);
        PumpMessages();
    }
    // The frame is destroyed before the paint manager is released, and pumping then lets the
    // messages of its destruction run.
    static void TearDownTestSuite()
    {
        frame->DestroyWindow();
        g_app.m_pMainWnd = nullptr;
        CCommandBarPaintManager::Release();
        PumpMessages();
    }
    // A popup of menu-bar title `index`, laid out and shown at (x, y).
    CXTPPopupBar* ShownPopup(int index, int x = 100, int y = 100)
    {
        // The popup belongs to bars and is positioned at (x, y) in screen terms through ShowAt;
        // every caller ends it with InternalRelease.
        CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
        popup->LoadMenu(GetSubMenu(bars->GetMenuBar()->GetMenu(), index));
        popup->Populate(frame);
        popup->ShowAt(frame, CPoint(x, y), 0);
        return popup;
    }
    // The bar painted into a DIB of its size.
    static void Paint(CXTPCommandBar* bar, DibFixture& dib)
    {
        // WM_PRINTCLIENT with PRF_CLIENT has the bar paint its client area into the DIB's DC, not
        // to the screen; the DIB must be at least the client's size.
        bar->SendMessage(WM_PRINTCLIENT, WPARAM(dib.dc.GetSafeHdc()), PRF_CLIENT);
    }

    // Shared by every test. A test that floats or re-docks the toolbar docks it back at the top
    // afterwards, so the next test starts from the same layout.
    static CSampleFrame* frame;
    static CCommandBarTheme* theme;
    static CXTPCommandBars* bars;
    static CXTPToolBar* tools;
};
CSampleFrame* ThemeTest::frame;
CCommandBarTheme* ThemeTest::theme;
CXTPCommandBars* ThemeTest::bars;
CXTPToolBar* ThemeTest::tools;

// Each index the theme sets is paired with its colour; later tests name some of these, such as
// colour 58 for kSlate and 72 for the status-bar fill.
TEST_F(ThemeTest, RefreshSetsItsColoursAndLeavesTheOthers)
{
    const struct {
        int index;
        COLORREF colour;
    } table[] = {
        {12, RGB(102, 107, 121)}, {20, RGB(132, 137, 150)}, {30, RGB(158, 190, 245)}, {31, RGB(85, 152, 233)},
        {32, RGB(0, 0, 128)},     {33, RGB(124, 191, 255)}, {36, RGB(124, 191, 255)}, {37, RGB(0, 0, 128)},
        {50, RGB(0, 0, 128)},     {38, RGB(80, 85, 100)},   {39, RGB(19, 20, 23)},    {40, RGB(174, 176, 189)},
        {41, RGB(80, 85, 100)},   {43, RGB(19, 20, 23)},    {44, RGB(255, 255, 255)}, {46, RGB(255, 255, 255)},
        {47, RGB(0, 0, 0)},       {51, RGB(132, 137, 150)}, {52, RGB(80, 85, 100)},   {53, RGB(19, 20, 23)},
        {55, RGB(0, 53, 145)},    {56, RGB(189, 211, 247)}, {57, RGB(22, 30, 54)},    {58, RGB(80, 85, 100)},
        {59, RGB(80, 85, 100)},   {60, RGB(132, 137, 150)}, {61, RGB(132, 137, 150)}, {63, RGB(132, 137, 150)},
        {62, RGB(80, 85, 100)},   {64, RGB(59, 59, 59)},    {65, RGB(42, 102, 201)},  {66, RGB(80, 85, 100)},
        {67, RGB(80, 85, 100)},   {68, RGB(132, 137, 150)}, {69, RGB(132, 137, 150)}, {70, RGB(129, 169, 226)},
        {71, RGB(227, 239, 254)}, {72, RGB(97, 104, 121)},
    };
    for (const auto& t : table)
        EXPECT_EQ(theme->GetColor(t.index), t.colour) << "colour " << t.index;
    // What the theme does not set is the toolkit's, from the system colours.
    for (int index : {0, 1, 15, 18, 45, 54})
        EXPECT_EQ(theme->GetColor(index), GetToolkitColor(index)) << "colour " << index;
    // Index 15 is also pinned to the button-face system colour, so the fallback is shown to reach
    // the system colours, not merely to match the same toolkit call.
    EXPECT_EQ(theme->GetColor(15), GetSysColor(COLOR_BTNFACE));
}

// With draw FALSE each operation only measures and answers the room it needs; with draw TRUE the
// gripper answers a zero size.
TEST_F(ThemeTest, SizesAnsweredByTheOperations)
{
    DibFixture dib(10, 10);
    CRect client;
    tools->GetClientRect(&client);
    EXPECT_EQ(theme->DrawGripper(&dib.dc, tools, FALSE), CSize(6, 0));
    EXPECT_EQ(theme->DrawGripper(&dib.dc, tools, TRUE), CSize(0, 0));
    EXPECT_EQ(theme->DrawExpandButton(&dib.dc, xtpExpandToolbar, nullptr, tools, FALSE, FALSE), CSize(12, 0));
    EXPECT_EQ(theme->GetBarMargins(tools), CRect(4, 2, 2, 2));
    EXPECT_EQ(theme->DrawPopupExpandStrip(&dib.dc, 0, 0, 50, 9, FALSE, FALSE), CSize(0, 9));
    EXPECT_EQ(theme->GetPopupOverlap(), 2);
    CXTPControl control(xtpControlButton, 35001, "");
    control.SetRect(CRect(0, 0, 40, 18));
    // The customize button answers the height of its control: 18 from the 40 by 18 rectangle.
    EXPECT_EQ(theme->DrawExpandButton(&dib.dc, xtpExpandCustomize, &control, tools, FALSE, FALSE), CSize(0, 18));

    // Docked at the left the sizes turn into heights, (0, 9) and (0, 12), and the margins fall
    // back to the base paint manager's.
    bars->DockBar(tools, xtpBarLeft, 0, 0);
    EXPECT_EQ(theme->DrawGripper(&dib.dc, tools, FALSE), CSize(0, 9));
    EXPECT_EQ(theme->DrawExpandButton(&dib.dc, xtpExpandToolbar, nullptr, tools, FALSE, FALSE), CSize(0, 12));
    EXPECT_EQ(theme->GetBarMargins(tools), CCommandBarPaintManager().GetBarMargins(tools));
    // Floating, the gripper becomes a caption as wide as the client less 6 pixels.
    bars->FloatBar(tools, CPoint(300, 300));
    tools->GetClientRect(&client);
    CSize caption = theme->DrawGripper(&dib.dc, tools, FALSE);
    EXPECT_EQ(caption.cx, client.Width() - 6);
    EXPECT_GE(caption.cy, 15);  // 18 - 3 with a small caption font
    // Docked back at the top, and pumped, to restore the suite's layout.
    bars->DockBar(tools, xtpBarTop, 1, 0);
    PumpMessages();
}

// Each glyph pixel blends the dark end (colour 70) toward the light one (colour 71) by e/255. With
// integer division mix(72) is RGB(129 + 7056/255, 169 + 5040/255, 226 + 2016/255) = RGB(156, 188,
// 233). An intensity of 255 is transparent, so the DIB's white shows through.
TEST_F(ThemeTest, ExpandGlyphFollowsItsIntensityMap)
{
    DibFixture dib(16, 16);
    theme->GetExpandGlyph().Draw(&dib.dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
    const COLORREF dark = RGB(129, 169, 226), light = RGB(227, 239, 254);
    auto mix = [&](int e) {
        return RGB(GetRValue(dark) + e * (GetRValue(light) - GetRValue(dark)) / 255,
                   GetGValue(dark) + e * (GetGValue(light) - GetGValue(dark)) / 255,
                   GetBValue(dark) + e * (GetBValue(light) - GetBValue(dark)) / 255);
    };
    EXPECT_EQ(dib.At(0, 0), kWhite);        // 255: transparent
    EXPECT_EQ(dib.At(15, 15), kWhite);
    EXPECT_EQ(dib.At(8, 15), mix(0));       // column 8 ends in 0: the dark end
    EXPECT_EQ(dib.At(4, 0), mix(234));      // column 4 starts with 234
    EXPECT_EQ(dib.At(0, 4), mix(252));      // column 0, row 4
    EXPECT_EQ(dib.At(12, 9), mix(72));
}

// Each row gives a state, whether anything is drawn at all, and the expected fill and frame. A
// disabled control is drawn only in the keyboard case, and a plain one never.
TEST_F(ThemeTest, ControlStates)
{
    const COLORREF accent = RGB(85, 152, 233), hot = RGB(124, 191, 255), navy = RGB(0, 0, 128);
    const struct {
        const char* name;
        XTPControlState state;
        bool drawn;
        COLORREF fill, frame;
    } table[] = {
        {"popped up", {0, 0, true, false, true, xtpBarTypeNormal}, true, accent, kLine},
        {"disabled, hot", {1, 0, false, false, false, xtpBarTypeNormal}, false, 0, 0},
        {"disabled, keyboard", {2, 0, false, false, false, xtpBarTypeNormal}, true, hot, navy},
        {"checked", {0, 0, true, true, false, xtpBarTypeNormal}, true, accent, navy},
        {"checked, hot", {1, 0, true, true, false, xtpBarTypeNormal}, true, hot, navy},
        {"pressed by keyboard", {0, 2, true, false, false, xtpBarTypeNormal}, true, accent, navy},
        {"hot and pressed", {1, 1, true, false, false, xtpBarTypeNormal}, true, accent, navy},
        {"hot", {1, 0, true, false, false, xtpBarTypeNormal}, true, hot, navy},
        {"pressed only", {0, 1, true, false, false, xtpBarTypeNormal}, true, hot, navy},
        {"plain", {0, 0, true, false, false, xtpBarTypeNormal}, false, 0, 0},
        {"hot on the menu bar", {1, 0, true, false, false, xtpBarTypeMenuBar}, true, hot, navy},
    };
    for (const auto& t : table) {
        DibFixture dib(24, 24);
        // The rectangle leaves a 2-pixel white margin in the 24-pixel DIB, so drawing that spilled
        // past it would show up.
        theme->DrawControlState(&dib.dc, CRect(2, 2, 22, 22), t.state);
        if (!t.drawn) {
            EXPECT_EQ(dib.Count(CRect(0, 0, 24, 24), kWhite), 24 * 24) << t.name;
            continue;
        }
        // Samples are the centre for the fill, and the left edge (x 2) and bottom edge (y 21) for
        // the frame.
        EXPECT_EQ(dib.At(12, 12), t.fill) << t.name;
        EXPECT_EQ(dib.At(2, 12), t.frame) << t.name;
        EXPECT_EQ(dib.At(12, 21), t.frame) << t.name;
        // Corners in colour 58 except on the menu bar.
        COLORREF corner = t.state.barType == xtpBarTypeMenuBar ? t.frame : kSlate;
        EXPECT_EQ(dib.At(2, 2), corner) << t.name;
        EXPECT_EQ(dib.At(21, 21), corner) << t.name;
    }
}

// Run once without a visual style and once with one. With a style the theme leaves its own pixels
// white and has the style draw part 3 in the rightmost 18 pixels (40 - 18 = 22); without one it
// draws diagonal lines in kLine.
TEST_F(ThemeTest, StatusBarGripperPlainAndWithVisualStyle)
{
    // Set before the local theme is created so that RefreshMetrics uses the fakes; only EXPECTs
    // follow, so the reset to nullptr at the end is always reached.
    CCommandBarTheme::SetVisualStyleApi(&kFakeApi);
    for (bool themed : {false, true}) {
        FakeStyle::Reset();
        FakeStyle::themed = themed;
        CCommandBarTheme local;
        local.RefreshMetrics();  // opens the style for the main window
        DibFixture dib(40, 20);
        local.DrawStatusBarGripper(&dib.dc, 0, 0, 40, 20);
        if (themed) {
            EXPECT_EQ(FakeStyle::draws, 1);
            EXPECT_EQ(FakeStyle::part, 3);
            EXPECT_EQ(CRect(FakeStyle::drawn), CRect(22, 0, 40, 20));
            EXPECT_EQ(dib.Count(CRect(0, 0, 40, 20), kWhite), 40 * 20);
            continue;
        }
        EXPECT_EQ(FakeStyle::draws, 0);
        // Diagonals ending on the bottom row at x = w - n: n = 1..3, 5..8,
        // 10..13 are drawn; 4 and 9 are the gaps; n = 0 draws nothing.
        for (int n = 0; n <= 14; ++n) {
            bool drawn = n != 0 && n != 4 && n != 9 && n != 14;
            EXPECT_EQ(dib.At(40 - n, 19) == kLine, drawn) << "n " << n;
        }
        // The n = 13 line starts at (27, 19) and rises 12 pixels to (39, 7); the next point up,
        // (39, 6), stays white, like a line's excluded end.
        EXPECT_EQ(dib.At(39, 19 - 12), kLine);  // the n = 13 line rises to the right edge
        EXPECT_EQ(dib.At(39, 19 - 13), kWhite);  // its end point is not drawn
    }
    CCommandBarTheme::SetVisualStyleApi(nullptr);
}

// Each refresh opens a new handle and closes the one before: three refreshes give 3 opens and 2
// closes, and the destructor closes the third.
TEST_F(ThemeTest, MetricsRefreshClosesTheStyleItOpenedBefore)
{
    CCommandBarTheme::SetVisualStyleApi(&kFakeApi);
    FakeStyle::Reset();
    {
        CCommandBarTheme local;
        for (int i = 0; i < 3; ++i)
            local.RefreshMetrics();
        EXPECT_EQ(FakeStyle::opens, 3);
        EXPECT_EQ(FakeStyle::closes, 2);
    }
    EXPECT_EQ(FakeStyle::closes, 3);  // and the last one with the theme
    CCommandBarTheme::SetVisualStyleApi(nullptr);
}

TEST_F(ThemeTest, PlainFillsBandsOutlinesAndFramedText)
{
    CWnd* status = &frame->m_statusBar;
    CRect client;
    status->GetClientRect(&client);
    DibFixture dib(client.Width(), client.Height());
    // The fill covers the whole client in colour 72; the count compares against every pixel.
    theme->FillStatusBar(&dib.dc, status);
    EXPECT_EQ(dib.Count(client, RGB(97, 104, 121)), client.Width() * client.Height());
    theme->FillDockBar(&dib.dc, status);
    EXPECT_EQ(dib.At(0, 0), kSlate);

    DibFixture band(40, 40);
    // A band at x 1 with cx 10 covers x 1..10 and y 2..31, which is why x 11 on row 31 is still
    // white; the TRUE band is filled in kPanel.
    theme->FillBand(&band.dc, 1, 2, 10, 30, FALSE);
    theme->FillBand(&band.dc, 20, 2, 10, 30, TRUE);
    EXPECT_EQ(band.At(1, 2), kSlate);
    EXPECT_EQ(band.At(10, 31), kSlate);
    EXPECT_EQ(band.At(11, 31), kWhite);
    EXPECT_EQ(band.At(25, 10), kPanel);
    // Only the border of the 0,35 to 40,40 rectangle is drawn; (20, 37) inside stays white.
    theme->DrawOutline(&band.dc, 0, 35, 40, 40);
    EXPECT_EQ(band.At(0, 35), kLine);
    EXPECT_EQ(band.At(39, 39), kLine);
    EXPECT_EQ(band.At(20, 37), kWhite);

    // A pane beyond x 10 is framed one pixel higher; the text is white.
    DibFixture pane(120, 30, RGB(97, 104, 121));
    theme->DrawFramedText(&pane.dc, CRect(20, 5, 110, 25), 0, "NUM");
    EXPECT_EQ(pane.At(20, 4), kLine);
    EXPECT_EQ(pane.At(109, 23), kLine);
    EXPECT_EQ(pane.At(60, 24), RGB(97, 104, 121));
    EXPECT_GT(pane.Count(CRect(22, 6, 108, 23), kWhite), 10);
    DibFixture hidden(120, 30, RGB(97, 104, 121));
    theme->DrawFramedText(&hidden.dc, CRect(4, 5, 110, 25), kFramedTextHidden, "NUM");
    EXPECT_EQ(hidden.Count(CRect(0, 0, 120, 30), RGB(97, 104, 121)), 120 * 30);  // no frame, no text

    DibFixture strip(60, 12);
    // Not highlighted, the strip has a kSlate border and a colour 30 fill; highlighted, it has a
    // navy border and a colour 31 fill.
    theme->DrawPopupExpandStrip(&strip.dc, 0, 0, 50, 9, FALSE, TRUE);
    EXPECT_EQ(strip.At(1, 1), kSlate);
    EXPECT_EQ(strip.At(50, 9), kSlate);
    EXPECT_EQ(strip.At(10, 5), RGB(158, 190, 245));
    EXPECT_EQ(strip.At(0, 0), kWhite);
    theme->DrawPopupExpandStrip(&strip.dc, 0, 0, 50, 9, TRUE, TRUE);
    EXPECT_EQ(strip.At(2, 2), RGB(0, 0, 128));
    EXPECT_EQ(strip.At(10, 5), RGB(85, 152, 233));
}

TEST_F(ThemeTest, DockedToolbarBandLineCornersAndGripper)
{
    CRect client;
    tools->GetClientRect(&client);
    DibFixture dib(client.Width(), client.Height());
    Paint(tools, dib);
    const int w = client.Width(), h = client.Height();
    // Samples along the left edge, the band's corners, the bottom line and the gripper dots, whose
    // kSlate dots alternate with kPanel.
    EXPECT_EQ(dib.At(1, h / 2), kSlate);          // the 3-pixel strip keeps the parent's gradient
    EXPECT_EQ(dib.At(3, 1), kSlate);              // so do the band's corner pixels
    EXPECT_EQ(dib.At(4, 1), kPanel);              // the band starts one pixel down
    EXPECT_EQ(dib.At(w / 2, 0), kSlate);
    EXPECT_EQ(dib.At(10, h - 1), RGB(59, 59, 59));  // the bottom line from x 5
    EXPECT_EQ(dib.At(4, h - 1), kPanel);           // below the controls: colour 60
    EXPECT_EQ(dib.At(3, h - 1), kSlate);           // the band's corner
    EXPECT_EQ(dib.At(5, 5), kSlate);              // gripper dots
    EXPECT_EQ(dib.At(6, 6), kSlate);
    EXPECT_EQ(dib.At(7, 5), kPanel);
    EXPECT_EQ(dib.At(5, 8), kPanel);

    // Without visible controls the band runs to the bottom.
    for (int i = 0; i < tools->GetControlCount(); ++i)
        tools->GetControl(i)->SetVisible(false);
    tools->CalcLayout(0);
    DibFixture empty(client.Width(), client.Height());
    Paint(tools, empty);
    EXPECT_EQ(empty.At(8, h - 2), kPanel);
    EXPECT_EQ(empty.At(8, h - 1), RGB(59, 59, 59));
    for (int i = 0; i < tools->GetControlCount(); ++i)
        tools->GetControl(i)->SetVisible(true);
    bars->RecalcFrameLayout();
}

TEST_F(ThemeTest, ExpandButtonShowsHiddenControlsMarks)
{
    for (bool hidden : {false, true}) {
        // Narrow enough, the toolbar wraps its last buttons out.
        tools->CalcLayout(hidden ? 120 : 0);
        CRect r = tools->GetExpandRect();
        DibFixture dib(r.right + 2, r.bottom + 2);
        // The hidden flag passed in is the toolbar's own, so the pixel checks follow the layout
        // just made.
        theme->DrawExpandButton(&dib.dc, xtpExpandToolbar, nullptr, tools, TRUE, tools->HasHiddenControls());
        EXPECT_EQ(tools->HasHiddenControls(), hidden);
        int cx = (r.left + r.right) / 2;
        EXPECT_EQ(dib.At(cx, r.bottom - 10), kWhite) << "line";            // the sign's line
        EXPECT_EQ(dib.At(cx, r.bottom - 6), kWhite) << "triangle";         // the triangle
        EXPECT_EQ(dib.At(r.left + 3, r.top + 6) == kWhite, hidden) << "marks";
        EXPECT_EQ(dib.At(r.left + 7, r.top + 6) == kWhite, hidden) << "marks";
        EXPECT_EQ(dib.At(r.left, r.top + 6), kWhite) << "edge facing the controls";
        EXPECT_EQ(dib.At(r.right - 1, r.top), kWhite) << "outer corner";
        EXPECT_EQ(dib.At(r.left + 2, r.top + 2), kSlate) << "background";
    }
    bars->RecalcFrameLayout();
}

TEST_F(ThemeTest, PopupBodyBandAndSeparators)
{
    // Menu-bar title 0 is opened. Its separators start c + 14 pixels from the left, where c is the
    // icon band's width, so c + 13 is the first pixel to the left of the line.
    CXTPPopupBar* popup = ShownPopup(0);
    CRect client;
    popup->GetClientRect(&client);
    DibFixture dib(client.Width(), client.Height());
    Paint(popup, dib);
    const int c = theme->GetPopupIconWidth();
    EXPECT_EQ(dib.At(0, 10), kLine);                       // frame
    EXPECT_EQ(dib.At(1, 2), kSlate);                       // the icon band
    EXPECT_EQ(dib.At(c + 5, client.bottom - 3), kSlate);
    EXPECT_EQ(dib.At(client.right - 3, 3), kSlate);        // body in colour 41
    // "Сохранить" begins a group: the lines above it.
    CXTPControl* save = popup->GetControl(popup->FindControl(ID_FILE_SAVE));
    ASSERT_TRUE(save->GetBeginGroup());
    int top = save->GetRect().top;
    EXPECT_EQ(dib.At(c + 14, top - 2), kLine);
    EXPECT_EQ(dib.At(client.right - 2, top - 1), RGB(97, 104, 121));
    EXPECT_NE(dib.At(c + 13, top - 2), kLine);
    // Ends the popup that ShownPopup created.
    popup->InternalRelease();

    // Toolbar separators are invisible.
    CRect toolsClient;
    tools->GetClientRect(&toolsClient);
    DibFixture bar(toolsClient.Width(), toolsClient.Height());
    Paint(tools, bar);
    CXTPControl* copy = tools->GetControl(tools->FindControl(ID_EDIT_COPY));
    ASSERT_TRUE(copy->GetBeginGroup());
    // The 6 pixels left of the copy button, where a separator would go, hold no kLine.
    EXPECT_EQ(bar.Count(CRect(copy->GetRect().left - 6, 2, copy->GetRect().left, toolsClient.Height() - 2), kLine), 0);
}

TEST_F(ThemeTest, FloatingBarCaptionAndMenuBarGradient)
{
    // Floating, the caption is filled in colour 65 up to 4 pixels from the right edge, with its
    // title in light grey; the toolbar is docked back afterwards.
    bars->FloatBar(tools, CPoint(300, 300));
    CRect client;
    tools->GetClientRect(&client);
    DibFixture dib(client.Width(), client.Height());
    Paint(tools, dib);
    EXPECT_EQ(dib.At(4, 4), RGB(42, 102, 201));
    EXPECT_EQ(dib.At(client.Width() - 4, 4), RGB(42, 102, 201));
    EXPECT_NE(dib.At(client.Width() - 3, 4), RGB(42, 102, 201));
    EXPECT_GT(dib.Count(CRect(5, 3, 40, 18), RGB(224, 224, 224)), 5);  // the title
    bars->DockBar(tools, xtpBarTop, 1, 0);

    CXTPMenuBar* menu = bars->GetMenuBar();
    menu->GetClientRect(&client);
    DibFixture menuDib(client.Width(), client.Height());
    Paint(menu, menuDib);
    EXPECT_EQ(menuDib.At(client.Width() - 1, client.Height() / 2), kSlate);
    EXPECT_GT(menuDib.Count(CRect(0, 0, client.Width(), client.Height()), kWhite), 20);  // white titles
}

// Records the drawing operations the toolkit calls.
class RecordingTheme : public CCommandBarTheme {
public:
    // Every call is appended, so one redraw may list an operation many times; Saw only asks
    // whether it appears.
    std::vector<std::string> calls;
    void FillCommandBar(CDC* dc, CXTPCommandBar* bar) override { calls.push_back("FillCommandBar"); CCommandBarTheme::FillCommandBar(dc, bar); }
    void DrawControlState(CDC* dc, const CRect& r, const XTPControlState& s) override { calls.push_back("DrawControlState"); CCommandBarTheme::DrawControlState(dc, r, s); }
    // Measuring calls (draw FALSE) are not recorded, so Saw reports only real painting.
    CSize DrawGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw) override { if (draw) calls.push_back("DrawGripper"); return CCommandBarTheme::DrawGripper(dc, bar, draw); }
    CSize DrawSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* c, BOOL draw) override { if (draw) calls.push_back("DrawSeparator"); return CCommandBarTheme::DrawSeparator(dc, bar, c, draw); }
    CSize DrawExpandButton(CDC* dc, int kind, CXTPControl* c, CXTPCommandBar* bar, BOOL draw, BOOL hidden) override { if (draw) calls.push_back("DrawExpandButton"); return CCommandBarTheme::DrawExpandButton(dc, kind, c, bar, draw, hidden); }
    void FillDockBar(CDC* dc, CWnd* w) override { calls.push_back("FillDockBar"); CCommandBarTheme::FillDockBar(dc, w); }
    void DrawFramedText(CDC* dc, const CRect& r, UINT f, LPCSTR t) override { calls.push_back("DrawFramedText"); CCommandBarTheme::DrawFramedText(dc, r, f, t); }
    void DrawStatusBarGripper(CDC* dc, int l, int t, int r, int b) override { calls.push_back("DrawStatusBarGripper"); CCommandBarTheme::DrawStatusBarGripper(dc, l, t, r, b); }
    void FillStatusBar(CDC* dc, CWnd* w) override { calls.push_back("FillStatusBar"); CCommandBarTheme::FillStatusBar(dc, w); }
    void FillBand(CDC* dc, int x, int y, int cx, int cy, BOOL alt) override { calls.push_back("FillBand"); CCommandBarTheme::FillBand(dc, x, y, cx, cy, alt); }
    CSize DrawPopupExpandStrip(CDC* dc, int l, int t, int r, int b, BOOL hi, BOOL draw) override { if (draw) calls.push_back("DrawPopupExpandStrip"); return CCommandBarTheme::DrawPopupExpandStrip(dc, l, t, r, b, hi, draw); }
    bool Saw(const char* name) const { return std::find(calls.begin(), calls.end(), name) != calls.end(); }
};

TEST_F(ThemeTest, PaintingBarsCallsTheInstalledTheme)
{
    auto* recorder = new RecordingTheme;
    // From here on the toolkit owns the recorder, so the test never deletes it.
    CCommandBarPaintManager::SetCustomTheme(recorder);  // the toolkit owns it now
    EXPECT_EQ(XTPPaintManager(), recorder);
    // Selecting the first control makes the redraw call DrawControlState for it.
    tools->SetSelected(0, 1);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (const char* name : {"FillCommandBar", "DrawGripper", "DrawSeparator", "DrawControlState",
                             "DrawExpandButton", "FillDockBar", "FillStatusBar", "DrawFramedText",
                             "DrawStatusBarGripper"})
        EXPECT_TRUE(recorder->Saw(name)) << name;
    tools->SetSelected(-1);

    // With short menus allowed the popup draws an expand strip, which the test expects; the option
    // is set back afterwards.
    bars->GetOptions().alwaysFullMenus = false;
    CXTPPopupBar* popup = ShownPopup(0);
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(recorder->Saw("FillBand"));
    EXPECT_TRUE(recorder->Saw("DrawPopupExpandStrip"));
    popup->InternalRelease();
    bars->GetOptions().alwaysFullMenus = true;

    // A new theme is created and installed, and the static pointer now points to it, so later
    // tests use neither the recorder nor the theme it replaced.
    theme = new CCommandBarTheme;
    CCommandBarPaintManager::SetCustomTheme(theme);
}

TEST_F(ThemeTest, Showcase)
{
    // The frame with its "Файл" menu open, then the customize sheet.
    frame->SetWindowPos(nullptr, 20, 20, 700, 400, SWP_NOZORDER);
    frame->m_statusBar.SetPaneText(0, "Готово");
    PumpMessages();
    CRect area;
    frame->GetWindowRect(&area);
    area.right += 40;
    area.bottom += 20;
    bool shot = false;
    // The callback runs after 300 ms, while TrackTitle's modal loop is still running. It captures
    // the open menu and posts two Escapes to end the tracking, so TrackTitle returns and shot is
    // already true.
    Later([&] {
        frame->UpdateWindow();
        // Each top-level window is updated, the popup among them, so it is painted before the
        // capture.
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            UpdateWindow(w);
        ScreenShot(area).Save("command_bars_menu.bmp");
        shot = true;
        PostMessageW(frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    }, 300);
    bars->GetMenuBar()->TrackTitle(0, false);
    EXPECT_TRUE(shot);
    shot = false;
    // The callback waits until the customize sheet is shown; command 35001 opens the sheet, and
    // SendMessage returns only after the sheet is cancelled.
    LaterWhen([&] { return ShownCustomizeSheet(frame->m_hWnd) != nullptr; }, [&] {
        HWND sheet = GetLastActivePopup(frame->m_hWnd);
        // The commands page, with its categories.
        HWND tabs = GetDlgItem(sheet, IDC_CUSTOMIZE_TABS);
        // TCM_SETCURSEL does not notify the parent, so TCN_SELCHANGE is sent by hand to have the
        // sheet switch to the commands page.
        SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
        NMHDR change = {tabs, IDC_CUSTOMIZE_TABS, UINT(TCN_SELCHANGE)};
        SendMessageA(sheet, WM_NOTIFY, IDC_CUSTOMIZE_TABS, LPARAM(&change));
        RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CRect r;
        GetWindowRect(sheet, &r);
        ScreenShot(r).Save("command_bars_customize.bmp");
        shot = true;
        // Cancelling closes the sheet, which lets the SendMessage above return.
        PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, 35001);
    EXPECT_TRUE(shot);
}

}  // namespace
