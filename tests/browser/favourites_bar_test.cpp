// The favourites tabs of a thumbnail browser on the display, with real
// folder names: a short one, one in Cyrillic with "&", and one too long for
// any tab. Each tab is as wide as its name needs, within its limits; the
// name shows whole, as wide as the system draws it, or cut with an
// ellipsis, and ends before the star; a click anywhere on a tab goes to its
// folder.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser/BrowserDrawing.h"
#include "browser/FavouritesBar.h"
#include "browser/ThumbBrowser.h"
#include "gtest_wine.h"
#include "posted_scrolls.h"
#include "recording_app.h"
#include "screen_shot.h"
#include "test_paths.h"
#include "text_ink.h"
#include "user_input.h"

namespace {

using vt_test::ScratchDir;

const COLORREF kStarGold = RGB(0xf2, 0xc2, 0x30);   // the middle of the star image
const COLORREF kHoverFrame = RGB(80, 131, 190);      // around the tab under the pointer

class FavouritesBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheApp().Reset();
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 700, 400, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 700, 400, m_parent, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_browser.CreateOver(CWnd::FromHandle(m_parent), CWnd::FromHandle(placeholder), 0));
        m_browser.LoadIcons();
    }
    void TearDown() override
    {
        m_browser.DestroyWindow();
        DestroyWindow(m_parent);
    }

    // The tabs on the display (screen coordinates), once count of them sit
    // side by side on the bar: every one that flew in has landed.
    std::vector<RECT> TabsShown(size_t count)
    {
        RECT client;
        GetClientRect(m_browser.m_hWnd, &client);
        MapWindowPoints(m_browser.m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
        std::vector<RECT> tabs;
        const DWORD start = GetTickCount();
        do {
            Pump(m_parent, 10);
            const ScreenShot shot(client);
            // Runs of the tabs' top row, apart from the bar (read at its
            // right end) and its frame.
            const int top = client.bottom - 16;
            const COLORREF bar = shot.At(client.right - 3, top);
            tabs.clear();
            for (int x = client.left + 1; x < client.right - 1; ++x) {
                if (shot.At(x, top) == bar)
                    continue;
                const int left = x;
                while (x < client.right - 1 && shot.At(x, top) != bar)
                    ++x;
                tabs.push_back(RECT{left, top, x, client.bottom});
            }
            bool landed = tabs.size() == count;
            for (size_t i = 1; landed && i < tabs.size(); ++i)
                landed = tabs[i].left == tabs[i - 1].right + 2;
            if (landed)
                return tabs;
        } while (GetTickCount() - start < vt_test::kPatience);
        return tabs;
    }

    ScratchDir m_folders;
    ScratchDir m_favourites;
    CThumbBrowser m_browser{m_favourites.Path().c_str()};
    HWND m_parent = nullptr;
};

