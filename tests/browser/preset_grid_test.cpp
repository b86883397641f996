// The preset grid as the preset pane configures it (a list of 60-pixel rows
// in one column with a frame) over twelve items: hit testing, clicks and
// drags and what they post, the overscroll spring, type-to-search by real
// key presses and typed characters of any script with the selection found
// again, the forwarded wheel and the scroll bar; and names too long for
// their cells, in the list and laid out in tiles.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser/PresetGrid.h"
#include "gtest_wine.h"
#include "posted_scrolls.h"
#include "recording_app.h"
#include "screen_shot.h"
#include "text_ink.h"
#include "user_input.h"

namespace {

const char* const kNames[] = {"Alpha", "Beta", "Gamma",  "Delta",  "Epsilon",  "Zeta",
                              "Eta",   "Theta", "Iota",  "Kappa",  "Portrait", "Pop"};
const int kRow = 60;
const int kTop = 2;  // the content's top without a search text

class PresetGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 300, 400, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        m_placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 320, m_parent, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
        m_grid.SetListMode(TRUE);
        m_grid.SetRowHeight(kRow);
        m_grid.SetColumns(1);
        m_grid.SetFrame(TRUE);
        ASSERT_TRUE(m_grid.CreateOver(CWnd::FromHandle(m_parent), CWnd::FromHandle(m_placeholder)));
        CRasterImage preview;
        preview.Create(74, 50, 24);
        preview.Fill(RGB(200, 120, 40));
        for (const char* name : kNames)
            m_grid.AddItem(preview, name, CString("C:\\presets\\") + name + ".prs");
        m_grid.SelectIndex(0);
        Pump(m_parent, 20);
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        DestroyWindow(m_parent);
    }
    // The middle of a row at the current scroll offset.
    CPoint RowPoint(int row) const
    {
        return CPoint(60, kTop + m_grid.GetScrollOffset() + row * kRow + kRow / 2);
    }
    void Send(UINT message, CPoint p, WPARAM keys = 0)
    {
        SendMessageA(m_grid.m_hWnd, message, keys, MAKELPARAM(p.x, p.y));
    }
    void Click(CPoint p)
    {
        Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
        Send(WM_LBUTTONUP, p);
    }
    // Runs the loop until the search text reads text (failing after a
    // generous wait); the key presses and characters that reached a window
    // procedure on the way are returned.
    std::vector<UINT> SearchReads(const std::string& text)
    {
        std::vector<Posted> posted;
        std::vector<UINT> keys;
        EXPECT_TRUE(PumpUntil(m_parent, [&] { return m_grid.GetSearchText().str() == text; }, posted, keys))
            << "search text \"" << m_grid.GetSearchText().str() << "\", wanted \"" << text << "\"";
        return keys;
    }
    void PointerOverGrid()
    {
        RECT r;
        GetWindowRect(m_grid.m_hWnd, &r);
        SetCursorPos(r.left + 100, r.top + 100);
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        for (int p = 0; m_grid.ItemAt(p) >= 0; ++p)
            names.push_back(m_grid.GetItemName(m_grid.ItemAt(p)).str());
        return names;
    }

    HWND m_parent = nullptr;
    HWND m_placeholder = nullptr;
    CPresetGrid m_grid;
};

TEST_F(PresetGridTest, LayoutAndHitTestFollowTheRowsAndTheOffset)
{
    EXPECT_FALSE(IsWindowVisible(m_placeholder));
    EXPECT_EQ(GetDlgCtrlID(m_grid.m_hWnd), 123456);
    const CPresetGrid::Layout layout = m_grid.GetLayout();
    EXPECT_EQ(layout.content, CRect(2, 2, 200, 311));
    EXPECT_EQ(layout.cellWidth, 190);
    EXPECT_EQ(layout.rowHeight, kRow);
    EXPECT_EQ(layout.limit, 311 - (12 * kRow + 2));

    const struct {
        int offset, x, y, position;
    } cases[] = {
        {0, 50, 1, 0},       // above the content: the selection (0)
        {0, 50, 2, 0},       {0, 50, 61, 0},  {0, 50, 62, 1},
        {0, 199, 130, 2},    // right of the cells: the last column
        {-60, 50, 2, 1},     {-60, 50, 61, 1},
        {-411, 50, 300, 11},
        {40, 50, 30, 0},     // overscrolled past the top: above the first row
    };
    for (const auto& c : cases) {
        m_grid.SetScrollOffset(c.offset);
        EXPECT_EQ(m_grid.HitTest(CPoint(c.x, c.y)), c.position) << c.offset << " " << c.x << "," << c.y;
    }
}

