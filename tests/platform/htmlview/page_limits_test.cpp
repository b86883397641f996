// The nesting and layout limits of the page engine: crafted pages just inside
// and past them (deep elements, deep tables of markup and of style, tables
// around much text), pages that look deep and are not, and every help page
// the program ships.
#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gtest_wine.h"
#include "html_page.h"
#include "memory_page_host.h"

namespace {

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

std::string Nested(const std::string& open, const std::string& close, int count, const std::string& inside = "x")
{
    return Repeat(open, count) + inside + Repeat(close, count);
}

std::string Tables(int count, const std::string& inside = "x")
{
    return Nested("<table border=1><tr><td>", "</td></tr></table>", count, inside);
}

// Paragraphs that each open one more formatting element, all different: the
// parser reopens every one of them in each new paragraph.
std::string Reopened(int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += "<p><b class=c" + std::to_string(i) + ">x</p>";
    return result;
}

// An inline table with a row group, a row and a cell, all made by style.
const char kInlineTable[] = "<span style='display:inline-table'><span style='display:table-row-group'>"
                            "<span style='display:table-row'><span style='display:table-cell'>";
const char kInlineTableEnd[] = "</span></span></span></span>";

const int kWidth = 400;
const int kHeight = 300;

TEST(PageLimits, PagesPastTheLimitsAreRefusedBeforeLayout)
{
    const struct {
        const char* name;
        std::string html;
        bool shown;
    } cases[] = {
        // <html> and <body> are the first two levels.
        {"62 nested elements in the body", Nested("<div>", "</div>", 62), true},
        {"63 nested elements in the body", Nested("<div>", "</div>", 63), false},
        {"5,000 nested elements", Repeat("<i>", 5000), false},
        {"100,000 nested elements", Repeat("<div>", 100000), false},
        {"8 nested tables", Tables(8), true},
        {"9 nested tables", Tables(9), false},
        {"16 nested tables", Repeat("<table><tr><td>", 16) + "x", false},
        {"8 tables made by style", Nested("<div style='display:table-cell'>", "</div>", 8), true},
        {"9 tables made by style", Nested("<div style='display:table-cell'>", "</div>", 9), false},
        // Rows and their groups inside inline tables, made by style and by markup.
        {"8 inline tables made by style", Nested(kInlineTable, kInlineTableEnd, 8), true},
        {"9 inline tables made by style", Nested(kInlineTable, kInlineTableEnd, 9), false},
        {"8 inline tables of markup", Nested("<table style='display:inline-table'><tr><td>", "</td></tr></table>", 8),
         true},
        {"cells of style in cells of markup", Nested("<table><tr><td><div style='display:table-cell'>",
                                                     "</div></td></tr></table>", 5), false},
        {"8 tables around a little text", Tables(8, Repeat("word ", 40)), true},
        {"8 tables around much text", Tables(8, Repeat("word ", 2000)), false},
        {"3 tables around much text", Tables(3, Repeat("word ", 5000)), true},
        // Formatting elements the parser reopens inside each paragraph.
        {"reopened formatting", Reopened(3000), false},
        // Elements the parser closes by themselves do not nest.
        {"unclosed paragraphs and items", Repeat("<p>text", 3000) + "<ul>" + Repeat("<li>item", 3000), true},
        {"unclosed cells and rows", "<table>" + Repeat("<tr><td>a<td>b", 2000) + "</table>", true},
        {"a long flat page", Repeat("<p>some words of text</p>", 20000), true},
    };
    for (const auto& c : cases) {
        htmlview::MemoryPageHost host(kWidth, kHeight);
        htmlview::HtmlPage page(host);
        EXPECT_EQ(page.Load(c.html, ""), c.shown) << c.name;
        EXPECT_EQ(page.IsLoaded(), c.shown) << c.name;
        const int height = page.Layout(kWidth, kHeight);
        EXPECT_EQ(height > 0, c.shown) << c.name;
        page.Draw(0, 0, {0, 0, kWidth, kHeight});
        EXPECT_EQ(host.LiveFonts() == 0, !c.shown) << c.name;
    }
}

TEST(PageLimits, PageThatPassesTheLimitsAtAWidthIsDroppedThere)
{
    // Style sheets may make tables of other elements only at some widths.
    const std::string html = "<style>@media (min-width: 500px) { div { display: table-cell } }</style>" +
                             Nested("<div>", "</div>", 12);
    htmlview::MemoryPageHost host(kWidth, kHeight);
    htmlview::HtmlPage page(host);
    ASSERT_TRUE(page.Load(html, ""));
    EXPECT_GT(page.Layout(kWidth, kHeight), 0);
    EXPECT_EQ(page.Layout(600, kHeight), 0);
    EXPECT_FALSE(page.IsLoaded());
    EXPECT_EQ(page.Layout(kWidth, kHeight), 0);
}

TEST(PageLimits, EveryShippedHelpPageIsInside)
{
    const std::string folder = VELTRANE_HELP_SOURCE_DIR;
    std::vector<std::string> pages;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".htm") == 0)
                pages.push_back(name);
        }
        closedir(dir);
    }
    ASSERT_GE(pages.size(), 10u);
    for (const std::string& name : pages) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        htmlview::MemoryPageHost host(kWidth, kHeight);
        htmlview::HtmlPage page(host);
        EXPECT_TRUE(page.Load(text.str(), "")) << name;
        EXPECT_GT(page.Layout(kWidth, kHeight), 0) << name;
    }
}

}  // namespace
