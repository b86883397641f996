// CFittedName: a name shown on one line inside a rectangle it never leaves.
// It is measured once, at the advances of the glyphs the system draws it
// with (CDC::GetDrawnAdvances), and drawn at them: whole where it fits,
// else cut after the characters that fit before an ellipsis. The favourites
// tabs, the browser's thumbnail captions and the preset grid's names show
// this way.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"

class CFittedName {
public:
    // The ellipsis a cut name ends with (UTF-8).
    static const char kEllipsis[];

    CFittedName() = default;
    // Measures text (UTF-8) in the font selected into dc, with glyphs of
    // format (CDC::GetDrawnGlyphFormat of that font).
    CFittedName(const CDC& dc, const CString& text, UINT format);

    const CString& GetText() const { return m_text; }
    // The width the whole name takes.
    int GetWidth() const { return m_width; }

    // Draws the name on one line in r, in the font selected into dc (the
    // one it was measured in), vertically centred by that font's height,
    // from r's left or centred across r. Wider than r, it is cut after the
    // characters that fit before ellipsis (kEllipsis, measured in the same
    // font). Nothing is drawn outside r.
    void Draw(CDC* dc, const RECT& r, bool centred, const CFittedName& ellipsis) const;

private:
    CString m_text;
    std::vector<INT> m_advances;  // one per character
    int m_width = 0;
    int m_height = 0;  // the font's, for centring the line
};
