/*
 * Measures text ink by comparing pixels with a background colour. InkWidth takes, row by row, the
 * colour most common in that row of the band as background, and widens one column span over every
 * other pixel. InkWidthIn reads pixels from a screenshot, and InkWidthOfText from the text drawn
 * in black into a DibFixture made with white. InkBounds takes each row's colour at one given
 * column as background instead.
 */
#include "text_ink.h"

#include <functional>
#include <map>
#include <vector>

#include "dib_fixture.h"

namespace {

int InkWidth(const std::function<COLORREF(int, int)>& at, const RECT& band)
{
    int left = -1, right = -1;
    for (int y = band.top; y < band.bottom; ++y) {
        std::map<COLORREF, int> counts;
        for (int x = band.left; x < band.right; ++x)
            ++counts[at(x, y)];
        COLORREF background = 0;
        int most = 0;
        // The map iterates in ascending colour order and the test is a strict >, so on a tie the
        // lowest colour value becomes the background.
        for (const auto& c : counts)
            if (c.second > most) {
                background = c.first;
                most = c.second;
            }
        for (int x = band.left; x < band.right; ++x) {
            if (at(x, y) == background)
                continue;
            if (left < 0 || x < left)
                left = x;
            if (x > right)
                right = x;
        }
    }
    // The span is shared by all rows: ink at column 12 in one row and at column 40 in another
    // gives 40 - 12 + 1 = 29.
    return left < 0 ? 0 : right - left + 1;
}

}  // namespace

int InkWidthIn(const ScreenShot& shot, const RECT& band)
{
    return InkWidth([&](int x, int y) { return shot.At(x, y); }, band);
}

RECT InkBounds(const ScreenShot& shot, const RECT& band, int background)
{
    RECT ink = {};
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) {
            if (shot.At(x, y) == shot.At(background, y))
                continue;
            const RECT pixel = {x, y, x + 1, y + 1};
            // UnionRect returns the other rectangle when one is empty, so the first ink pixel
            // becomes the whole bounds.
            UnionRect(&ink, &ink, &pixel);
        }
    return ink;
}

bool InkEndsWithDots(const ScreenShot& shot, const RECT& ink, int background)
{
    const RECT end = InkBounds(shot, RECT{ink.right - 8, ink.top, ink.right, ink.bottom}, background);
    return !IsRectEmpty(&end) && end.bottom - end.top <= 2;
}

int InkWidthOfText(HFONT font, const std::string& text, bool prefixes)
{
    const int width = 2000, height = 80;
    DibFixture dib(width, height, RGB(255, 255, 255));
    HDC dc = dib.dc.GetSafeHdc();
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // Each UTF-8 byte yields at most one UTF-16 unit, so the byte count is always enough room.
    std::vector<wchar_t> wide(text.size() + 1);
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
    RECT r = {10, 10, width - 10, height - 10};
    DrawTextW(dc, wide.data(), units, &r, DT_SINGLELINE | DT_LEFT | DT_TOP | (prefixes ? 0 : DT_NOPREFIX));
    SelectObject(dc, old);
    return InkWidth([&](int x, int y) { return dib.At(x, y); }, RECT{0, 0, width, height});
}
