/*
 * Turns three channel count tables into a picture. SetHistogram keeps pointers to the caller's
 * tables, smooths each in place and records its largest value. Render then paints a grey checker
 * into the work buffer, brightens each channel's byte in every column up to its scaled bin height,
 * and hands the result to the display buffer through CopyFrom. Paint draws the display buffer
 * unscaled. Button and move messages go to an empty handler.
 */
#include "controls/HistogramCtrl.h"

#include <algorithm>

#include "platform/framework/dc.h"
#include "res/resource.h"

namespace HistogramGraph {

namespace {

const BYTE kLightSquare = 113;
const BYTE kDarkSquare = 105;
const int kColumnWeight = 160;  // how far a channel's column is lifted, of 256
const int kTopWeight = 60;      // the column's top pixel, darker than the rest

}  // namespace

void Smooth(UINT* table, int bins)
{
    if (bins < 2)
        return;
    // Each pass reads table[i + 1] before it changes, but the last bin uses the new table[bins -
    // 2]. Example with {4, 8, 0}: the first pass gives {6, 4, 2}, the second {5, 3, 2}.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < bins - 1; ++i)
            table[i] = (table[i] + table[i + 1]) / 2;
        table[bins - 1] = (table[bins - 2] + table[bins - 1]) / 2;
    }
}

int Maximum(const UINT* table, int bins)
{
    int maximum = 0;
    for (int i = 0; i < bins; ++i)
        maximum = std::max(maximum, int(table[i]));
    return maximum;
}

void PaintChecker(CDib32& dib)
{
    const int width = dib.GetWidth(), height = dib.GetHeight();
    // A counter flips the shade once it passes cell and then restarts at 0. So the first square is
    // cell pixels wide and each later one cell + 1: at width 64, columns 0 to 7, then 8 to 16.
    const int cell = width / 8;
    BYTE* bits = dib.GetBits();
    bool rowLight = true;
    int rowCount = 0;
    for (int y = 0; y < height; ++y) {
        if (++rowCount > cell) {
            rowLight = !rowLight;
            rowCount = 0;
        }
        bool light = rowLight;
        int count = 0;
        BYTE* pixel = bits + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x, pixel += 4) {
            if (++count > cell) {
                light = !light;
                count = 0;
            }
            pixel[0] = pixel[1] = pixel[2] = light ? kLightSquare : kDarkSquare;
        }
    }
}

void Render(CDib32& dib, const UINT* const tables[3], const int maxima[3], int bins)
{
    if (!dib.IsValid())
        return;
    dib.Clear();
    PaintChecker(dib);
    if (bins < 1)
        return;
    const int width = dib.GetWidth(), height = dib.GetHeight();
    double scale[3];
    // Each channel is scaled to its own maximum, taken as at least 1. Example: height 100 and
    // maximum 400 put a bin of 200 at top 50, and the largest bin at row 99.
    for (int c = 0; c < 3; ++c)
        scale[c] = double(height) / std::max(maxima[c], 1);
    BYTE* bits = dib.GetBits();
    for (int x = 0; x < width; ++x) {
        // The last bin in the tables is bins - 1: the tables may hold no more.
        const int bin = std::min(int(x * (255.0 / width)), bins - 1);
        int top[3];
        for (int c = 0; c < 3; ++c)
            top[c] = std::clamp(int(tables[c][bin] * scale[c]), 0, height - 1);
        for (int y = 0; y < height; ++y) {
            BYTE* pixel = bits + (size_t(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                if (y > top[c])
                    continue;
                const int weight = y == top[c] ? kTopWeight : kColumnWeight;
                BYTE& value = pixel[2 - c];  // red is byte 2, blue byte 0
                // Blends the byte toward 255 by weight / 256: a dark square's 105 becomes 198
                // inside a column and 139 on its top pixel.
                value = BYTE(((255 - weight) * value + 255 * weight) >> 8);
            }
        }
    }
}

}  // namespace HistogramGraph

BEGIN_MESSAGE_MAP(CHistogramCtrl, COwnDrawnWnd)
    AFX_WND_ENTRY(WM_LBUTTONDOWN, AfxSig_v_u_pt, void(UINT, CPoint), OnMouseIgnored)
    AFX_WND_ENTRY(WM_MOUSEMOVE, AfxSig_v_u_pt, void(UINT, CPoint), OnMouseIgnored)
    AFX_WND_ENTRY(WM_LBUTTONUP, AfxSig_v_u_pt, void(UINT, CPoint), OnMouseIgnored)
END_MESSAGE_MAP()

CHistogramCtrl::~CHistogramCtrl() = default;

BOOL CHistogramCtrl::Create(const RECT& rect, CWnd* parent)
{
    const BOOL created = CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                      rect, parent, IDC_OWN_DISPLAY);
    if (created)
        ShowWindow(SW_SHOW);
    m_work.Create(rect.right - rect.left, rect.bottom - rect.top);
    m_display.Create(rect.right - rect.left, rect.bottom - rect.top);
    return created;
}

void CHistogramCtrl::SetHistogram(UINT* red, UINT* green, UINT* blue, int n)
{
    m_tables[0] = red;
    m_tables[1] = green;
    m_tables[2] = blue;
    for (int c = 0; c < 3; ++c) {
        // The caller's tables change here, so passing the same tables again smooths them a second
        // time.
        HistogramGraph::Smooth(m_tables[c], n);
        m_maxima[c] = HistogramGraph::Maximum(m_tables[c], n);
    }
    m_bins = n;
    Render();
    // The handle check lets this run before Create.
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CHistogramCtrl::Render()
{
    if (!m_tables[0])
        return;
    HistogramGraph::Render(m_work, m_tables, m_maxima, m_bins);
    m_display.CopyFrom(m_work);
}

void CHistogramCtrl::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_background);
    m_display.Draw(dc, 0, 0);
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&client);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CHistogramCtrl::OnMouseIgnored(UINT, CPoint)
{
}
