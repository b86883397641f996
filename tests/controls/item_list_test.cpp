// The item list: the spring-back and strip geometry as numbers, and the
// list window under Wine with presses, drags and releases sent to it, the
// WM_HSCROLL posts read from its parent's queue and its picture on a DIB.
#include <windows.h>

#include <vector>

#include "controls/Drawing.h"
#include "controls/ItemList.h"
#include "dib_fixture.h"
#include "gtest_wine.h"
#include "platform/framework/module.h"
#include "res/resource.h"
#include "tests/controls/window_fixture.h"

namespace {

TEST(ItemListSpring, StepsBackIntoRange)
{
    struct Case {
        int offset, limit;
        std::vector<int> steps;
    } const cases[] = {
        // Below the limit: a fifth of the way back per step, then a snap.
        {-90, -60, {-84, -79, -75, -72, -69, -67, -65, -64, -60}},
        // Above 0: five sevenths kept per step, then 0.
        {30, -60, {21, 15, 10, 7, 5, 0}},
        // Rows that all fit: back to 0 from below as well.
        {-10, 40, {-8, -6, -4, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> steps;
        for (int offset = c.offset; steps.size() < 20;) {
            offset = CItemList::SpringStep(offset, c.limit);
            steps.push_back(offset);
            if (offset == 0 || offset == c.limit)
                break;
        }
        EXPECT_EQ(steps, c.steps) << c.offset;
    }
    // Inside the range nothing moves.
    EXPECT_EQ(CItemList::SpringStep(-30, -60), -30);
    EXPECT_EQ(CItemList::SpringStep(0, -60), 0);
}

TEST(ItemListSpring, StripThumbFollowsTheOffset)
{
    // 10 rows in 100 pixels: limit -60, a thumb 40 long over 60 of travel.
    const CRect client(0, 0, 150, 100);
    EXPECT_EQ(CItemList::StripThumb(0, -60, client), CRect(138, 0, 150, 40));
    EXPECT_EQ(CItemList::StripThumb(-30, -60, client), CRect(138, 30, 150, 70));
    EXPECT_EQ(CItemList::StripThumb(-60, -60, client), CRect(138, 60, 150, 100));
    EXPECT_EQ(CItemList::StripThumb(-90, -60, client), CRect(138, 90, 150, 100));
    EXPECT_EQ(CItemList::StripThumb(20, -60, client), CRect(138, 0, 150, 40));
    // Many rows: never shorter than a row.
    EXPECT_EQ(CItemList::StripThumb(0, -1500, client).Height(), 16);
}

class ItemListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "List", WS_POPUP | WS_VISIBLE, 1000,
                                    300, 200, 140, nullptr, nullptr));
        ASSERT_TRUE(list.Create(CRect(10, 10, 160, 110), &parent));  // 150 x 100
        for (int i = 0; i < 10; ++i) {
            CString n;
            n.Format("Фото %d.jpg", i);
            list.AddItem(n, "C:\\photos\\" + n, DWORD(100 + i));
        }
        Pump();
        TakeHScrolls(parent.m_hWnd);
    }
    void TearDown() override
    {
        list.DestroyWindow();
        parent.DestroyWindow();
        Pump();
    }
    void Mouse(UINT message, int x, int y) { list.SendMessage(message, MK_LBUTTON, MAKELPARAM(x, y)); }
    std::vector<Posted> Posts() { return TakeHScrolls(parent.m_hWnd); }
    Posted P(int row) { return {SB_ENDSCROLL, UINT(row), list.m_hWnd}; }

    CWnd parent;
    CItemList list;
};

TEST_F(ItemListTest, ClickSelectsTheRowAndPostsItWobbleIncluded)
{
    Mouse(WM_LBUTTONDOWN, 40, 2 * 16 + 5);
    EXPECT_EQ(::GetCapture(), list.m_hWnd);
    Mouse(WM_LBUTTONUP, 40, 2 * 16 + 5);
    EXPECT_EQ(list.GetSelection(), 2);
    EXPECT_EQ(list.GetSelectedPath(), "C:\\photos\\Фото 2.jpg");
    EXPECT_EQ(Posts(), std::vector<Posted>{P(2)});
    EXPECT_EQ(::GetCapture(), nullptr);

    // A 3-pixel wobble does not scroll; the release's row is selected.
    Mouse(WM_LBUTTONDOWN, 40, 5 * 16 + 14);
    Mouse(WM_MOUSEMOVE, 40, 5 * 16 + 17);
    EXPECT_EQ(list.GetScrollOffset(), 0);
    Mouse(WM_LBUTTONUP, 40, 5 * 16 + 17);
    EXPECT_EQ(list.GetSelection(), 6);
    // The released row takes the pressed row's place.
    EXPECT_EQ(list.GetScrollOffset(), -16);
    EXPECT_EQ(Posts(), std::vector<Posted>{P(6)});
}

