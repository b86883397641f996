/*
 * Holds the command bars docked on one edge and lays them out in rows. CalcLayout groups the bars
 * by row number, places the visible ones and records the span of each shown row. Apply moves the
 * bar windows to those places. RowFromPoint and OnPaint read the same spans: the first to find the
 * row under a point, the second to draw one-pixel lines between rows. CalcLayout must run first
 * for the others to see current rows.
 */
#include "platform/toolkit/dock_bar.h"

#include <algorithm>
#include <map>

#include "platform/framework/dc.h"
#include "platform/toolkit/buffered_dc.h"
#include "platform/toolkit/command_bar.h"
#include "platform/toolkit/paint_manager.h"

BEGIN_MESSAGE_MAP(CDockBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDockBar::~CDockBar()
{
    DestroyWindow();
}

BOOL CDockBar::Create(CWnd* frame)
{
    LPCSTR cls = AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW));
    return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    CRect(0, 0, 0, 0), frame, 0xE81B + UINT(m_position));
}

void CDockBar::AddBar(CXTPCommandBar* bar)
{
    if (!HasBar(bar))
        m_bars.push_back(bar);
}

void CDockBar::RemoveBar(CXTPCommandBar* bar)
{
    // Dropping the bar's placement as well keeps a later Apply from moving a bar that has left
    // this edge.
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
    m_placed.erase(std::remove_if(m_placed.begin(), m_placed.end(),
                                  [bar](const Placed& p) { return p.bar == bar; }),
                   m_placed.end());
}

bool CDockBar::HasBar(const CXTPCommandBar* bar) const
{
    return std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end();
}

int CDockBar::GetRowCount() const
{
    return int(m_rowSpans.size());
}

int CDockBar::CalcLayout(int length)
{
    // Rows in order; in a row the bars by their offsets. A hidden bar keeps
    // its row and offset, so that it comes back where it was: rows are
    // numbered over every bar, and only the visible ones take room.
    std::map<int, std::vector<CXTPCommandBar*>> rows;
    for (CXTPCommandBar* bar : m_bars)
        rows[bar->m_row].push_back(bar);
    m_placed.clear();
    m_rowSpans.clear();
    m_rowNumbers.clear();
    m_rowsInAll = 0;
    int across = 0;
    for (auto& row : rows) {
        // Rows are renumbered densely in the map's ascending order, so rows 2, 5 and 9 become 0, 1
        // and 2. The new number is written back to every bar, hidden ones included.
        const int number = m_rowsInAll++;
        std::vector<CXTPCommandBar*> shown;
        for (CXTPCommandBar* bar : row.second) {
            bar->m_row = number;
            if (bar->IsBarVisible())
                shown.push_back(bar);
        }
        if (shown.empty())
            continue;
        std::stable_sort(shown.begin(), shown.end(),
                         [](CXTPCommandBar* a, CXTPCommandBar* b) { return a->m_offset < b->m_offset; });
        if (!m_rowSpans.empty())
            across += 1;  // the line between two rows
        int thickness = 0, along = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            CXTPCommandBar* bar = shown[i];
            int start = std::max(along, bar->m_offset);
            // Leave each bar after this one at least a small piece.
            int room = length - start - int(shown.size() - 1 - i) * 24;
            if (room < 24) {
                // When the offsets leave too little room, the bar is pulled back so that it and
                // the bars after it fit at 24 pixels each before the end. Room never drops below
                // 24, even past the length.
                start = std::max(along, length - int(shown.size() - i) * 24);
                room = std::max(24, length - start);
            }
            CSize size = bar->CalcLayout(room);
            int extent = IsVertical() ? size.cy : size.cx;
            int thick = IsVertical() ? size.cx : size.cy;
            // A bar may answer a size larger than offered; clipping it to room keeps it out of the
            // next bar's place.
            extent = std::min(extent, room);
            CRect r = IsVertical() ? CRect(across, start, across + thick, start + extent)
                                   : CRect(start, across, start + extent, across + thick);
            m_placed.push_back({bar, r});
            along = start + extent;
            thickness = std::max(thickness, thick);
        }
        m_rowSpans.emplace_back(across, across + thickness);
        m_rowNumbers.push_back(number);
        across += thickness;
    }
    // Bars on the bottom and right edges count their rows from the border.
    if (m_position == xtpBarBottom || m_position == xtpBarRight) {
        // Mirroring across the total thickness puts the first row against the border. With across
        // 50, a rect spanning 0..22 becomes 28..50.
        for (Placed& p : m_placed)
            p.rect = IsVertical() ? CRect(across - p.rect.right, p.rect.top, across - p.rect.left, p.rect.bottom)
                                  : CRect(p.rect.left, across - p.rect.bottom, p.rect.right, across - p.rect.top);
        for (auto& span : m_rowSpans)
            span = {across - span.second, across - span.first};
    }
    return across;
}

void CDockBar::Apply()
{
    for (const Placed& p : m_placed) {
        // A bar without a window keeps its placement but is not moved.
        if (!p.bar->m_hWnd)
            continue;
        p.bar->SetWindowPos(nullptr, p.rect.left, p.rect.top, p.rect.Width(), p.rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        p.bar->UpdateTooltips();
        p.bar->Invalidate(FALSE);
    }
    Invalidate(FALSE);
}

int CDockBar::RowFromPoint(CPoint point) const
{
    int across = IsVertical() ? point.x : point.y;
    bool fromFar = m_position == xtpBarBottom || m_position == xtpBarRight;
    for (size_t i = 0; i < m_rowSpans.size(); ++i)
        if (across >= m_rowSpans[i].first && across < m_rowSpans[i].second)
            return m_rowNumbers[i];
    // When no row is shown, every point makes a new row after all rows, hidden ones included.
    if (m_rowSpans.empty())
        return m_rowsInAll;
    // On the bottom and right edges the first row lies at the far side, so a point past it counts
    // as before all rows and gets -1. A point on the other side gets m_rowsInAll.
    bool beforeAll = fromFar ? across >= m_rowSpans.front().second : across < m_rowSpans.front().first;
    return beforeAll ? -1 : m_rowsInAll;
}

BOOL CDockBar::OnEraseBkgnd(CDC*)
{
    // Nothing is erased here, because OnPaint fills the whole client area through a buffered DC.
    return TRUE;
}

void CDockBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CBufferedDC buffer(&paint, client);
    CCommandBarPaintManager* pm = XTPPaintManager();
    pm->FillDockBar(&buffer, this);
    // Lines are drawn only between shown rows, on the pixel CalcLayout left free: just before a
    // row's start on top and left edges, and at its end on bottom and right edges.
    for (size_t i = 1; i < m_rowSpans.size(); ++i) {
        int line = m_position == xtpBarBottom || m_position == xtpBarRight ? m_rowSpans[i].second
                                                                            : m_rowSpans[i].first - 1;
        if (IsVertical())
            buffer.FillSolidRect(line, client.top, 1, client.Height(), pm->GetColor(xtpColorDockRowLine));
        else
            buffer.FillSolidRect(client.left, line, client.Width(), 1, pm->GetColor(xtpColorDockRowLine));
    }
}