TEST_F(FavouritesBarTest, TabsFitTheirNamesBesideTheirStars)
{
    const std::string cyrillic = "Фото & отпуск 2024";
    const std::string long_ = "Очень длинное название папки с фотографиями из отпуска";
    for (const std::string& name : {cyrillic, long_})
        ASSERT_TRUE(CreateDirectoryA(m_folders.Path(name).c_str(), nullptr));
    const struct {
        std::string path;
        std::string name;
        bool whole;   // the name fits a tab of the widest kind
    } folders[] = {
        {"C:\\", "C:", true},
        {m_folders.Path(cyrillic) + "\\", cyrillic, true},
        {m_folders.Path(long_) + "\\", long_, false},
    };
    for (const auto& f : folders)
        m_browser.AddFavourite(f.path.c_str(), POINT{0, 0});
    const std::vector<RECT> tabs = TabsShown(3);
    ASSERT_EQ(tabs.size(), 3u);

    CFont font;
    CreateMenuFont(font, -10);
    RECT bar = {tabs[0].left, tabs[0].top, tabs[2].right, tabs[0].bottom};
    const ScreenShot shot(bar);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(folders[i].name);
        const RECT& tab = tabs[i];
        const int width = tab.right - tab.left;
        const int starLeft = tab.right - 19;
        if (i == 0)
            EXPECT_EQ(width, CFavouritesBar::kMinTabWidth) << "a short name keeps the narrowest tab";
        else if (folders[i].whole)
            EXPECT_GT(width, CFavouritesBar::kMinTabWidth) << "the tab grows with its name";
        else
            EXPECT_EQ(width, CFavouritesBar::kMaxTabWidth) << "up to the widest tab";
        // The name's ink, from 5 pixels into the tab up to the star, on
        // the tab's fill (read left of the name on each row).
        const RECT text = {tab.left + 5, tab.top + 1, starLeft, tab.bottom - 1};
        const RECT ink = InkBounds(shot, text, tab.left + 2);
        ASSERT_FALSE(IsRectEmpty(&ink)) << "the name is drawn";
        const int first = ink.left, last = ink.right - 1;
        EXPECT_LE(first - text.left, 1) << "from the tab's left";
        const int extent = InkWidthOfText(font, folders[i].name, false);
        if (folders[i].whole) {
            EXPECT_LE(extent, text.right - 2 - text.left) << "the name fits before the star";
            EXPECT_NEAR(last + 1 - first, extent, 1) << "the whole name, as the system draws it";
            continue;
        }
        EXPECT_GT(extent, text.right - text.left);
        EXPECT_GE(last + 1 - text.left, text.right - 2 - text.left - 8) << "the cut name fills its room";
        EXPECT_TRUE(InkEndsWithDots(shot, ink, tab.left + 2)) << "ends with an ellipsis";
    }
    for (const RECT& tab : tabs)
        EXPECT_EQ(shot.At(tab.right - 19 + 8, tab.top + 8), kStarGold) << "the star, whole";

    // A click on the right of the long tab goes to its folder.
    vt_test::ClickAt(POINT{tabs[2].right - 30, tabs[2].bottom - 5});
    std::vector<Posted> posted;
    std::vector<UINT> keys;
    EXPECT_TRUE(PumpUntil(m_parent, [&] { return m_browser.m_currentFolder.str() == folders[2].path; }, posted, keys))
        << m_browser.m_currentFolder.str();
}

// Every pixel a tab paints takes its clicks, its corners and its top row
// included, and no other tab's: a left click on the left of a tab goes to
// its folder, one on the right end of its star's box removes that tab.
TEST_F(FavouritesBarTest, EveryPixelOfATabTakesItsClicks)
{
    std::vector<std::string> paths;
    for (const char* name : {"Один", "Два", "Три"}) {
        ASSERT_TRUE(CreateDirectoryA(m_folders.Path(name).c_str(), nullptr));
        paths.push_back(m_folders.Path(name) + "\\");
        m_browser.AddFavourite(paths.back().c_str(), POINT{0, 0});
    }
    std::vector<Posted> posted;
    std::vector<UINT> keys;
    std::vector<RECT> tabs = TabsShown(3);
    ASSERT_EQ(tabs.size(), 3u);
    for (size_t i = 0; i < tabs.size(); ++i)
        for (const POINT corner : {POINT{tabs[i].left, tabs[i].top}, POINT{tabs[i].left, tabs[i].bottom - 1}}) {
            SCOPED_TRACE(testing::Message() << "tab " << i << " at " << corner.x << ", " << corner.y);
            m_browser.SetFolder(m_folders.Path().c_str(), FALSE);
            vt_test::ClickAt(corner);
            EXPECT_TRUE(PumpUntil(m_parent, [&] { return m_browser.m_currentFolder.str() == paths[i]; }, posted, keys))
                << m_browser.m_currentFolder.str();
        }

    // The right corners, one per removal: the middle tab, then the last,
    // then the only one.
    const struct {
        size_t tab;
        bool top;
        std::vector<std::string> left;
    } removals[] = {
        {1, true, {paths[0], paths[2]}},
        {1, false, {paths[0]}},
        {0, true, {}},
    };
    for (const auto& r : removals) {
        const RECT& tab = tabs[r.tab];
        const POINT corner = {tab.right - 1, r.top ? tab.top : tab.bottom - 1};
        SCOPED_TRACE(testing::Message() << "tab " << r.tab << " at " << corner.x << ", " << corner.y);
        // The star's box takes a press once the tab shows it is hovered.
        vt_test::MoveTo(corner);
        const POINT edge = {tab.right - 1, tab.top + 8};
        EXPECT_TRUE(PumpUntil(m_parent, [&] {
            return ScreenShot(RECT{edge.x, edge.y, edge.x + 1, edge.y + 1}).At(edge.x, edge.y) == kHoverFrame;
        }, posted, keys)) << "the tab is hovered";
        vt_test::ClickAt(corner);
        const auto left = [&] {
            std::vector<std::string> list;
            for (int i = 0; i < m_browser.GetFavourites().GetSize(); ++i)
                list.push_back(m_browser.GetFavourites()[i].str());
            return list;
        };
        EXPECT_TRUE(PumpUntil(m_parent, [&] { return left().size() < tabs.size(); }, posted, keys));
        EXPECT_EQ(left(), r.left);
        if (!r.left.empty()) {
            tabs = TabsShown(r.left.size());
            ASSERT_EQ(tabs.size(), r.left.size());
        }
    }
}