TEST_F(PresetGridTest, AClickPostsEightWithTheItemAndADragPostsNothing)
{
    Click(RowPoint(2));
    EXPECT_EQ(m_grid.GetSelectedIndex(), 2);
    EXPECT_EQ(Pump(m_parent, 30), (std::vector<Posted>{{8, 2}}));
    // A double-click on the selection posts it again.
    Send(WM_LBUTTONDBLCLK, RowPoint(2));
    EXPECT_EQ(Pump(m_parent, 30), (std::vector<Posted>{{8, 2}}));

    // Within 4 pixels nothing moves; the first move beyond jumps by its
    // whole distance from the press, later ones by their own.
    const CPoint p = RowPoint(1);
    Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
    Send(WM_MOUSEMOVE, CPoint(p.x, p.y + 4), MK_LBUTTON);
    EXPECT_EQ(m_grid.GetScrollOffset(), 0);
    Send(WM_MOUSEMOVE, CPoint(p.x, p.y - 30), MK_LBUTTON);
    EXPECT_EQ(m_grid.GetScrollOffset(), -30);
    Send(WM_MOUSEMOVE, CPoint(p.x, p.y - 50), MK_LBUTTON);
    EXPECT_EQ(m_grid.GetScrollOffset(), -50);
    Send(WM_LBUTTONUP, CPoint(p.x, p.y - 50));
    // Nothing chosen: the selection from before the press is back.
    EXPECT_EQ(m_grid.GetSelectedIndex(), 2);
    EXPECT_TRUE(Pump(m_parent, 30).empty());
}

TEST_F(PresetGridTest, AClickBelowTheLastItemChoosesThePreviousSelectionAgain)
{
    // Two items leave room below them.
    m_grid.RemoveAll();
    CRasterImage none;
    m_grid.AddItem(none, "One", "C:\\p\\one.prs");
    m_grid.AddItem(none, "Two", "C:\\p\\two.prs");
    m_grid.SelectIndex(1);
    Click(CPoint(60, 250));
    EXPECT_EQ(m_grid.GetSelectedIndex(), 1);
    EXPECT_EQ(Pump(m_parent, 30), (std::vector<Posted>{{8, 1}}));
}

TEST_F(PresetGridTest, OverscrollSpringsBackStepByStep)
{
    const int limit = m_grid.GetLayout().limit;
    auto steps = [&](int from, int count) {
        m_grid.SetScrollOffset(from);
        std::vector<int> offsets;
        for (int i = 0; i < count; ++i) {
            SendMessageA(m_grid.m_hWnd, WM_TIMER, CPresetGrid::kSpringTimer, 0);
            offsets.push_back(m_grid.GetScrollOffset());
        }
        return offsets;
    };
    // Past the top the offset keeps 5/7 and snaps to 0 below 5.
    EXPECT_EQ(steps(40, 7), (std::vector<int>{28, 20, 14, 10, 7, 5, 0}));
    // Past the end a fifth of the gap closes, snapping within 4 pixels.
    EXPECT_EQ(steps(limit - 100, 2), (std::vector<int>{limit - 80, limit - 64}));
    EXPECT_EQ(steps(limit - 4, 1), (std::vector<int>{limit}));
    // A paint that finds the list overscrolled starts the spring itself.
    m_grid.SetScrollOffset(90);
    m_grid.Invalidate(FALSE);
    Pump(m_parent, 600);
    EXPECT_EQ(m_grid.GetScrollOffset(), 0);
}

