/*
 * Draws a pane group's tab strip from three pieces of state: the colour words, filled whole from a
 * built-in set and open to single overwrites; the flag words, which steer size and placement; and
 * an appearance number that picks a row of traits. SplitClient carves the strip out of a group's
 * client rectangle, LayoutTabs turns the titles into tab rectangles, and DrawTabs paints the
 * background, edge line, faces and titles over that layout. Both fonts come from the system's
 * message font and must exist before any height or width is measured, which the constructor
 * ensures.
 */
#include "platform/toolkit/docking_tab_paint_manager.h"

#include <algorithm>

#include "platform/toolkit/draw_guards.h"
#include "platform/toolkit/gradient.h"

namespace {

// One row per appearance, read by DrawTabs: a gradient strip background, gradient faces for back
// tabs, outlined tabs, separator lines between unoutlined back tabs, and the accent band on the
// front tab; outlined or accent also outlines the front tab.
struct AppearanceTraits {
    bool gradientStrip;
    bool gradientFaces;
    bool outlined;
    bool separators;
    bool accent;
};

// Indexed by appearance number.
const AppearanceTraits kAppearances[] = {
    {false, false, false, true, false},  // flat
    {false, false, true, false, false},  // boxed
    {false, false, false, true, true},   // underlined
    {false, true, true, false, false},   // gradient
    {true, true, true, false, true},     // band
};

}  // namespace

CDockingTabPaintManager::CDockingTabPaintManager()
{
    m_flags[FlagPlace] = 0;
    m_flags[FlagHeight] = 0;
    m_flags[FlagMinWidth] = 24;
    m_flags[FlagMaxWidth] = 0;
    m_flags[FlagTextMargin] = 6;
    m_flags[FlagBoldFront] = 0;
    m_flags[FlagEvenWidths] = 0;
    m_flags[FlagHotTracking] = 0;
    // Colours and fonts are set here so that GetStripHeight and LayoutTabs work before any theme
    // touches this object.
    SetColorSet(0);
    RefreshMetrics();
}

// The fixed colour sets 1 (light blue) and 2 (dark slate), word by word.
const COLORREF kLightSet[CDockingTabPaintManager::ColorWords] = {
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(228, 236, 247), RGB(199, 216, 237),
    RGB(252, 253, 254), RGB(219, 230, 244), RGB(141, 178, 227), RGB(141, 141, 141),
    RGB(141, 178, 227), RGB(255, 231, 162), RGB(255, 255, 255), RGB(0, 0, 0),
    RGB(141, 178, 227), 0, 0, 0, 0, 0, 0, 0, RGB(255, 189, 105)};
const COLORREF kSlateSet[CDockingTabPaintManager::ColorWords] = {
    RGB(220, 222, 228), RGB(255, 255, 255), RGB(70, 74, 86),    RGB(54, 58, 68),
    RGB(88, 93, 108),   RGB(70, 74, 86),    RGB(30, 31, 34),    RGB(140, 144, 152),
    RGB(30, 31, 34),    RGB(110, 116, 132), RGB(120, 126, 140), RGB(255, 255, 255),
    RGB(30, 31, 34),    0, 0, 0, 0, 0, 0, 0, RGB(85, 152, 233)};

void CDockingTabPaintManager::SetColorSet(int number)
{
    // An unknown number returns early, leaving both the colours and m_colorSet as they were.
    if (number == 1 || number == 2) {
        const COLORREF* set = number == 1 ? kLightSet : kSlateSet;
        std::copy(set, set + ColorWords, m_colors);
    } else if (number == 0) {
        // The system's button colours.
        const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF text = GetSysColor(COLOR_BTNTEXT), light = GetSysColor(COLOR_BTNHIGHLIGHT);
        // Set 0 copies the system colours current at this call.
        const COLORREF system[ColorWords] = {
            text,  text,  face, face, face,  face, shadow, GetSysColor(COLOR_GRAYTEXT),
            shadow, light, light, text, shadow, 0, 0, 0, 0, 0, 0, 0,
            GetSysColor(COLOR_HIGHLIGHT)};
        std::copy(system, system + ColorWords, m_colors);
    } else {
        return;
    }
    m_colorSet = number;
}

