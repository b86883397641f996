// Words of the help pages as the control lays them out and draws them over
// GDI: a heading and a paragraph of a help page in its style sheet, each
// word one run of text. Between two words on a line lies the width of a
// space in their font, and no letter is drawn there; each word's letters
// stand where the system itself puts them.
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

// The heading (Tahoma 14 pixels, bold) and the paragraph (Tahoma 13
// pixels) of a help page, laid out and drawn on surface by host.
const char kHeading[] = "Перемещение по снимку";

void DrawHelpText(RecordingHost& host, DibFixture& surface)
{
    const std::string page = "<html><head><style>" + HelpStyleSheet() +
                             "</style></head><body>"
                             "<h2>" + std::string(kHeading) + "</h2>"
                             "<p>Снимок, который больше окна, можно тянуть мышью или прокручивать полосами\n"
                             "прокрутки. Пока снимок движется, показан оригинал без обработки; когда движение\n"
                             "закончено, новая видимая часть обрабатывается. Дважды щёлкните миниатюру.</p>"
                             "</body></html>";
    host.SetSurface(&surface.dc);
    {
        htmlview::HtmlPage html(host);
        ASSERT_TRUE(html.Load(page, ""));
        html.Layout(kWidth, kHeight);
        html.Draw(0, 0, {0, 0, kWidth, kHeight});
    }
    host.SetSurface(nullptr);
}

TEST(TextRuns, WordsOfAHeadingAndAParagraphAreASpaceApart)
{
    DibFixture surface(kWidth, kHeight, kPage);
    RecordingHost host;
    DrawHelpText(host, surface);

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

// Small sizes of Tahoma are drawn in black and white, hinted otherwise than
// the font's general measures; were the letters placed at those measures, a
// word would run wider or narrower than drawn ("команд а").
TEST(TextRuns, EachWordIsDrawnAsTheSystemDrawsItAlone)
{
    DibFixture surface(kWidth, kHeight, kPage);
    RecordingHost host;
    DrawHelpText(host, surface);
    ASSERT_GT(host.runs.size(), 20u);

    // The same words, each drawn where the control drew it by the system
    // with nothing but the font: at the glyphs' own advances.
    DibFixture alone(kWidth, kHeight, kPage);
    const auto font = [](int pixels, int weight) {
        LOGFONTA logFont = {};
        logFont.lfHeight = -pixels;
        logFont.lfWeight = weight;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfOutPrecision = OUT_TT_PRECIS;
        logFont.lfQuality = ANTIALIASED_QUALITY;
        lstrcpyA(logFont.lfFaceName, "Tahoma");
        return CreateFontIndirectA(&logFont);
    };
    const HFONT heading = font(14, FW_BOLD), paragraph = font(13, FW_NORMAL);
    SetBkMode(alone.dc.GetSafeHdc(), TRANSPARENT);
    const int headingLine = host.runs.front().box.y;
    for (const auto& run : host.runs) {
        const HGDIOBJ previous = SelectObject(alone.dc.GetSafeHdc(), run.box.y == headingLine ? heading : paragraph);
        alone.dc.TextOut(run.box.x, run.box.y, run.text.c_str(), int(run.text.size()));
        SelectObject(alone.dc.GetSafeHdc(), previous);
    }
    DeleteObject(heading);
    DeleteObject(paragraph);

    int differing = 0, inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool drawn = surface.At(x, y) != kPage;
            inked += drawn;
            differing += drawn != (alone.At(x, y) != kPage);
        }
    ASSERT_GT(inked, 1000);
    EXPECT_EQ(differing, 0) << "of " << inked << " inked pixels";
}

}  // namespace