TEST_F(PresetGridTest, TypedLettersFilterByNameAndTheSelectionIsFoundAgain)
{
    const std::vector<UINT> none;
    m_grid.SelectIndex(10);  // Portrait
    vt_test::FocusForTyping(m_grid.m_hWnd);
    PointerOverGrid();
    vt_test::PressKey('P');
    EXPECT_EQ(SearchReads("p"), none);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Alpha", "Epsilon", "Kappa", "Portrait", "Pop"}));
    EXPECT_EQ(m_grid.GetSelectedIndex(), 3);
    vt_test::PressKey('O');
    EXPECT_EQ(SearchReads("po"), none);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Portrait", "Pop"}));
    EXPECT_EQ(m_grid.GetLayout().content.top, 19);  // the search bar takes the top
    // A click carries the item's index, not its place in the filtered list.
    Click(CPoint(60, 19 + kRow + kRow / 2));
    EXPECT_EQ(Pump(m_parent, 30), (std::vector<Posted>{{8, 11}}));
    // After a click the next key starts a new search; every key is taken.
    vt_test::PressKey('T');
    EXPECT_EQ(SearchReads("t"), none);
    vt_test::PressKey(VK_F5);
    vt_test::PressKey(VK_SPACE);
    vt_test::PressKey('3', {VK_SHIFT});
    vt_test::PressKey('1');
    EXPECT_EQ(SearchReads("t1"), none);
    vt_test::PressKey(VK_BACK);
    vt_test::PressKey(VK_BACK);
    EXPECT_EQ(SearchReads(""), none);
    // Ten characters at most.
    for (WORD k : {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'})
        vt_test::PressKey(k);
    EXPECT_EQ(SearchReads("abcdefghij"), none);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(m_grid.GetSelectedIndex(), -1);
    EXPECT_EQ(m_grid.GetScrollOffset(), 0);
    // Esc brings every item back with Pop, the last one clicked, selected.
    vt_test::PressKey(VK_ESCAPE);
    EXPECT_EQ(SearchReads(""), none);
    EXPECT_EQ(Shown().size(), 12u);
    EXPECT_EQ(m_grid.GetSelectedIndex(), 11);
    // With the pointer elsewhere, or with Ctrl down, the keys pass by.
    RECT r;
    GetWindowRect(m_grid.m_hWnd, &r);
    SetCursorPos(r.right + 30, r.bottom + 30);
    vt_test::PressKey('X');
    std::vector<Posted> posted;
    std::vector<UINT> keys;
    EXPECT_TRUE(PumpUntil(m_parent, [&] { return keys.size() >= 2; }, posted, keys));
    EXPECT_EQ(keys, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    PointerOverGrid();
    vt_test::PressKey('Q', {VK_CONTROL});
    vt_test::PressKey('Z');
    EXPECT_EQ(SearchReads("z"), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR}));
}

TEST_F(PresetGridTest, TypedCharactersOfAnyScriptFindNamesWhateverTheirCase)
{
    for (const char* name : {"Зима в горах", "ЗИМНИЙ лес", "Лето 2024", "Ёлка"})
        m_grid.AddItem(CRasterImage(), name, CString("C:\\presets\\") + name + ".prs");
    vt_test::FocusForTyping(m_grid.m_hWnd);
    PointerOverGrid();
    // Characters as a Russian layout or an input method delivers them.
    const struct {
        const char* typed;
        const char* search;
        std::vector<std::string> shown;
    } cases[] = {
        {"зим", "зим", {"Зима в горах", "ЗИМНИЙ лес"}},
        {"ЗИМА", "зима", {"Зима в горах"}},
        {"Горах", "горах", {"Зима в горах"}},
        {"ё", "ё", {"Ёлка"}},
        {"о 20", "о20", {}},
        {"2024", "2024", {"Лето 2024"}},
        {"Pop", "pop", {"Pop"}},
    };
    for (const auto& c : cases) {
        vt_test::PressKey(VK_ESCAPE);
        EXPECT_EQ(SearchReads(""), std::vector<UINT>()) << c.typed;
        vt_test::TypeText(c.typed);
        EXPECT_EQ(SearchReads(c.search), std::vector<UINT>()) << c.typed;
        EXPECT_EQ(Shown(), c.shown) << c.typed;
    }
    // Backspace takes one whole character; the limit counts characters.
    vt_test::PressKey(VK_BACK);
    EXPECT_EQ(SearchReads("po"), std::vector<UINT>());
    vt_test::PressKey(VK_ESCAPE);
    vt_test::TypeText("зимнийлесок");
    EXPECT_EQ(SearchReads("зимнийлесо"), std::vector<UINT>());
    vt_test::PressKey(VK_BACK);
    EXPECT_EQ(SearchReads("зимнийлес"), std::vector<UINT>());
}

TEST_F(PresetGridTest, ForwardedWheelScrollsOneRowPerMessageWithinTheLimits)
{
    RECT r;
    GetWindowRect(m_grid.m_hWnd, &r);
    const int x = r.left + 50, y = r.top + 50;
    EXPECT_TRUE(m_grid.HandleMouseWheel(0, -120, x, y));
    EXPECT_EQ(m_grid.GetScrollOffset(), -kRow);
    EXPECT_TRUE(m_grid.HandleMouseWheel(0, -600, x, y));  // one step whatever the delta
    EXPECT_EQ(m_grid.GetScrollOffset(), -2 * kRow);
    EXPECT_TRUE(m_grid.HandleMouseWheel(0, 0, x, y));
    EXPECT_EQ(m_grid.GetScrollOffset(), -2 * kRow);
    for (int i = 0; i < 12; ++i)
        m_grid.HandleMouseWheel(0, -120, x, y);
    EXPECT_EQ(m_grid.GetScrollOffset(), m_grid.GetLayout().limit);
    for (int i = 0; i < 12; ++i)
        m_grid.HandleMouseWheel(0, 120, x, y);
    EXPECT_EQ(m_grid.GetScrollOffset(), 0);
    // Outside the grid, or hidden, the wheel is not the grid's.
    EXPECT_FALSE(m_grid.HandleMouseWheel(0, -120, r.right + 5, y));
    m_grid.ShowWindow(SW_HIDE);
    EXPECT_FALSE(m_grid.HandleMouseWheel(0, -120, x, y));
    EXPECT_EQ(m_grid.GetScrollOffset(), 0);
}

TEST_F(PresetGridTest, ScrollBarPressJumpsAndChoosesNothing)
{
    InvalidateRect(m_grid.m_hWnd, nullptr, FALSE);
    UpdateWindow(m_grid.m_hWnd);  // the paint places the bar
    const CPresetGrid::Layout layout = m_grid.GetLayout();
    // Near the bottom of the bar: the list jumps to its end.
    const CPoint bar(layout.content.right - 5, layout.content.bottom - 3);
    Click(bar);
    EXPECT_EQ(m_grid.GetScrollOffset(), layout.limit);
    EXPECT_EQ(m_grid.GetSelectedIndex(), 0);
    EXPECT_TRUE(Pump(m_parent, 30).empty());
    // Dragging the thumb (16 pixels, at the bar's bottom now) to the bar's
    // middle shows the middle of the list.
    UpdateWindow(m_grid.m_hWnd);
    const CPoint thumb(bar.x, layout.content.bottom - 8);
    Send(WM_LBUTTONDOWN, thumb, MK_LBUTTON);
    Send(WM_MOUSEMOVE, CPoint(thumb.x, layout.content.top + layout.content.Height() / 2), MK_LBUTTON);
    EXPECT_NEAR(m_grid.GetScrollOffset(), layout.limit / 2, 3);
    Send(WM_LBUTTONUP, CPoint(thumb.x, layout.content.top + layout.content.Height() / 2));
    EXPECT_EQ(m_grid.GetSelectedIndex(), 0);
    EXPECT_TRUE(Pump(m_parent, 30).empty());
}

TEST_F(PresetGridTest, SelectByPathIgnoresCaseAndScrollsTheItemIntoView)
{
    m_grid.SelectByPath("c:\\PRESETS\\kappa.PRS");
    EXPECT_EQ(m_grid.GetSelectedIndex(), 9);
    // Row 9 ends at its bottom inside the content.
    EXPECT_EQ(m_grid.GetScrollOffset(), 311 - 10 * kRow - 2);
    m_grid.SelectByPath("C:\\presets\\missing.prs");
    EXPECT_EQ(m_grid.GetSelectedIndex(), -1);
    EXPECT_EQ(m_grid.GetScrollOffset(), 0);
    EXPECT_STREQ(m_grid.GetItemPath(12), "");
    EXPECT_STREQ(m_grid.GetItemPath(-1), "");
}

// Names wider than their room end with an ellipsis inside their cells, in
// the preset pane's list and laid out in tiles, Russian ones as Latin ones:
// nothing of them reaches the cells' frames or the scroll bar over the last
// column.
TEST(PresetGridNames, LongNamesEndWithAnEllipsisInsideTheirCells)
{
    vt_test::MoveTo(POINT{0, 0});  // no item is hovered
    const char* const names[] = {"Вечерний пейзаж с туманом над рекой и лесом вдали",
                                 "Evening landscape with mist over the river and the woods"};
    for (const bool list : {true, false}) {
        SCOPED_TRACE(list ? "list" : "tiles");
        HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 300, 260, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 300, 260, parent, nullptr,
                                           GetModuleHandleA(nullptr), nullptr);
        CPresetGrid grid;
        grid.SetListMode(list);
        grid.SetRowHeight(kRow);
        grid.SetColumns(list ? 1 : 2);
        grid.SetFrame(TRUE);
        ASSERT_TRUE(grid.CreateOver(CWnd::FromHandle(parent), CWnd::FromHandle(placeholder)));
        grid.AddItem(CRasterImage(), "Дом", "C:\\presets\\Дом.prs");
        for (const char* name : names)
            grid.AddItem(CRasterImage(), name, CString("C:\\presets\\") + name + ".prs");
        grid.SelectIndex(0);
        UpdateWindow(grid.m_hWnd);

        // Each long name's cell (as far as it shows) within its frame, across the name's rows (a
        // list row's from where its text starts, 85 pixels in), on the screen.
        const CPresetGrid::Layout layout = grid.GetLayout();
        const int columns = list ? 1 : 2;
        struct Room {
            RECT cell, band;
        };
        // The scroll bar, 10 pixels wide, covers the right end of the last
        // column.
        const int barLeft = layout.content.right - 10;
        std::vector<Room> rooms;
        for (int i = 1; i <= 2; ++i) {
            const int left = layout.content.left + i % columns * layout.cellWidth;
            const int top = layout.content.top + i / columns * layout.rowHeight;
            Room room = {{left, top, std::min(left + layout.cellWidth + 1, barLeft + 1), top + layout.rowHeight + 1},
                         {}};
            room.band = list ? RECT{left + 85, top + 1, room.cell.right - 1, room.cell.bottom - 1}
                             : RECT{left + 1, room.cell.bottom - 13, room.cell.right - 1, room.cell.bottom - 1};
            MapWindowPoints(grid.m_hWnd, nullptr, reinterpret_cast<POINT*>(&room), 4);
            rooms.push_back(room);
        }
        // The row's fill beside the text: left of it in a list row, at the
        // cell's left edge in a tile.
        const auto ink = [&](const ScreenShot& shot, const Room& room) {
            return InkBounds(shot, room.band, list ? room.band.left - 2 : room.band.left);
        };
        RECT window;
        GetWindowRect(grid.m_hWnd, &window);
        const ScreenShot shot = ScreenShotWhen(window, [&](const ScreenShot& s) {
            for (const Room& room : rooms) {
                const RECT drawn = ink(s, room);
                if (drawn.right - drawn.left < 50)
                    return false;
            }
            return true;
        });
        shot.Save(list ? "preset_grid_long_names.bmp" : "preset_tiles_long_names.bmp");
        for (size_t i = 0; i < rooms.size(); ++i) {
            SCOPED_TRACE(names[i]);
            const RECT drawn = ink(shot, rooms[i]);
            const RECT& cell = rooms[i].cell;
            EXPECT_GE(drawn.left, cell.left + 2);
            EXPECT_LE(drawn.right, cell.right - 2) << "clear of the frame and the scroll bar";
            EXPECT_GT(drawn.right, cell.right - 2 - 10) << "the cut name fills its room";
            EXPECT_TRUE(InkEndsWithDots(shot, drawn, list ? rooms[i].band.left - 2 : rooms[i].band.left))
                << "ends with an ellipsis";
        }
        grid.DestroyWindow();
        DestroyWindow(parent);
    }
}

}  // namespace
