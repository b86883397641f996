// The boxes a page hands its host. Past the range of int (a picture 2^32
// pixels high, a spacing of -2^31, sizes of two thousand million pixels,
// lengths of millions of points): every box can be added up in int, nothing
// is drawn where the sums would wrap to, and what lies on the surface is
// still drawn there. A box that runs backwards reaches the host empty, and
// each border of a box covers its own side of it and nothing more.
#include <climits>
#include <string>
#include <vector>

#include "gtest_wine.h"
#include "html_page.h"
#include "memory_page_host.h"

namespace {

const int kWidth = 240;
const int kHeight = 400;

// A memory surface that keeps, for every call that draws or clips, the box
// it was given when it has a negative size or its sides cannot be added up
// in int.
class CheckingHost : public htmlview::MemoryPageHost {
public:
    CheckingHost() : MemoryPageHost(kWidth, kHeight) {}

    void DrawText(const std::string& text, htmlview::FontHandle font, htmlview::Colour colour,
                  const htmlview::Box& box) override
    {
        Check("text", box);
        MemoryPageHost::DrawText(text, font, colour, box);
    }
    void FillBox(const htmlview::Box& box, htmlview::Colour colour) override
    {
        Check("fill", box);
        MemoryPageHost::FillBox(box, colour);
    }
    void DrawEllipse(const htmlview::Box& box, htmlview::Colour colour, bool filled) override
    {
        Check("ellipse", box);
        MemoryPageHost::DrawEllipse(box, colour, filled);
    }
    void DrawImage(htmlview::ImageHandle image, const htmlview::Box& box) override
    {
        Check("image", box);
        MemoryPageHost::DrawImage(image, box);
    }
    void SetClip(const htmlview::Box& box) override
    {
        Check("clip", box);
        MemoryPageHost::SetClip(box);
    }