// A name as wide as a tab's room shows whole; a longer one keeps every
// character that fits before its ellipsis, to the room's last pixel.
TEST_F(FavouritesBarTest, NamesUseTheirRoomToTheLastPixel)
{
    vt_test::MoveTo(POINT{0, 0});  // no tab is hovered
    // The room of the widest tab: from 5 pixels into it to 2 before its star.
    const int room = CFavouritesBar::kMaxTabWidth - 5 - 2 - 19;
    CFont font;
    CreateMenuFont(font, -10);
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* previous = measure.SelectObject(&font);
    const UINT format = measure.GetDrawnGlyphFormat();
    std::vector<INT> advances;
    const auto width = [&](const std::string& text) {
        return measure.GetDrawnAdvances(text.c_str(), int(text.size()), format, advances);
    };
    // Some text exactly `pixels` wide, of letters of both scripts.
    const auto exactly = [&](int pixels) {
        std::vector<std::string> made(size_t(pixels) + 1);
        std::vector<bool> reached(size_t(pixels) + 1, false);
        reached[0] = true;
        for (int w = 1; w <= pixels; ++w)
            for (const char* letter : {"a", "e", "n", "o", "д", "ш", "ж", "и"}) {
                const int step = width(letter);
                if (step > 0 && step <= w && reached[size_t(w - step)] && !reached[size_t(w)]) {
                    reached[size_t(w)] = true;
                    made[size_t(w)] = made[size_t(w - step)] + letter;
                }
            }
        EXPECT_TRUE(reached[size_t(pixels)]) << pixels;
        return made[size_t(pixels)];
    };
    // Both end with a tall, wide letter, which a cut one short would lose.
    const std::string whole = exactly(room - width("M")) + "M";
    const std::string kept = exactly(room - width("\xE2\x80\xA6") - width("M")) + "M";
    const std::string cut = kept + "MMM";
    ASSERT_EQ(width(whole), room);
    ASSERT_EQ(width(kept + "\xE2\x80\xA6"), room);
    measure.SelectObject(previous);

    const struct {
        const std::string& name;
        std::string shown;
        bool dots;
    } cases[] = {
        {whole, whole, false},
        {cut, kept + "\xE2\x80\xA6", true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CreateDirectoryA(m_folders.Path(c.name).c_str(), nullptr));
        m_browser.AddFavourite((m_folders.Path(c.name) + "\\").c_str(), POINT{0, 0});
    }
    const std::vector<RECT> tabs = TabsShown(2);
    ASSERT_EQ(tabs.size(), 2u);
    const ScreenShot shot(RECT{tabs[0].left, tabs[0].top, tabs[1].right, tabs[0].bottom});
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].name);
        const RECT& tab = tabs[i];
        EXPECT_EQ(tab.right - tab.left, CFavouritesBar::kMaxTabWidth);
        const RECT text = {tab.left + 5, tab.top + 1, tab.right - 19, tab.bottom - 1};
        const RECT ink = InkBounds(shot, text, tab.left + 2);
        EXPECT_NEAR(ink.right - ink.left, InkWidthOfText(font, cases[i].shown, false), 1);
        EXPECT_EQ(InkEndsWithDots(shot, ink, tab.left + 2), cases[i].dots);
    }
}

}  // namespace
