// Pages whose boxes lie past the range of int (a picture 2^32 pixels high,
// a spacing of -2^31, sizes of two thousand million pixels): every box the
// page hands its host can be added up in int, nothing is drawn where the
// sums would wrap to, and what lies on the surface is still drawn there.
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
// it was given when its sides cannot be added up in int.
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

TEST(PageBoxes, BoxesPastTheRangeOfIntReachTheHostHeldWithinIt)
{
    // The first two: a table spaced -2^31 after a picture 2^32 high lies
    // about 2^31 pixels above the page, with a height of about -2^31.
    const struct {
        const char* name;
        const char* html;
    } pages[] = {
        {"the table's borders", "<img height=4294967296><table cellspacing=-2147483648 border><tr><td>x</table>"},
        {"the table's background",
         "<img height=4294967296><table cellspacing=-2147483648 style='background:#0f0'><tr><td>x</table>"},
        {"a clip two thousand million pixels down and high",
         "<div style='overflow:hidden; margin-top:2000000000px; height:2000000000px'>clipped text</div>"},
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

}  // namespace
