// The lists' scroll-bar interaction: a press on the bar, a drag of the thumb
// and the hover, for bars with a track starting at the top or lower down.
#include "browser/ListScrollBar.h"
#include "gtest_wine.h"

namespace {

// A list 100 pixels taller than its 200-pixel track: the thumb is 100 long,
// and the offset is 50 - (thumb middle's place in the track), in [-100, 0].
TEST(ListScrollBar, PressAndDragMoveTheOffset)
{
    const int limit = -100;
    struct Case {
        const char* what;
        int top;           // the track's top
        int thumbTop;      // the thumb as painted, 100 long
        int barX;          // where the pointer is across
        int pressY, moveY;
        int limit;
        bool pressed;      // the press starts a drag
        int afterPress, afterMove;
    } cases[] = {
        {"away from the thumb: jumps, then follows", 0, 0, 195, 150, 125, limit, true, -100, -75},
        {"on the thumb: no jump, the grab is kept", 0, 0, 195, 10, 35, limit, true, 0, -25},
        {"on the thumb lower down", 0, 100, 195, 190, 165, limit, true, 0, -75},
        {"track lower down, away from the thumb", 30, 30, 195, 155, 130, limit, true, -75, -50},
        {"track lower down, on the thumb", 30, 30, 195, 40, 65, limit, true, 0, -25},
        {"left of the bar", 0, 0, 189, 150, 120, limit, false, 0, 0},
        {"below the bar", 0, 0, 195, 200, 120, limit, false, 0, 0},
        {"a list that fits", 0, 0, 195, 150, 120, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        CListScrollBar bar(20);
        const CListScrollBar::Track track = {{190, c.top, 200, c.top + 200}, c.top, 200};
        bar.SetThumb(RECT{190, c.thumbTop, 200, c.thumbTop + 100});
        int offset = 0;
        EXPECT_EQ(bar.Press(POINT{c.barX, c.pressY}, track, offset, c.limit), c.pressed) << c.what;
        EXPECT_EQ(bar.IsDragging(), c.pressed) << c.what;
        EXPECT_EQ(bar.IsActive(), c.pressed) << c.what;
        EXPECT_EQ(offset, c.afterPress) << c.what;
        if (bar.IsDragging())
            offset = bar.DragTo(POINT{c.barX, c.moveY}, track, offset, c.limit);
        EXPECT_EQ(offset, c.afterMove) << c.what;
        bar.Release();
        EXPECT_FALSE(bar.IsActive()) << c.what;
    }
}

TEST(ListScrollBar, AGrabDoesNotOutliveItsDrag)
{
    CListScrollBar bar(20);
    const CListScrollBar::Track track = {{190, 0, 200, 200}, 0, 200};
    bar.SetThumb(RECT{190, 0, 200, 100});
    int offset = 0;
    ASSERT_TRUE(bar.Press(POINT{195, 10}, track, offset, -100));  // grabbed 40 above the middle
    bar.Release();
    bar.SetThumb(RECT{190, 100, 200, 200});
    ASSERT_TRUE(bar.Press(POINT{195, 75}, track, offset, -100));  // away from the thumb
    EXPECT_EQ(offset, -25);
    EXPECT_EQ(bar.DragTo(POINT{195, 100}, track, offset, -100), -50);
}

TEST(ListScrollBar, HoverOnlyOverTheBarOfAListThatScrolls)
{
    CListScrollBar bar(20);
    const CListScrollBar::Track track = {{190, 0, 200, 200}, 0, 200};
    EXPECT_TRUE(bar.Hover(nullptr, POINT{190, 0}, track, -1));
    EXPECT_TRUE(bar.IsActive());
    EXPECT_FALSE(bar.Hover(nullptr, POINT{189, 0}, track, -1));
    EXPECT_FALSE(bar.Hover(nullptr, POINT{195, 50}, track, 0));
    EXPECT_TRUE(bar.Hover(nullptr, POINT{199, 199}, track, -1));
    bar.Leave();
    EXPECT_FALSE(bar.IsHovered());
}

}  // namespace