TEST_F(ItemListTest, ReleasesOutsideTheRowsSelectNothing)
{
    // Just below the last row, and just above the first.
    list.SetScrollOffset(-60);  // last row ends at the bottom edge
    Mouse(WM_LBUTTONDOWN, 40, 98);
    Mouse(WM_LBUTTONUP, 40, 101);
    EXPECT_EQ(list.GetSelectedPath(), "");
    list.SetScrollOffset(0);
    Mouse(WM_LBUTTONDOWN, 40, 1);
    Mouse(WM_LBUTTONUP, 40, -2);
    EXPECT_EQ(list.GetSelection(), -1);
    EXPECT_EQ(list.GetSelectedPath(), "");
    EXPECT_TRUE(Posts().empty());
}

TEST_F(ItemListTest, DraggingScrollsFreelyAndSpringsBack)
{
    Mouse(WM_LBUTTONDOWN, 40, 50);
    Mouse(WM_MOUSEMOVE, 40, 45);  // 5 pixels: the press becomes a drag
    EXPECT_EQ(list.GetScrollOffset(), -5);
    Mouse(WM_MOUSEMOVE, 40, 80);  // down by 35: above the first row
    EXPECT_EQ(list.GetScrollOffset(), 30);
    Mouse(WM_LBUTTONUP, 40, 80);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(list.GetSelection(), -1);
    vt_test::DispatchUntil([&] { return list.GetScrollOffset() == 0; }, vt_test::kPatience, list.m_hWnd);
    EXPECT_EQ(list.GetScrollOffset(), 0);

    // Up past the end: back to the limit.
    Mouse(WM_LBUTTONDOWN, 40, 90);
    Mouse(WM_MOUSEMOVE, 40, 0);
    EXPECT_EQ(list.GetScrollOffset(), -90);
    Mouse(WM_LBUTTONUP, 40, 0);
    vt_test::DispatchUntil([&] { return list.GetScrollOffset() == -60; }, vt_test::kPatience, list.m_hWnd);
    EXPECT_EQ(list.GetScrollOffset(), -60);
}

TEST_F(ItemListTest, StripPressJumpsAndDragsWithinTheRange)
{
    Pump();  // painted: the list knows its limit (-60)
    Mouse(WM_LBUTTONDOWN, 145, 90);  // below the thumb: centre it there
    EXPECT_EQ(list.GetScrollOffset(), -60);
    Mouse(WM_MOUSEMOVE, 145, 50);
    EXPECT_EQ(list.GetScrollOffset(), -30);
    Mouse(WM_MOUSEMOVE, 145, -100);
    EXPECT_EQ(list.GetScrollOffset(), 0);
    Mouse(WM_LBUTTONUP, 145, -100);
    EXPECT_TRUE(Posts().empty());
}

TEST_F(ItemListTest, SelectionByIndexNamePathOrData)
{
    for (int i = 10; i < 25; ++i)
        list.AddItem("x", "y", 0);
    list.SelectIndex(20);  // six rows visible: three rows below the top
    EXPECT_EQ(list.GetScrollOffset(), 48 - 20 * 16);
    list.SelectIndex(1);  // above: to the top
    EXPECT_EQ(list.GetScrollOffset(), -16);
    list.SelectIndex(99);
    EXPECT_EQ(list.GetSelection(), 1);

    EXPECT_TRUE(list.SelectItem("фото 4.JPG", "", 0));
    EXPECT_EQ(list.GetSelection(), 4);
    EXPECT_TRUE(list.SelectItem("нет", "c:\\PHOTOS\\Фото 7.jpg", 0));
    EXPECT_EQ(list.GetSelection(), 7);
    EXPECT_TRUE(list.SelectItem("", "", 103));
    EXPECT_EQ(list.GetSelection(), 3);
    EXPECT_FALSE(list.SelectItem("нет", "нет", 0));
    EXPECT_EQ(list.GetSelection(), 3);

    // Emptying keeps the index: a refilled list shows the same row selected.
    list.RemoveAll();
    EXPECT_EQ(list.GetSelectedPath(), "");
    list.AddItem("a", "A", 1);
    list.AddItem("b", "B", 2);
    list.AddItem("c", "C", 3);
    list.AddItem("d", "D", 4);
    EXPECT_EQ(list.GetSelectedPath(), "D");
}

