/*
 * Draws a thin progress band by hand. Create and Move place the window as a 6-pixel band along the
 * bottom of a given rectangle and keep that band in m_placement. SetProgress, or a caller writing
 * through GetFractionTarget, sets the fraction, and Paint fills an edge, a track and a filled part
 * whose width FilledWidth takes from the placement. The band starts hidden, and Show clears the
 * cached filled width before it shows or hides the window.
 */
#include "ProgressStrip.h"

#include "controls/ColourScheme.h"
#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"
#include "res/resource.h"

namespace {

const COLORREF kEdge = RGB(61, 66, 78);
const COLORREF kTrack = RGB(90, 105, 121);

}  // namespace

BOOL CProgressStrip::Create(const RECT& rect, CWnd* parent)
{
    const CRect area(rect.left + 3, rect.bottom - 6, rect.right - 3, rect.bottom);
    m_placement = area;
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, area, parent,
                      IDC_OWN_DISPLAY))
        return FALSE;
    m_shown = SW_HIDE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void CProgressStrip::Move(const RECT& rect)
{
    m_placement = CRect(rect.left + 1, rect.bottom - 6, rect.right - 1, rect.bottom);
    MoveWindow(&m_placement, TRUE);
}

void CProgressStrip::SetProgress(int percent)
{
    m_fraction = percent * 0.01;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CProgressStrip::Show(int showCommand)
{
    m_filledWidth = 0;
    ShowWindow(showCommand);
    m_shown = showCommand;
}

int CProgressStrip::FilledWidth() const
{
    // Example: a placement 200 pixels wide at fraction 0.333 gives 66, because the cast drops the
    // rest.
    return int((m_placement.right - m_placement.left) * m_fraction);
}

void CProgressStrip::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kEdge);
    CRect inner = client;
    inner.DeflateRect(1, 1);
    dc->FillSolidRect(&inner, kTrack);
    m_filledWidth = FilledWidth();
    dc->FillSolidRect(inner.left, inner.top, m_filledWidth, inner.Height(), ColourSliderFill);
}
