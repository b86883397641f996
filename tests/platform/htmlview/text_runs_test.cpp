// Words of the help pages as the control lays them out and draws them over
// GDI: a heading and a paragraph of a help page in its style sheet, each
// word one run of text. Between two words on a line lies the width of a
// space in their font, and no letter is drawn there.
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dib_fixture.h"
#include "gdi_page_host.h"
#include "gtest_wine.h"
#include "html_page.h"

namespace {

const int kWidth = 300;
const int kHeight = 400;
const COLORREF kPage = RGB(0xf4, 0xf5, 0xf8);   // the help pages' background

// The GDI host of the control, keeping every run of text it draws.
class RecordingHost : public CGdiPageHost {
public:
    struct Run {
        std::string text;
        htmlview::FontHandle font;
        htmlview::Box box;
    };

    void DrawText(const std::string& text, htmlview::FontHandle font, htmlview::Colour colour,
                  const htmlview::Box& box) override
    {
        runs.push_back({text, font, box});
        CGdiPageHost::DrawText(text, font, colour, box);
    }

    std::vector<Run> runs;
};

std::string HelpStyleSheet()
{
    std::ifstream file(VELTRANE_HELP_SOURCE_DIR "/help.css", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(TextRuns, WordsOfAHeadingAndAParagraphAreASpaceApart)
{
    const std::string page = "<html><head><style>" + HelpStyleSheet() +
                             "</style></head><body>"
                             "<h2>Перемещение по снимку</h2>"
                             "<p>Снимок, который больше окна, можно тянуть мышью или прокручивать полосами\n"
                             "прокрутки. Пока снимок движется, показан оригинал без обработки; когда движение\n"
                             "закончено, новая видимая часть обрабатывается.</p></body></html>";
    DibFixture surface(kWidth, kHeight, kPage);
    RecordingHost host;
    host.SetSurface(&surface.dc);
    {
        htmlview::HtmlPage html(host);
        ASSERT_TRUE(html.Load(page, ""));
        html.Layout(kWidth, kHeight);
        html.Draw(0, 0, {0, 0, kWidth, kHeight});
    }
    host.SetSurface(nullptr);

    // The runs of each line, left to right; spaces are not drawn.
    std::map<int, std::vector<RecordingHost::Run>> lines;
    for (const auto& run : host.runs)
        lines[run.box.y].push_back(run);
    ASSERT_GE(lines.size(), 4u) << "the heading and three lines of the paragraph";
    int pairs = 0;
    for (auto& line : lines) {
        auto& runs = line.second;
        std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.box.x < b.box.x; });
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const auto& left = runs[i - 1];
            const auto& right = runs[i];
            ASSERT_EQ(left.font, right.font);
            const int space = host.TextWidth(" ", left.font);
            const int end = left.box.x + host.TextWidth(left.text, left.font);
            ASSERT_GT(space, 2);
            EXPECT_EQ(right.box.x - end, space) << "\"" << left.text << "\" and \"" << right.text << "\"";
            // Letters may reach a pixel past their cell, no further.
            int inked = 0;
            for (int x = end + 1; x < right.box.x - 1; ++x)
                for (int y = left.box.y; y < left.box.y + left.box.height; ++y)
                    inked += surface.At(x, y) != kPage;
            EXPECT_EQ(inked, 0) << "ink in the space after \"" << left.text << "\" (" << end << " to " << right.box.x
                                << " on the line at " << left.box.y << ")";
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 20);
}

}  // namespace