TEST_F(ItemListTest, RowsStripAndFrameInTheirColours)
{
    list.SelectIndex(1);
    Mouse(WM_MOUSEMOVE, 40, 3 * 16 + 3);  // hover row 3
    DibFixture dib(150, 100);
    list.Paint(&dib.dc);
    EXPECT_EQ(dib.At(0, 0), RGB(64, 64, 64));
    EXPECT_EQ(dib.At(149, 99), RGB(64, 64, 64));
    EXPECT_EQ(dib.At(100, 16), RGB(149, 182, 223));  // selected: gradient from the top
    EXPECT_EQ(dib.At(100, 31), BlendColors(RGB(149, 182, 223), RGB(68, 121, 183), 1 / 16.0f));
    EXPECT_EQ(dib.At(100, 48), RGB(182, 187, 200));  // hover
    EXPECT_EQ(dib.At(100, 40), RGB(162, 167, 180));  // plain row
    EXPECT_EQ(dib.At(139, 80), RGB(92, 97, 110));    // strip
    EXPECT_EQ(dib.At(144, 20), RGB(162, 167, 180));  // strip thumb, rounded ends
    EXPECT_EQ(dib.At(141, 2), RGB(92, 97, 110));
    // Text in the selected row's light colour, black elsewhere.
    int light = 0, black = 0;
    for (int y = 17; y < 31; ++y)
        for (int x = 4; x < 100; ++x)
            light += dib.At(x, y) == RGB(255, 255, 225);
    for (int y = 65; y < 79; ++y)
        for (int x = 4; x < 100; ++x)
            black += dib.At(x, y) == RGB(0, 0, 0);
    EXPECT_GT(light, 10);
    EXPECT_GT(black, 10);
}

TEST_F(ItemListTest, EveryRowShowsTheFirstIconCellBeforeItsText)
{
    // Cells 16 pixels wide: a red square in a magenta border, then blue.
    list.LoadImages(IDB_TEST_CELLS, 16);
    DibFixture dib(150, 100);
    list.Paint(&dib.dc);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(dib.At(4 + 5, row * 16 + 5), RGB(255, 0, 0)) << row;
        EXPECT_EQ(dib.At(4, row * 16 + 8), RGB(162, 167, 180)) << row;  // magenta is see-through
    }
    // The text begins after the icon and four pixels.
    int before = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 20; x < 24; ++x)
            before += dib.At(x, y) == RGB(0, 0, 0);
    EXPECT_EQ(before, 0);
}

TEST(HandCursor, LoadsWithItsHotSpotInThePalm)
{
    HCURSOR hand = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_HAND_CURSOR));
    ASSERT_NE(hand, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_EQ(info.xHotspot, 8u);
    EXPECT_EQ(info.yHotspot, 8u);

    // The mask: the hand is opaque, around it the cursor is transparent.
    // (Wine keeps the colours in a bitmap of its own making.)
    const int maskRows = info.hbmColor ? 32 : 64;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } mono = {};
    mono.header = {sizeof mono.header, 32, -maskRows, 1, 1};
    DWORD mask[64] = {};
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, info.hbmMask, 0, maskRows, mask,
                        reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS),
              maskRows);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    auto transparent = [&](int x, int y) {
        return (reinterpret_cast<const BYTE*>(&mask[y])[x / 8] >> (7 - x % 8)) & 1;
    };
    EXPECT_FALSE(transparent(8, 9));  // palm
    EXPECT_FALSE(transparent(0, 8));  // outline
    EXPECT_TRUE(transparent(30, 30));
    EXPECT_TRUE(transparent(0, 0));
    EXPECT_TRUE(transparent(15, 0));
    DestroyCursor(hand);
}

}  // namespace
