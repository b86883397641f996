// Names holding "&" as the browser's windows show them: a photo's caption
// in the thumbnail grid and under its large preview, a favourite's tab, a
// folder's row in the folder list and a preset's row in the preset grid
// each show the name as it is, not with the "&" taken for a mnemonic
// prefix. The ink on the display is compared with the name drawn apart in
// the same font. (The batch dialog's test does the same for its file list
// and labels.)
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "browser/BrowserDrawing.h"
#include "browser/BrowserGeometry.h"
#include "browser/FolderList.h"
#include "browser/PresetGrid.h"
#include "browser/ThumbBrowser.h"
#include "gtest_wine.h"
#include "posted_scrolls.h"
#include "recording_app.h"
#include "screen_shot.h"
#include "test_paths.h"
#include "text_ink.h"

namespace {

using vt_test::ScratchDir;

const char kFolder[] = "Фото & отпуск 2024";
const char kPhoto[] = "дом & сад.jpg";

// Runs the windows until the band that band() gives (client coordinates of
// window, taken again each time, as the window may still be laying out)
// shows ink as wide as want, give or take a pixel, or patience runs out;
// the width last seen, and in last the band it was seen in.
int InkShown(HWND parent, HWND window, const std::function<RECT()>& band, int want, RECT& last)
{
    const DWORD start = GetTickCount();
    int seen = 0;
    do {
        Pump(parent, 10);
        last = band();
        RECT screen = last;
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&screen), 2);
        seen = InkWidthIn(ScreenShot(screen), screen);
    } while (std::abs(seen - want) > 1 && GetTickCount() - start < vt_test::kPatience);
    return seen;
}

// The panel under the browser's large preview: the band between the
// picture and the panel's bottom edge, found by its fill colour along the
// middle column, in the browser's client coordinates.
RECT PreviewCaptionBand(HWND browser)
{
    const COLORREF panel = RGB(80, 85, 100);
    RECT client;
    GetClientRect(browser, &client);
    MapWindowPoints(browser, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const ScreenShot shot(client);
    const int middle = (client.left + client.right) / 2;
    int y = client.bottom - 18;
    while (y > client.top && shot.At(middle, y) != panel)
        --y;
    if (y - 15 < client.top)
        return RECT{0, 0, 1, 1};  // not painted yet
    int left = middle, right = middle;
    while (left > client.left && shot.At(left - 1, y) == panel)
        --left;
    while (right < client.right - 1 && shot.At(right + 1, y) == panel)
        ++right;
    RECT band = {left, y - 15, right + 1, y + 1};
    MapWindowPoints(nullptr, browser, reinterpret_cast<POINT*>(&band), 2);
    return band;
}

class UserTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheApp().Reset();
        m_folder = m_dir.Path(kFolder);
        ASSERT_TRUE(CreateDirectoryA(m_folder.c_str(), nullptr));
        ASSERT_TRUE(CopyFileA(vt_test::MatePhoto("nature/FreshFlower.jpg").c_str(), (m_folder + "\\" + kPhoto).c_str(),
                              FALSE));
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 1000, 700, nullptr, nullptr,
                                   instance, nullptr);
        CWnd* parent = CWnd::FromHandle(m_parent);
        auto placeholder = [&](int x, int y, int w, int h) {
            return CWnd::FromHandle(CreateWindowExA(0, "STATIC", "", WS_CHILD, x, y, w, h, m_parent, nullptr,
                                                    instance, nullptr));
        };
        ASSERT_TRUE(m_browser.CreateOver(parent, placeholder(0, 0, 700, 500), 0));
        ASSERT_TRUE(m_folders.CreateOver(parent, placeholder(710, 0, 280, 500), 0));
        m_folders.m_browser = &m_browser;
        m_browser.m_folderList = &m_folders;
        m_browser.LoadIcons();
        m_folders.LoadStars();
        m_folders.SetPath(m_folder.c_str());
        m_browser.SetFolder(m_folder.c_str(), FALSE);

        m_presets.SetListMode(TRUE);
        m_presets.SetColumns(1);
        m_presets.SetFrame(TRUE);
        ASSERT_TRUE(m_presets.CreateOver(parent, placeholder(0, 510, 300, 180)));
        CRasterImage preview;
        preview.Create(74, 50, 24);
        preview.Fill(RGB(200, 120, 40));
        m_presets.AddItem(preview, "Дом & сад", "C:\\presets\\Дом & сад.prs");
        m_presets.SelectIndex(0);

        Pump(m_parent, 50);
    }
    void TearDown() override
    {
        m_browser.DestroyWindow();
        m_folders.DestroyWindow();
        m_presets.DestroyWindow();
        DestroyWindow(m_parent);
    }

    ScratchDir m_dir;
    ScratchDir m_favourites;
    std::string m_folder;
    CThumbBrowser m_browser{m_favourites.Path().c_str()};
    CFolderList m_folders;
    CPresetGrid m_presets;
    HWND m_parent = nullptr;
};

