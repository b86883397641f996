// CDockingTabPaintManager: draws the tab strip of a pane group that holds
// more than one pane. It is steered by three things a theme may change:
//
// The colour set: 21 colour words. SetColorSet(n) fills them from a built-in
// set; a theme may then overwrite single words.
//    0 text of a tab in the back            1 text of the tab in front
//    2 strip background, first row          3 strip background, last row
//    4 tab face in the back, first row      5 tab face in the back, last row
//    6 tab outlines and the strip's edge    7 text of a disabled tab
//    8 line between two tabs in the back    9 face of the tab under the mouse
//   10 face of the tab in front            11 text of the tab under the mouse
//   12 the pane area's edge at the strip   13 .. 19 not used by these appearances
//   20 accent line along the front tab's outer edge
// Built-in sets: 0 the system's colours (button face, shadow, text),
// 1 light blue on white, 2 dark slate with light text.
//
// The appearance: how those colours are used.
//   0 flat: plain faces, separator lines between back tabs
//   1 boxed: every tab outlined
//   2 underlined: flat, with the accent line under the front tab
//   3 gradient: faces as vertical gradients, outlined
//   4 band: gradient strip background, gradient faces, outlined tabs, the
//     front tab in its own face with the accent line along its outer edge
//
// The flag words (8):
//    0 the strip's place: 0 below the panes, 1 above them
//    1 height of the strip in pixels (0: from the font)
//    2 smallest tab width           3 largest tab width (0: no limit)
//    4 space left and right of a tab's text
//    5 the front tab's text in bold (1) or regular (0)
//    6 tabs share the width evenly (1) or are as wide as their text (0)
//    7 hot tracking: the tab under the mouse takes face 9 and text 11 (1)
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"

class CDockingTabPaintManager {
public:
    static const int ColorWords = 21;
    static const int FlagWords = 8;

    enum ColorWord {
        TabText = 0,
        TabTextFront = 1,
        StripFirst = 2,
        StripLast = 3,
        FaceFirst = 4,
        FaceLast = 5,
        Outline = 6,
        TabTextDisabled = 7,
        Separator = 8,
        FaceHot = 9,
        FaceFront = 10,
        TabTextHot = 11,
        PaneEdge = 12,
        Accent = 20,
    };
    enum FlagWord {
        FlagPlace = 0,
        FlagHeight = 1,
        FlagMinWidth = 2,
        FlagMaxWidth = 3,
        FlagTextMargin = 4,
        FlagBoldFront = 5,
        FlagEvenWidths = 6,
        FlagHotTracking = 7,
    };
    enum Appearance {
        AppearanceFlat = 0,
        AppearanceBoxed = 1,
        AppearanceUnderlined = 2,
        AppearanceGradient = 3,
        AppearanceBand = 4,
    };

    CDockingTabPaintManager();
    virtual ~CDockingTabPaintManager() = default;

    // Fills the colour words from built-in set number (0 to 2; others are
    // ignored).
    void SetColorSet(int number);
    int GetColorSet() const { return m_colorSet; }
    // Appearance 0 to 4; others are ignored.
    void SetAppearance(int number);
    int GetAppearance() const { return m_appearance; }

    COLORREF GetColor(int word) const;
    void SetColor(int word, COLORREF colour);
    int GetFlag(int word) const;
    void SetFlag(int word, int value);

    // Rebuilds the tab font from the system's message font.
    void RefreshMetrics();
    int GetStripHeight() const;
    // The strip's rectangle inside a group's client rectangle, and what is
    // left for the panes.
    void SplitClient(const CRect& client, CRect& strip, CRect& panes) const;
    // One rectangle per title, left to right, inside the strip.
    void LayoutTabs(CDC* dc, const CRect& strip, const std::vector<CString>& titles,
                    std::vector<CRect>& tabs) const;
    // front: index of the tab in front; hot: index under the mouse or -1.
    virtual void DrawTabs(CDC* dc, const CRect& strip, const std::vector<CString>& titles,
                          int front, int hot);

private:
    COLORREF m_colors[ColorWords] = {};
    int m_flags[FlagWords] = {};
    int m_colorSet = 0;
    int m_appearance = AppearanceFlat;
    CFont m_font;
    CFont m_boldFont;
};
