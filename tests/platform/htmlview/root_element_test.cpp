// Pages whose style sheets make parts of tables of elements that have no
// table around them, the root among them: the engine builds the missing
// boxes around every part but the root, which has no parent to build in.
#include <string>

#include "gtest_wine.h"
#include "html_page.h"
#include "memory_page_host.h"

namespace {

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