    std::vector<std::string> wrapped;

private:
    void Check(const char* call, const htmlview::Box& box)
    {
        const long long right = (long long)box.x + box.width;
        const long long bottom = (long long)box.y + box.height;
        if (box.width < 0 || box.height < 0 || right > INT_MAX || bottom > INT_MAX)
            wrapped.push_back(std::string(call) + " " + std::to_string(box.x) + "," + std::to_string(box.y) + " " +
                              std::to_string(box.width) + "x" + std::to_string(box.height));
    }
};

// Lays the page out at the surface's width and draws it as the control
// shows it (from its top, and scrolled half way down) and then all of it at
// once, clipped to nothing less than the range of int.
void DrawEverywhere(CheckingHost& host, const std::string& html)
{
    htmlview::HtmlPage page(host);
    ASSERT_TRUE(page.Load(html, "C:\\help"));
    const int height = page.Layout(kWidth, kHeight);
    page.Draw(0, 0, {0, 0, kWidth, kHeight});
    page.Draw(0, -(height / 2), {0, 0, kWidth, kHeight});
    page.Draw(0, 0, {INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX});
}

// Lays the page out at the surface's width and draws it from its top.
void DrawFromTheTop(CheckingHost& host, const std::string& html)
{
    htmlview::HtmlPage page(host);
    ASSERT_TRUE(page.Load(html, ""));
    page.Layout(kWidth, kHeight);
    page.Draw(0, 0, {0, 0, kWidth, kHeight});
}

// Boxes past the range of int reach the host held within it; a box that
// runs backwards reaches it empty, with no negative size.
TEST(PageBoxes, BoxesPastTheRangeOfIntOrRunningBackwardsReachTheHostHeld)
{
    // The first two: a table spaced -2^31 after a picture 2^32 high lies
    // about 2^31 pixels above the page, with a height of about -2^31. The
    // last two run backwards: margins wider than the box's container put
    // its right edge left of its left one, and a negative padding, which
    // the engine takes, its bottom above its top.
    const struct {
        const char* name;
        const char* html;
    } pages[] = {
        {"the table's borders", "<img height=4294967296><table cellspacing=-2147483648 border><tr><td>x</table>"},
        {"the table's background",
         "<img height=4294967296><table cellspacing=-2147483648 style='background:#0f0'><tr><td>x</table>"},
        {"a clip two thousand million pixels down and high",
         "<div style='overflow:hidden; margin-top:2000000000px; height:2000000000px'>clipped text</div>"},
        {"a box right of left", "<div style='width:40px'><div style='margin-left:100px; border:2px solid #f00;"
                                " background:#0f0'>x</div></div>"},
        {"a box bottom above top", "<div style='height:10px; padding-bottom:-40px; border:2px solid #f00;"
                                   " background:#0f0'>x</div>"},
    };
    for (const auto& p : pages) {
        CheckingHost host;
        DrawEverywhere(host, p.html);
        EXPECT_TRUE(host.wrapped.empty()) << p.name << ": " << host.wrapped.size() << " such boxes, as "
                                          << (host.wrapped.empty() ? "" : host.wrapped[0]);
    }
}

// The table's box lies about 2^31 pixels above the page: its bottom border,
// worked out in int, wrapped round into the top of the surface.
TEST(PageBoxes, NothingIsDrawnWhereASumWouldWrapTo)
{
    CheckingHost host;
    DrawFromTheTop(host, "<body style='margin:8px'><img height=4294967296>"
                         "<table cellspacing=-2147483648 border style='border-color:#f00'><tr><td>x</table>");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(host.Pixel(x, y), 0u) << x << "," << y;
}

// A box two thousand million pixels each way that starts on the surface
// (its top margin runs into the page's): its top and left borders and its
// background are where the page puts them.
TEST(PageBoxes, TheVisiblePartOfAHugeBoxIsDrawn)
{
    CheckingHost host;
    DrawFromTheTop(host, "<body style='margin:0'><div style='margin:10px; width:2000000000px;"
                         " height:2000000000px; border:4px solid #ff0000; background:#00ff00'></div>");
    const std::uint32_t red = 0x0000FF, green = 0x00FF00;
    EXPECT_EQ(host.Pixel(100, 2), red) << "top border";
    EXPECT_EQ(host.Pixel(11, 300), red) << "left border";
    EXPECT_EQ(host.Pixel(100, 300), green) << "background";
    EXPECT_EQ(host.Pixel(kWidth - 1, kHeight - 1), green) << "to the surface's corner";
    EXPECT_EQ(host.Pixel(5, 5), 0u) << "the margin";
}

// Lengths in points are worked out in 64 bits: a box thirty million points
// high is forty million pixels high, not a wrapped 32-bit product.
TEST(PageBoxes, LengthsInPointsAreWorkedOutBeyondTheRangeOfInt)
{
    const struct {
        const char* height;
        int pixels;
    } boxes[] = {{"72pt", 96}, {"30000000pt", 40000000}, {"1500000000pt", 2000000000}};
    for (const auto& box : boxes) {
        CheckingHost host;
        htmlview::HtmlPage page(host);
        ASSERT_TRUE(page.Load(std::string("<body style='margin:0'><div style='height:") + box.height + "'></div>", ""));
        EXPECT_EQ(page.Layout(kWidth, kHeight), box.pixels) << box.height;
    }
}

// A box with four borders of their own widths and colours over a white
// background: each border covers its own side of the box to its own width,
// a corner taking the colour of one of the two borders that meet there;
// inside them lies the background, and outside the box nothing is drawn.
TEST(PageBoxes, EachBorderCoversItsOwnSideOfTheBox)
{
    CheckingHost host;
    DrawFromTheTop(host, "<body style='margin:0; padding:10px 20px'><div style='width:50px; height:30px;"
                         " border-style:solid; border-width:3px 4px 5px 6px;"
                         " border-color:#ff0000 #00ff00 #0000ff #ffff00; background:#ffffff'></div>");
    const std::uint32_t top = 0x0000FF, right = 0x00FF00, bottom = 0xFF0000, left = 0x00FFFF;
    const std::uint32_t background = 0xFFFFFF;
    // The border box: 6 + 50 + 4 wide and 3 + 30 + 5 high, at (20, 10).
    const int x0 = 20, y0 = 10, x1 = x0 + 60, y1 = y0 + 38;
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            std::uint32_t across = 0, down = 0;   // the borders whose band holds the pixel
            if (inside) {
                across = y < y0 + 3 ? top : y >= y1 - 5 ? bottom : 0;
                down = x < x0 + 6 ? left : x >= x1 - 4 ? right : 0;
            }
            const std::uint32_t pixel = host.Pixel(x, y);
            bool expected;
            if (!inside)
                expected = pixel == 0;
            else if (across && down)
                expected = pixel == across || pixel == down;
            else if (across || down)
                expected = pixel == (across | down);
            else
                expected = pixel == background;
            if (!expected && wrong++ < 5)
                ADD_FAILURE() << std::hex << "0x" << pixel << " at " << std::dec << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