TEST_F(UserTextTest, NamesShowTheirAmpersandWherever)
{
    CFont menu10, menu11;
    CreateMenuFont(menu10, -10);
    CreateMenuFont(menu11, -11);
    ASSERT_EQ(m_browser.GetItemCount(), 2);  // ".." and the photo

    const BrowserGrid grid = MakeGrid(700, ColumnsForWidth(700), 0.75f);
    // The folder's row in the folder list.
    int folderRow = -1;
    for (int i = 0; i < m_folders.GetRowCount(); ++i)
        if (m_folders.GetRow(i).str().find(std::string("\\") + kFolder + "\\") != std::string::npos)
            folderRow = i;
    ASSERT_GE(folderRow, 0);
    const int folderDepth = CFolderList::GetDepth(m_folders.GetRow(folderRow));

    const struct {
        const char* place;
        std::function<void()> show;  // what brings the text up, when anything
        HWND window;
        std::function<RECT()> band;  // where the text alone is drawn, client coordinates
        HFONT font;
        std::string text;
    } places[] = {
        {"thumbnail caption", nullptr, m_browser.m_hWnd,
         [&] {
             return RECT{grid.cellWidth + 2, grid.rowHeight - 12, 2 * grid.cellWidth - 1, grid.rowHeight};
         },
         menu10, kPhoto},
        {"favourites tab", [&] { m_browser.AddFavourite(m_dir.Path("A & B").c_str(), POINT{200, 200}); },
         m_browser.m_hWnd, [] { return RECT{6, 500 - 15, 59, 500 - 1}; }, menu10, "A & B"},
        {"folder list row", nullptr, m_folders.m_hWnd,
         [&] {
             const int top = m_folders.GetScrollOffset() + 16 * folderRow;
             return RECT{10 * folderDepth + 24, top + 1, 280 - 32, top + 15};
         },
         menu11, kFolder},
        {"preset grid row", nullptr, m_presets.m_hWnd, [] { return RECT{88, 4, 300 - 11, 60}; }, menu10,
         "Дом & сад"},
        {"preview caption", [&] { m_browser.ShowPreview(1); }, m_browser.m_hWnd,
         [&] { return PreviewCaptionBand(m_browser.m_hWnd); },
         menu10, m_folder + "\\" + kPhoto + " (1600x1203)"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.place);
        if (p.show)
            p.show();
        const int asGiven = InkWidthOfText(p.font, p.text, false);
        // The case tells the two apart: the "&" taken as a prefix leaves
        // a narrower ink.
        ASSERT_GT(asGiven - InkWidthOfText(p.font, p.text, true), 2);
        RECT band;
        const int seen = InkShown(m_parent, p.window, p.band, asGiven, band);
        ASSERT_LT(asGiven, band.right - band.left - 2) << "the text must fit its band";
        EXPECT_NEAR(seen, asGiven, 1);
    }
}

// The preset grid laid out in tiles (columns of cells with the name under
// the picture) shows the name as it is too.
TEST_F(UserTextTest, PresetTileCaptionShowsItsAmpersand)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    CWnd* placeholder = CWnd::FromHandle(
        CreateWindowExA(0, "STATIC", "", WS_CHILD, 310, 510, 300, 180, m_parent, nullptr, instance, nullptr));
    CPresetGrid tiles;
    tiles.SetColumns(2);
    ASSERT_TRUE(tiles.CreateOver(CWnd::FromHandle(m_parent), placeholder));
    // No picture: the caption's rows hold the name alone.
    tiles.AddItem(CRasterImage(), "Дом & сад", "C:\\presets\\Дом & сад.prs");
    tiles.SelectIndex(0);

    CFont menu10;
    CreateMenuFont(menu10, -10);
    const std::string name = "Дом & сад";
    const int asGiven = InkWidthOfText(menu10, name, false);
    ASSERT_GT(asGiven - InkWidthOfText(menu10, name, true), 2);
    // The caption's 13 rows at the bottom of the first cell, inside its frame.
    const auto caption = [&] {
        const CPresetGrid::Layout layout = tiles.GetLayout();
        const int left = layout.content.left, bottom = layout.content.top + layout.rowHeight + 1;
        return RECT{left + 2, bottom - 13, left + layout.cellWidth - 1, bottom - 1};
    };
    RECT band;
    const int seen = InkShown(m_parent, tiles.m_hWnd, caption, asGiven, band);
    ASSERT_LT(asGiven, band.right - band.left - 2) << "the text must fit its band";
    EXPECT_NEAR(seen, asGiven, 1);
    tiles.DestroyWindow();
}

}  // namespace
