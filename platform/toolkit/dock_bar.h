// CDockBar: one edge of the frame that command bars dock on: a child
// window of the frame holding its bars in rows (counted from the frame's
// border), each bar at its offset along the row as far as there is room.
// Hidden bars keep their rows and offsets but take no room.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/wnd.h"
#include "platform/toolkit/bar_types.h"

class CXTPCommandBar;

class CDockBar : public CWnd {
public:
    explicit CDockBar(XTPBarPosition position) : m_position(position) {}
    ~CDockBar() override;

    BOOL Create(CWnd* frame);
    XTPBarPosition GetPosition() const { return m_position; }
    bool IsVertical() const { return IsVerticalPosition(m_position); }

    void AddBar(CXTPCommandBar* bar);
    void RemoveBar(CXTPCommandBar* bar);
    bool HasBar(const CXTPCommandBar* bar) const;
    // The rows that show at least one bar.
    int GetRowCount() const;
    // Lays the visible bars out for `length` pixels along the edge and
    // answers the edge's thickness; Apply then moves the bar windows.
    int CalcLayout(int length);
    void Apply();
    // The row number a point (in client coordinates) falls in: a point
    // before the first row or past the last makes a new row there.
    int RowFromPoint(CPoint point) const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    struct Placed {
        CXTPCommandBar* bar;
        CRect rect;
    };
    XTPBarPosition m_position;
    std::vector<CXTPCommandBar*> m_bars;
    std::vector<Placed> m_placed;
    std::vector<std::pair<int, int>> m_rowSpans;  // start and end of each row shown, across the edge
    std::vector<int> m_rowNumbers;               // the row number of each row shown
    int m_rowsInAll = 0;                         // rows of shown and hidden bars
};
