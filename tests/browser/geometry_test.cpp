// The grid arithmetic: columns, rows, hit tests and the scroll offset's
// springs, wheel, paging and scroll-bar mapping.
#include <vector>

#include "browser/BrowserGeometry.h"
#include "gtest_wine.h"

namespace {

TEST(Geometry, ColumnsAndCells)
{
    struct Case {
        int width, columns;
    } cases[] = {{10, 1}, {159, 1}, {310, 2}, {610, 4}, {1210, 8}, {5000, 8}, {0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ColumnsForWidth(c.width), c.columns) << c.width;
    BrowserGrid g = MakeGrid(610, 4, 0.75f);
    EXPECT_EQ(g.cellWidth, 150);
    EXPECT_EQ(g.rowHeight, 112);
    EXPECT_EQ(RowCount(13, 4), 4);
    EXPECT_EQ(RowCount(0, 4), 1);
    EXPECT_EQ(ScrollLimit(400, 13, g, false), 400 - 4 * 112);
    EXPECT_EQ(ScrollLimit(400, 13, g, true), 400 - 4 * 112 - 16);
}

TEST(Geometry, HitTests)
{
    BrowserGrid g = MakeGrid(610, 4, 0.75f);  // cells 150 x 112
    struct Case {
        int x, y, offset, index;
    } cases[] = {
        {0, 0, 0, 0},       {149, 111, 0, 0},  {150, 0, 0, 1},   {599, 0, 0, 3},
        {605, 0, 0, 3},     // the scroll-bar strip counts as the last column
        {0, 112, 0, 4},     {0, 0, -112, 4},   {0, 500, 0, 16},  // below the items: an index past them
        {0, 120, -10, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestCell(g, c.x, c.y, c.offset), c.index) << c.x << "," << c.y << "," << c.offset;
    // A window too narrow for a cell has no cells to hit, and no division by 0.
    EXPECT_EQ(HitTestCell(MakeGrid(12, 4, 0.75f), 5, 5, 0), -1);
    EXPECT_EQ(HitTestCell(MakeGrid(11, 1, 0.75f), 0, 0, 0), -1);
}

std::vector<int> Spring(int offset, int limit)
{
    std::vector<int> seq;
    while (IsOverscrolled(offset, limit)) {
        offset = SpringStep(offset, limit);
        seq.push_back(offset);
    }
    return seq;
}

TEST(Geometry, SpringsBackFromBothEnds)
{
    // Past the top: 5/7 each tick, then 0 once under 5.
    EXPECT_EQ(Spring(100, -300), (std::vector<int>{71, 50, 35, 25, 17, 12, 8, 5, 0}));
    // Past the end: a fifth of the gap each tick, snapping within 4 pixels.
    EXPECT_EQ(Spring(-400, -300), (std::vector<int>{-380, -364, -351, -340, -332, -325, -320, -316, -312, -309, -307, -305, -304, -300}));
    // Content that fits springs back to the top.
    EXPECT_EQ(Spring(-30, 50), (std::vector<int>{-24, -19, -15, -12, -9, -7, -5, -4, 0}));
    EXPECT_FALSE(IsOverscrolled(-300, -300));
    EXPECT_FALSE(IsOverscrolled(0, 20));
}

TEST(Geometry, WheelAndTrack)
{
    EXPECT_EQ(WheelStep(0, -300, -1, 40), -40);
    EXPECT_EQ(WheelStep(0, -300, -1200, 40), -40);  // one notch whatever the delta
    EXPECT_EQ(WheelStep(-280, -300, -120, 40), -300);
    EXPECT_EQ(WheelStep(-20, -300, 120, 40), 0);
    EXPECT_EQ(WheelStep(-100, -300, 0, 40), -100);
    // Track 400 high, limit -600: thumb max(-200, 20) = 20, range 380.
    EXPECT_EQ(TrackToOffset(0, -600, 400, 10, 20), 0);
    EXPECT_EQ(TrackToOffset(0, -600, 400, 200, 20), -300);
    EXPECT_EQ(TrackToOffset(0, -600, 400, 1000, 20), -600);
    EXPECT_EQ(TrackToOffset(-50, 10, 400, 200, 20), -50);  // a thumb that fills the track
    // The folder list: 20 pixels a notch, an 18-pixel thumb at least.
    EXPECT_EQ(WheelStep(-10, -300, -1, 20), -30);
    EXPECT_EQ(TrackToOffset(0, -600, 400, 200, 18), -300);
    EXPECT_EQ(TrackToOffset(0, -600, 400, 9, 18), 0);
}

TEST(Geometry, PagingKeys)
{
    BrowserGrid g = MakeGrid(610, 4, 0.75f);  // rows of 112
    EXPECT_EQ(HomeOffset(g), 112);
    EXPECT_EQ(EndOffset(g, -1000), -1112);
    // 3.5 rows of client: a page is 3 rows.
    EXPECT_EQ(PageDownOffset(g, 0, 392), -336);
    EXPECT_EQ(PageDownOffset(g, -150, 392), -448);
    EXPECT_EQ(PageUpOffset(g, -448, 392), -112);
    BrowserGrid tiny = MakeGrid(12, 1, 0.75f);  // rows of 1: paged by 2 pixels
    EXPECT_EQ(PageDownOffset(tiny, 0, 1), -2);
}

}  // namespace
