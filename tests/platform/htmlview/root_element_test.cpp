// Pages whose style sheets make parts of tables of elements that have no
// table around them, the root among them: the engine builds the missing
// boxes around every part but the root, which has no parent to build in.
#include <string>
#include <vector>

#include "gtest_wine.h"
#include "html_page.h"
#include "memory_page_host.h"

namespace {

// A memory surface that also keeps every call that draws, in order.
class RecordingHost : public htmlview::MemoryPageHost {
public:
    RecordingHost() : MemoryPageHost(400, 300) {}

    void DrawText(const std::string& text, htmlview::FontHandle font, htmlview::Colour colour,
                  const htmlview::Box& box) override
    {
        Note("text " + text, box);
        MemoryPageHost::DrawText(text, font, colour, box);
    }
    void FillBox(const htmlview::Box& box, htmlview::Colour colour) override
    {
        Note("fill " + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
                 std::to_string(colour.blue),
             box);
        MemoryPageHost::FillBox(box, colour);
    }

    std::vector<std::string> calls;

private:
    void Note(const std::string& what, const htmlview::Box& box)
    {
        calls.push_back(what + " at " + std::to_string(box.x) + "," + std::to_string(box.y) + " " +
                        std::to_string(box.width) + "x" + std::to_string(box.height));
    }
};

// The page's height and what it draws, laid out at width.
std::vector<std::string> Drawn(const std::string& html, int width)
{
    RecordingHost host;
    htmlview::HtmlPage page(host);
    EXPECT_TRUE(page.Load(html, ""));
    const int height = page.Layout(width, 300);
    page.Draw(0, 0, {0, 0, 400, 300});
    host.calls.push_back("height " + std::to_string(height));
    return host.calls;
}

// As in CSS, a root styled as any part of a table is laid out and drawn as
// the block it would otherwise be. Left a row group, the engine wrapped the
// body into a row and a cell of its own making: the text moved down and the
// body's background was not drawn.
TEST(RootElement, ARootStyledAsAPartOfATableIsABlock)
{
    const std::string page = "{display:%}</style><body style='background:#ff0000'><p>text one</p><p>two</p>";
    const auto styled = [&](const std::string& display) {
        std::string html = "<style>html" + page;
        html.replace(html.find('%'), 1, display);
        return html;
    };
    for (const char* display : {"table-row-group", "table-header-group", "table-footer-group", "table-row",
                                "table-cell", "table-column", "table-column-group", "table-caption"}) {
        for (const int width : {400, 150})
            EXPECT_EQ(Drawn(styled(display), width), Drawn(styled("block"), width)) << display << " at " << width;
    }
}

TEST(RootElement, PagesThatMakeTheRootAPartOfATableAreShown)
{
    const char* const pages[] = {
        // The root a cell or a row: the engine read a parent the root has not got.
        "<style>*{display:table-cell!important}</style>ordinary text",
        "<style>html{display:table-cell}</style>text",
        "<style>html{display:table-row}</style><body>text",
        "<html style='display:table-cell !important'><p>text",
        "<style>:root,body{display:table-row}p{display:table-cell}</style><p>a<p>b",
        "<style>html{display:table-row!important}</style><html style='display:table-cell'>text",
        // The root any other part of a table.
        "<style>html{display:table-row-group}</style>text",
        "<style>html{display:table-header-group}</style>text",
        "<style>html{display:table-caption}</style>text",
        "<style>html{display:table-column}</style>text",
        // Parts without their parents below the root: the engine builds the
        // boxes around them.
        "<style>body{display:table-cell}</style>text",
        "<style>*{display:table-row}html{display:block}</style><p>a<div>b</div>",
        "<style>body *{display:table-cell!important}</style><p>a<div>b<span>c</span></div>",
        "<div style='display:table-row'>a</div><span style='display:table-cell'>b</span>",
    };
    for (const char* html : pages) {
        htmlview::MemoryPageHost host(400, 300);
        {
            htmlview::HtmlPage page(host);
            EXPECT_TRUE(page.Load(html, "")) << html;
            EXPECT_GT(page.Layout(400, 300), 0) << html;
            page.Draw(0, 0, {0, 0, 400, 300});
            // A page laid out at another width styles itself again.
            EXPECT_GT(page.Layout(150, 300), 0) << html;
        }
        EXPECT_EQ(host.LiveFonts(), 0) << html;
    }
}

TEST(RootElement, StyleSheetsThatMakeTheRootACellAtSomeWidthsAreHeldThere)
{
    const std::string html =
        "<style>@media (min-width: 300px) { html, body { display: table-cell } }</style><p>text";
    htmlview::MemoryPageHost host(400, 300);
    htmlview::HtmlPage page(host);
    ASSERT_TRUE(page.Load(html, ""));
    for (const int width : {200, 400, 200, 600})
        EXPECT_GT(page.Layout(width, 300), 0) << width;
}

}  // namespace
