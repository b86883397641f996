/*
 * Measures a UTF-8 name once and draws it at its stored per-character advances, cutting it with an
 * ellipsis that is itself a measured CFittedName. Draw works on copies of the text and advances,
 * so one measured name can be drawn into rectangles of any width without being measured again.
 */
#include "browser/FittedName.h"

const char CFittedName::kEllipsis[] = "\xE2\x80\xA6";

CFittedName::CFittedName(const CDC& dc, const CString& text, UINT format) : m_text(text)
{
    m_width = dc.GetDrawnAdvances(text, text.GetLength(), format, m_advances);
    TEXTMETRICA metrics = {};
    dc.GetTextMetrics(&metrics);
    m_height = metrics.tmHeight;
}

void CFittedName::Draw(CDC* dc, const RECT& r, bool centred, const CFittedName& ellipsis) const
{
    const int room = r.right - r.left;
    CString shown = m_text;
    std::vector<INT> advances = m_advances;
    int width = m_width;
    if (width > room) {
        const int before = room - ellipsis.m_width;
        // The characters that fit before the ellipsis, and their bytes.
        size_t kept = 0;
        int bytes = 0;
        width = 0;
        while (kept < advances.size() && width + advances[kept] <= before) {
            width += advances[kept++];
            // advances hold one entry per character but the text is UTF-8 bytes: each kept
            // character moves bytes past its lead byte and every continuation byte (10xxxxxx), so
            // Left(bytes) never splits a character.
            do
                ++bytes;
            while (bytes < m_text.GetLength() && (m_text[bytes] & 0xC0) == 0x80);
        }
        shown = m_text.Left(bytes) + ellipsis.m_text;
        advances.resize(kept);
        advances.insert(advances.end(), ellipsis.m_advances.begin(), ellipsis.m_advances.end());
        width += ellipsis.m_width;
    }
    // The cut width is used for centring; should even the ellipsis be wider than r, nothing is
    // kept and ETO_CLIPPED still keeps the ink inside r.
    const int left = centred ? r.left + (room - width) / 2 : r.left;
    const int top = r.top + (r.bottom - r.top - m_height) / 2;
    dc->ExtTextOut(left, top, ETO_CLIPPED, &r, shown, advances.data());
}