void CDockingTabPaintManager::SetAppearance(int number)
{
    // Rejecting out-of-range numbers keeps m_appearance a valid index into kAppearances for
    // DrawTabs.
    if (number >= 0 && number < int(sizeof kAppearances / sizeof kAppearances[0]))
        m_appearance = number;
}

COLORREF CDockingTabPaintManager::GetColor(int word) const
{
    // Out-of-range words read as black.
    return word >= 0 && word < ColorWords ? m_colors[word] : RGB(0, 0, 0);
}

void CDockingTabPaintManager::SetColor(int word, COLORREF colour)
{
    if (word >= 0 && word < ColorWords)
        m_colors[word] = colour;
}

int CDockingTabPaintManager::GetFlag(int word) const
{
    return word >= 0 && word < FlagWords ? m_flags[word] : 0;
}

void CDockingTabPaintManager::SetFlag(int word, int value)
{
    if (word >= 0 && word < FlagWords)
        m_flags[word] = value;
}

void CDockingTabPaintManager::RefreshMetrics()
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTA font = metrics.lfMessageFont;
    // The old font handles are released before new ones are made, so calling this again replaces
    // both fonts.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&font);
    // The bold font differs from the regular one only in weight.
    font.lfWeight = FW_BOLD;
    m_boldFont.DeleteObject();
    m_boldFont.CreateFontIndirect(&font);
}

int CDockingTabPaintManager::GetStripHeight() const
{
    if (m_flags[FlagHeight] > 0)
        return m_flags[FlagHeight];
    LOGFONTA font = {};
    m_font.GetLogFont(&font);
    // A negative lfHeight is a character height, so its magnitude is taken; at least 11, plus 10
    // pixels of padding. For example, lfHeight -12 gives 22, and lfHeight 0 gives 21.
    return std::max(int(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight), 11) + 10;
}

void CDockingTabPaintManager::SplitClient(const CRect& client, CRect& strip, CRect& panes) const
{
    strip = client;
    panes = client;
    // The strip never exceeds the client: in a 100 pixel tall client with height 22 and the strip
    // below, the strip spans 78 to 100 and the panes 0 to 78.
    int height = std::min(GetStripHeight(), client.Height());
    if (m_flags[FlagPlace] == 1) {
        strip.bottom = strip.top + height;
        panes.top = strip.bottom;
    } else {
        strip.top = strip.bottom - height;
        panes.bottom = strip.top;
    }
}

void CDockingTabPaintManager::LayoutTabs(CDC* dc, const CRect& strip,
                                         const std::vector<CString>& titles,
                                         std::vector<CRect>& tabs) const
{
    tabs.clear();
    if (titles.empty())
        return;
    const int count = int(titles.size());
    // Two pixels are kept free at each end of the strip; tabs start at left + 2.
    const int available = std::max(strip.Width() - 4, 0);
    std::vector<int> widths(count);
    {
        // Widths are measured in the bold font, so a front tab drawn bold still fits its measured
        // width.
        CFontSelection font(dc, HFONT(m_boldFont.GetSafeHandle()));
        for (int i = 0; i < count; ++i) {
            int w = m_flags[FlagEvenWidths] ? available / count
                                            : dc->GetTextExtent(titles[i]).cx +
                                                  2 * m_flags[FlagTextMargin];
            w = std::max(w, m_flags[FlagMinWidth]);
            if (m_flags[FlagMaxWidth] > 0)
                w = std::min(w, m_flags[FlagMaxWidth]);
            widths[i] = w;
        }
    }
    // Tabs that do not fit share the strip evenly.
    int total = 0;
    for (int w : widths)
        total += w;
    // Overflow replaces every width, ignoring the minimum: available 200 with measured widths 90,
    // 80 and 70 (total 240) gives three tabs of 66.
    if (total > available)
        for (int& w : widths)
            w = available / count;
    int x = strip.left + 2;
    const bool below = m_flags[FlagPlace] != 1;
    for (int w : widths) {
        CRect tab(x, strip.top, x + w, strip.bottom);
        // Each tab leaves a two-pixel gap on the side away from the panes.
        if (below)
            tab.bottom -= 2;
        else
            tab.top += 2;
        tabs.push_back(tab);
        x += w;
    }
}

