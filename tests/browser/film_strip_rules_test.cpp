// The film strip's rules apart from its window: cells, limit, hit tests,
// the scroll offsets after a click, a photo opened, the wheel and the arrow
// zones; and its painting driving the 200-slot cache over 250 files while a
// loader thread fills it. Portable: this program also builds natively with
// ThreadSanitizer (scripts/tsan-browser).
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/FilmStripGeometry.h"
#include "browser/ThumbSlots.h"
#include "gtest_wine.h"

namespace {

TEST(FilmStripGeometry, CellsLimitHitTestsAndZones)
{
    EXPECT_EQ(StripCellWidth(80), 106);
    EXPECT_EQ(StripCellWidth(60), 80);
    EXPECT_EQ(StripCellWidth(1), 1);
    EXPECT_EQ(StripCellWidth(0), 0);
    EXPECT_EQ(StripLimit(500, 10, 106), -560);
    EXPECT_EQ(StripLimit(500, 2, 106), 288);

    struct Clamp {
        int offset, limit, expected;
    } clamps[] = {
        {-600, -560, -560}, {5, -560, 0}, {-100, -560, -100}, {-10, 288, 0}, {0, 0, 0},
    };
    for (const Clamp& c : clamps)
        EXPECT_EQ(ClampStripOffset(c.offset, c.limit), c.expected) << c.offset << " " << c.limit;

    struct Hit {
        int x, offset, cellWidth, files, expected;
    } hits[] = {
        {0, 0, 106, 10, 0},   {105, 0, 106, 10, 0},  {106, 0, 106, 10, 1}, {50, -100, 106, 10, 1},
        {499, 0, 106, 3, 2},  // past the last cell: the last one
        {-50, 0, 106, 10, 0},  // a captured pointer left of the strip
        {50, 0, 106, 0, -1},   // an empty list
        {50, 0, 0, 10, -1},    // a strip without height has no cells
    };
    for (const Hit& h : hits)
        EXPECT_EQ(StripHitTest(h.x, h.offset, h.cellWidth, h.files), h.expected) << h.x << " " << h.offset;

    const int zones[][2] = {{0, 0}, {9, 0}, {10, -1}, {489, -1}, {490, 1}, {499, 1}};
    for (const auto& z : zones)
        EXPECT_EQ(StripArrowZone(z[0], 500), z[1]) << z[0];
}

TEST(FilmStripGeometry, VisibleCells)
{
    struct Range {
        int offset, files, first, last;
    } ranges[] = {
        {0, 10, 0, 4},
        {-106, 10, 0, 5},   // cell 0 still shows its one-pixel right edge
        {-107, 10, 1, 5},
        {0, 3, 0, 2},
        {-560, 10, 5, 9},
    };
    for (const Range& r : ranges) {
        int first, last;
        StripVisibleRange(r.offset, 106, 500, r.files, first, last);
        EXPECT_EQ(first, r.first) << r.offset;
        EXPECT_EQ(last, r.last) << r.offset;
    }
    int first, last;
    StripVisibleRange(0, 106, 500, 0, first, last);
    EXPECT_LT(last, first);
    StripVisibleRange(0, 0, 500, 10, first, last);
    EXPECT_LT(last, first);
}

// Strip 500 wide, cells 106 wide, 10 files: the limit is -560.
TEST(FilmStripGeometry, ScrollingTheSelectionIntoView)
{
    struct Case {
        int offset, selected, afterClick, toShow;
    } cases[] = {
        {-200, -1, 0, 0},     // no selection: back to the first cell
        {0, 4, -30, -318},    // partly hidden at the right: ends at the edge / second from the left
        {0, 9, -560, -560},   // the last file: clamped to the limit
        {-200, 1, -106, 0},   // hidden at the left: starts at the edge / one cell before the right edge
        {-500, 3, -318, -30},
        {-100, 2, -100, -100},  // in view: nothing moves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripOffsetAfterClick(c.offset, c.selected, 106, 500, 10), c.afterClick)
            << c.offset << " " << c.selected;
        EXPECT_EQ(StripOffsetToShow(c.offset, c.selected, 106, 500, 10), c.toShow) << c.offset << " " << c.selected;
    }
}

TEST(FilmStripGeometry, WheelAndArrowSteps)
{
    EXPECT_EQ(StripWheelOffset(0, 120, 106, -560), 0);
    EXPECT_EQ(StripWheelOffset(0, -120, 106, -560), -53);
    EXPECT_EQ(StripWheelOffset(-100, 1, 106, -560), -47);
    EXPECT_EQ(StripWheelOffset(-530, -1200, 106, -560), -560);  // one half cell per message
    EXPECT_EQ(StripWheelOffset(-100, 0, 106, -560), -100);
    // The press moves half a cell, each repeat a whole one.
    EXPECT_EQ(StripArrowOffset(0, 0, 53, -560), 0);
    EXPECT_EQ(StripArrowOffset(0, 1, 53, -560), -53);
    EXPECT_EQ(StripArrowOffset(-53, 1, 106, -560), -159);
    EXPECT_EQ(StripArrowOffset(-540, 1, 106, -560), -560);
    EXPECT_EQ(StripArrowOffset(-20, 0, 106, -560), 0);
}

// A thumbnail that knows which file it was made from.
struct FakeImage {
    std::string file;
};

using Slots = ThumbSlots<FakeImage>;

std::string Name(int i)
{
    return "C:\\photos\\IMG_" + std::to_string(i) + ".JPG";
}

// The strip's painting of one offset over files: every cell drawn marks its
// file wanted, or asks a slot for it; what a cell shows must be its file's.
struct StripPainter {
    Slots& slots;
    int files;
    int drawn = 0;
    int wrong = 0;

