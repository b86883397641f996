// CHistogramCtrl: the small RGB histogram above the adjust pane's sliders.
// It smooths the caller's count tables in place, draws the three channels as
// overlapping column graphs over a grey checker into an off-screen bitmap,
// and copies that bitmap to the screen. It ignores the mouse and reports
// nothing to its parent.
#pragma once

#include <windows.h>

#include "Dib32.h"
#include "controls/OwnDrawnWnd.h"
#include "platform/framework/message_map.h"

class CDC;

// The drawing of the histogram apart from the window.
namespace HistogramGraph {

// Twice over: each bin averaged with its upper neighbour, in place and in
// order, then the last bin with the one below it. Fewer than 2 bins are left
// as they are.
void Smooth(UINT* table, int bins);
// The largest of table[0 .. bins - 1] compared as signed values; 0 when all
// are 0 or there are no bins.
int Maximum(const UINT* table, int bins);
// The grey checker of eight squares across, light at the bottom left.
void PaintChecker(CDib32& dib);
// The checker, then per column the channels lifted towards full intensity up
// to their heights, each scaled to its own maximum. tables: red, green, blue.
void Render(CDib32& dib, const UINT* const tables[3], const int maxima[3], int bins);

}  // namespace HistogramGraph

class CHistogramCtrl : public COwnDrawnWnd {
public:
    CHistogramCtrl() = default;
    ~CHistogramCtrl() override;

    // A visible child (id 123456) at rect in the parent's client
    // coordinates; both buffers get rect's size, also when the window could
    // not be made.
    BOOL Create(const RECT& rect, CWnd* parent);
    // Keeps the tables (not owned: they must outlive the last Render),
    // smooths them in place, finds the maxima, renders and invalidates.
    // Tables hold at least n entries.
    void SetHistogram(UINT* red, UINT* green, UINT* blue, int n);
    // Rebuilds the work buffer and the display buffer from the kept tables.
    void Render();
    // The background, the display buffer unscaled and a black outline.
    void Paint(CDC* dc) override;

    const CDib32& GetDisplayBuffer() const { return m_display; }
    int GetMaximum(int channel) const { return m_maxima[channel]; }

protected:
    afx_msg void OnMouseIgnored(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    UINT* m_tables[3] = {nullptr, nullptr, nullptr};
    CDib32 m_work;
    CDib32 m_display;
    int m_bins = 0;
    int m_maxima[3] = {0, 0, 0};
    COLORREF m_background = RGB(255, 255, 255);
};