void CDockingTabPaintManager::DrawTabs(CDC* dc, const CRect& strip,
                                       const std::vector<CString>& titles, int front, int hot)
{
    const AppearanceTraits& look = kAppearances[m_appearance];
    const bool below = m_flags[FlagPlace] != 1;
    if (look.gradientStrip)
        FillGradient(dc, strip, m_colors[StripFirst], m_colors[StripLast], FALSE);
    else
        dc->FillSolidRect(&strip, m_colors[StripFirst]);
    // The edge between the strip and the panes.
    int edgeY = below ? strip.top : strip.bottom - 1;
    dc->FillSolidRect(strip.left, edgeY, strip.Width(), 1, m_colors[PaneEdge]);

    std::vector<CRect> tabs;
    LayoutTabs(dc, strip, titles, tabs);
    dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < int(tabs.size()); ++i) {
        CRect tab = tabs[i];
        const bool isFront = i == front;
        const bool isHot = !isFront && i == hot && m_flags[FlagHotTracking];
        // With FlagPlace 1 the strip is above, so the front tab's outline runs from the bottom
        // corner up, across the top, and back down, staying open toward the panes.
        if (isFront) {
            // The front tab joins the pane area: it covers the edge line.
            CRect face = tab;
            if (below)
                face.top = strip.top;
            else
                face.bottom = strip.bottom;
            dc->FillSolidRect(&face, m_colors[FaceFront]);
            if (look.outlined || look.accent) {
                CPenSelection pen(dc, m_colors[Outline]);
                int outer = below ? face.bottom - 1 : face.top;
                dc->MoveTo(face.left, below ? face.top : face.bottom);
                dc->LineTo(face.left, outer);
                dc->LineTo(face.right - 1, outer);
                // LineTo leaves out its end pixel, so ending one pixel past the face's pane-side
                // edge draws that edge row too.
                dc->LineTo(face.right - 1, below ? face.top - 1 : face.bottom);
            }
            // The two-pixel accent band sits just inside the outline on the tab's outer side.
            if (look.accent)
                dc->FillSolidRect(face.left + 1, below ? face.bottom - 3 : face.top + 1,
                                  face.Width() - 2, 2, m_colors[Accent]);
        } else {
            COLORREF first = isHot ? m_colors[FaceHot] : m_colors[FaceFirst];
            COLORREF last = isHot ? m_colors[FaceHot] : m_colors[FaceLast];
            CRect face = tab;
            // Back tabs start one pixel below the edge line so it stays visible under them.
            if (below)
                face.top += 1;
            if (look.gradientFaces)
                FillGradient(dc, face, first, last, FALSE);
            else
                dc->FillSolidRect(&face, first);
            if (look.outlined) {
                CPenSelection pen(dc, m_colors[Outline]);
                dc->MoveTo(face.left, face.top);
                dc->LineTo(face.left, face.bottom - 1);
                dc->LineTo(face.right - 1, face.bottom - 1);
                dc->LineTo(face.right - 1, face.top - 1);
            } else if (look.separators && i + 1 < int(tabs.size()) && i + 1 != front) {
                dc->FillSolidRect(face.right - 1, face.top + 3, 1, face.Height() - 6,
                                  m_colors[Separator]);
            }
        }
        COLORREF text = isFront ? m_colors[TabTextFront]
                                : isHot ? m_colors[TabTextHot] : m_colors[TabText];
        dc->SetTextColor(text);
        // The font is selected per tab, so only the front tab is drawn in bold, and only when
        // FlagBoldFront is set.
        CFontSelection font(dc, HFONT((isFront && m_flags[FlagBoldFront] ? m_boldFont : m_font)
                                          .GetSafeHandle()));
        CRect textRect = tab;
        textRect.DeflateRect(m_flags[FlagTextMargin] / 2, 0);
        // DT_NOPREFIX shows '&' literally, and DT_END_ELLIPSIS shortens titles that no longer fit
        // after overflow narrows the tabs.
        dc->DrawText(titles[i], &textRect,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}