    void Paint(int offset)
    {
        slots.BeginPaint();
        slots.SetThumbSize(106, 80);
        int first, last;
        StripVisibleRange(offset, 106, 1000, files, first, last);
        for (int i = first; i <= last; ++i) {
            const std::string path = Name(i);
            const ThumbState state = slots.Use(path, [&](const FakeImage* image) {
                ++drawn;
                wrong += !image || image->file != path;
            });
            if (state == ThumbState::Missing)
                slots.Request(path);
        }
        slots.EndPaint();
    }
};

class StripLoader {
public:
    StripLoader(Slots& slots, int decodeMicroseconds) : m_slots(slots)
    {
        m_thread = std::thread([this, decodeMicroseconds] {
            ThumbJob job;
            RunThumbLoader(
                m_slots, m_stop, job,
                [&](const ThumbJob& job) {
                    std::this_thread::sleep_for(std::chrono::microseconds(decodeMicroseconds));
                    auto image = std::make_unique<FakeImage>();
                    image->file = job.path;
                    return image;
                },
                [] {});
        });
    }
    ~StripLoader()
    {
        m_stop = true;
        m_slots.Wake();
        m_thread.join();
    }

    // Paints the offset again until nothing it draws is left to load.
    bool PaintUntilLoaded(StripPainter& painter, int offset)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            painter.Paint(offset);
            if (m_slots.PendingCount() == 0)
                return true;
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    Slots& m_slots;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// 250 files scrolled by the wheel from end to end and back: slots are reused
// in ring order, so the first files, whose slots the last ones took over,
// load again when they come back into view, and no cell ever shows
// another file's thumbnail.
TEST(FilmStripSlots, TwoHundredFiftyFilesEndToEndAndBack)
{
    Slots slots;
    StripPainter painter{slots, 250};
    StripLoader loader(slots, 20);
    const int limit = StripLimit(1000, 250, 106);
    int offset = 0;
    ASSERT_TRUE(loader.PaintUntilLoaded(painter, offset));
    EXPECT_EQ(slots.PathOf(0), Name(0));
    while (offset > limit) {
        offset = StripWheelOffset(offset, -120, 106, limit);
        ASSERT_TRUE(loader.PaintUntilLoaded(painter, offset)) << offset;
    }
    // The ring came round: file 0's slot holds a later file now.
    EXPECT_NE(slots.PathOf(0), Name(0));
    bool first = false;
    slots.Use(Name(0), [&](const FakeImage*) { first = true; });
    EXPECT_FALSE(first);

    while (offset < 0) {
        offset = StripWheelOffset(offset, 120, 106, limit);
        ASSERT_TRUE(loader.PaintUntilLoaded(painter, offset)) << offset;
    }
    std::string shown;
    EXPECT_EQ(slots.Use(Name(0), [&](const FakeImage* image) { shown = image->file; }), ThumbState::Loaded);
    EXPECT_EQ(shown, Name(0));
    EXPECT_EQ(painter.wrong, 0);
    EXPECT_GT(painter.drawn, 0);
}

// Fast scrolling while a slow loader works retargets slots under it: what it
// decoded for a slot taken over meanwhile is dropped, never shown for the
// slot's new file.
TEST(FilmStripSlots, FastScrollingNeverShowsAnotherFile)
{
    Slots slots;
    StripPainter painter{slots, 250};
    StripLoader loader(slots, 300);
    const int limit = StripLimit(1000, 250, 106);
    for (int pass = 0; pass < 6; ++pass) {
        for (int offset = 0; offset > limit; offset -= 37)
            painter.Paint(offset);
        for (int offset = limit; offset < 0; offset += 41)
            painter.Paint(offset);
    }
    // The loader may not have had a turn during the passes on a busy
    // machine: once it has filled the first screen, that is drawn too.
    ASSERT_TRUE(loader.PaintUntilLoaded(painter, 0));
    EXPECT_EQ(painter.wrong, 0);
    EXPECT_GT(painter.drawn, 0);
}

}  // namespace
