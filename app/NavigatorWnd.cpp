/*
 * Keeps a resampled thumbnail of the photo and a frame rectangle in thumbnail pixels, paints both
 * centred in the client area, and turns presses and drags into calls that centre the view.
 * SetImage builds the thumbnail in the available size that CreateOver set, and SetVisibleRect
 * scales the view's fractions onto that thumbnail, so for a new photo it must come after SetImage.
 * A drag moves the view through CenterOn and the release has it call Reprocess.
 */
#include "NavigatorWnd.h"

#include <algorithm>

#include "Resampler32.h"
#include "VeltraneView.h"
#include "controls/Drawing.h"
#include "controls/ParentNotify.h"
#include "platform/framework/dc.h"
#include "res/resource.h"

namespace {

const COLORREF kBackground = RGB(16, 16, 16);
const COLORREF kFrameOuter = RGB(142, 85, 86);
const COLORREF kFrameInner = RGB(222, 165, 166);

}  // namespace

BEGIN_MESSAGE_MAP(CNavigatorWnd, COwnDrawnWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CNavigatorWnd::~CNavigatorWnd() = default;

// Example: a 3000 x 2000 photo in 200 x 150 gives aspect 0.667, width 200 and height 133, which
// fits; a 2000 x 3000 photo gives height 300, too tall, so height 150 and width 150 / 1.5 = 100.
CSize CNavigatorWnd::ThumbnailSize(int width, int height, int availableWidth, int availableHeight)
{
    const double aspect = double(height) / width;
    int tw = availableWidth;
    int th = int(aspect * tw);
    if (th > availableHeight) {
        th = availableHeight;
        tw = int(availableHeight / aspect);
    }
    // A very wide or tall photo, or a tiny panel, still gets a pixel.
    return CSize(std::max(tw, 1), std::max(th, 1));
}

void CNavigatorWnd::PhotoPoint(CPoint point, const CSize& client, const CSize& thumbnail, double* x,
                               double* y)
{
    // Subtracts the margin left by centring the thumbnail, so px and py count from its top-left
    // corner: a 200-wide client with a 100-wide thumbnail has margin 50, and a press at x 75 gives
    // px 25 and x -0.25.
    const int px = point.x - (client.cx - thumbnail.cx) / 2;
    const int py = point.y - (client.cy - thumbnail.cy) / 2;
    *x = double(px) / thumbnail.cx - 0.5;
    *y = double(py) / thumbnail.cy - 0.5;
}

BOOL CNavigatorWnd::CreateOver(CWnd* parent, CWnd* placeholder)
{
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                      IDC_OWN_PANEL))
        return FALSE;
    // One pixel less each way than the placeholder; every later SetImage sizes the thumbnail from
    // these values.
    SetAvailableSize(rect.Width() - 1, rect.Height() - 1);
    return TRUE;
}

void CNavigatorWnd::SetAvailableSize(int width, int height)
{
    m_availableWidth = width;
    m_availableHeight = height;
}

void CNavigatorWnd::SetImage(const CDib32* source)
{
    if (!source || !source->IsValid()) {
        m_thumbnail.Free();
    } else {
        const CSize size = ThumbnailSize(source->GetWidth(), source->GetHeight(), m_availableWidth,
                                         m_availableHeight);
        m_thumbnail.Create(size.cx, size.cy);
        CResampler32().Resize(source->GetBits(), source->GetWidth(), source->GetHeight(),
                              m_thumbnail.GetBits(), size.cx, size.cy);
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CNavigatorWnd::SetVisibleRect(CVeltraneView* view, double left, double top, double right,
                                   double bottom)
{
    m_view = view;
    // Only a rectangle wholly inside the photo is scaled; without a thumbnail the call returns
    // before m_visible changes, though m_view is already updated.
    if (left >= 0 && top >= 0 && right <= 1 && bottom <= 1) {
        if (!m_thumbnail.IsValid())
            return;
        const int tw = m_thumbnail.GetWidth(), th = m_thumbnail.GetHeight();
        // Fractions become thumbnail pixels, truncated: left 0.25 on a 200-wide thumbnail gives x
        // 50.
        m_visible.SetRect(int(left * tw), int(top * th), int(right * tw), int(bottom * th));
    } else {
        m_visible.SetRectEmpty();
    }
    if (GetSafeHwnd())
        RepaintNow(this);
}

void CNavigatorWnd::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    const int tw = m_thumbnail.GetWidth(), th = m_thumbnail.GetHeight();
    // The same centring point places the thumbnail and offsets the frame, so the two line up; with
    // no thumbnail the size is 0 and the point is the client's centre.
    const CPoint at(client.Width() / 2 - tw / 2, client.Height() / 2 - th / 2);
    if (m_thumbnail.IsValid())
        m_thumbnail.Draw(dc, at.x, at.y);
    if (!m_visible.IsRectEmpty()) {
        CRect frame = m_visible;
        frame.OffsetRect(at.x, at.y);
        // Two one-pixel rings: the darker one on the rectangle itself, the lighter one just inside
        // it.
        dc->Draw3dRect(&frame, kFrameOuter, kFrameOuter);
        frame.DeflateRect(1, 1);
        dc->Draw3dRect(&frame, kFrameInner, kFrameInner);
    }
}

bool CNavigatorWnd::CanPan() const
{
    // Without a thumbnail there is nothing to measure the pointer against
    // (the frame of an earlier photo may still be set).
    return m_view && !m_visible.IsRectEmpty() && m_thumbnail.IsValid();
}

void CNavigatorWnd::CenterViewOn(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    double x, y;
    PhotoPoint(point, client.Size(), CSize(m_thumbnail.GetWidth(), m_thumbnail.GetHeight()), &x, &y);
    m_view->CenterOn(x, y);
}

void CNavigatorWnd::OnLButtonDown(UINT, CPoint point)
{
    // The pointer is captured so moves and the release still arrive after it leaves the panel; the
    // flag is set even when panning is impossible, and OnLButtonUp clears it.
    m_dragging = TRUE;
    SetCapture();
    RepaintNow(this);
    if (CanPan())
        CenterViewOn(point);
    // SB_ENDSCROLL goes to the parent through PostParentHScroll on every press, whether or not the
    // view moved.
    PostParentHScroll(this, SB_ENDSCROLL);
}

void CNavigatorWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_dragging && CanPan())
        CenterViewOn(point);
}

void CNavigatorWnd::OnLButtonUp(UINT, CPoint)
{
    // The capture is released only when this window holds it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Reprocess runs once at the end of a drag that could pan; otherwise the flag is simply
    // cleared below.
    if (m_dragging && CanPan()) {
        m_dragging = FALSE;
        m_view->Reprocess();
    }
    m_dragging = FALSE;
    Invalidate(FALSE);
}
