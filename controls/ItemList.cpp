/*
 * An owner-painted list that the user scrolls by dragging. Names, paths and data sit in three
 * arrays at the same index, and m_offset is where row 0's top lies in client pixels. Paint derives
 * m_limit, the offset at which the last row ends at the bottom, and the strip's thumb rectangle.
 * The mouse handlers read both, so they act on the last painted state. A press captures the mouse
 * and becomes a row drag once the pointer moves more than kWobble pixels; otherwise the release
 * selects. While the offset is outside 0 to m_limit and no button is down, Paint sets a timer. Its
 * handler kills it, takes one SpringStep and repaints.
 */
#include "controls/ItemList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"
#include "controls/ParentNotify.h"
#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/module.h"
#include "res/resource.h"

namespace {

const int kWobble = 4;  // pixels the pointer may move before a press becomes a drag
const UINT kSpringDelay = 15;
const double kSpringIn = 0.2;                 // share of the way back per step from below
const double kSpringOut = 0.7142857142857143;  // what is kept per step from above

const COLORREF kSelectedTop = RGB(149, 182, 223);
const COLORREF kSelectedBottom = RGB(68, 121, 183);
const COLORREF kSelectedText = RGB(255, 255, 225);
const COLORREF kHoverTop = RGB(182, 187, 200);
const COLORREF kHoverBottom = RGB(172, 177, 190);
const COLORREF kRow = RGB(162, 167, 180);
const COLORREF kStrip = RGB(92, 97, 110);
const COLORREF kStripActive = RGB(72, 77, 90);
const COLORREF kThumb = RGB(162, 167, 180);
const COLORREF kThumbHover = RGB(192, 197, 210);
const COLORREF kThumbDragged = RGB(212, 217, 230);
const COLORREF kFrame = RGB(64, 64, 64);

// Rounds a quotient toward minus infinity, so a point just above the first
// row is row -1 and not row 0.
int FloorDiv(int a, int b)
{
    // Example with b = 16: -1 and -16 give -1, and -17 gives -2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

BEGIN_MESSAGE_MAP(CItemList, COwnDrawnWnd)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CItemList::CItemList()
{
    m_handCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_HAND_CURSOR));
}

CItemList::~CItemList()
{
    if (m_handCursor)
        ::DestroyCursor(m_handCursor);
    RemoveAll();
}

void CItemList::LoadImages(UINT bitmapId, int cellWidth)
{
    HANDLE image = ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP,
                                0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS);
    // On failure the earlier images and flag stay as they were.
    if (!image)
        return;
    CBitmap bitmap;
    bitmap.Attach(image);
    BITMAP info = {};
    bitmap.GetObject(sizeof info, &info);
    // Deleting first lets a second call replace the list; the cell height is the bitmap's height.
    m_images.DeleteImageList();
    m_images.Create(cellWidth, info.bmHeight, ILC_COLOR8 | ILC_MASK, 0, 1);
    m_images.Add(&bitmap, RGB(255, 0, 255));
    m_imagesLoaded = TRUE;
}

BOOL CItemList::CreateInPlaceOf(CWnd* parent, CWnd* placeholder, int width)
{
    CRect rect;
    placeholder->GetWindowRect(&rect);
    // The placeholder's screen rectangle becomes parent client coordinates. The placeholder is
    // hidden even when Create fails.
    parent->ScreenToClient(&rect);
    if (width > 0)
        rect.right = rect.left + width;
    const BOOL created = Create(rect, parent);
    placeholder->ShowWindow(SW_HIDE);
    return created;
}

BOOL CItemList::Create(const RECT& rect, CWnd* parent)
{
    if (GetSafeHwnd()) {
        ShowWindow(SW_SHOW);
        return TRUE;
    }
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                      IDC_OWN_LIST))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CItemList::AddItem(const CString& name, const CString& path, DWORD data)
{
    m_names.Add(name);
    m_paths.Add(path);
    m_data.Add(data);
}

void CItemList::RemoveAll()
{
    m_names.RemoveAll();
    m_paths.RemoveAll();
    m_data.RemoveAll();
}

CString CItemList::GetSelectedPath() const
{
    return IsRow(m_selection) ? m_paths[m_selection] : CString();
}

void CItemList::SelectIndex(int index)
{
    if (!IsRow(index))
        return;
    m_selection = index;
    EnsureVisible();
}

BOOL CItemList::SelectItem(const CString& name, const CString& path, DWORD data)
{
    auto select = [&](auto matches) {
        for (int i = 0; i < GetCount(); ++i) {
            if (matches(i)) {
                SelectIndex(i);
                return true;
            }
        }
        return false;
    };
    // All rows are searched by name before any by path, so a late name match beats an early path
    // match. An empty name or path, or data 0, skips that search.
    if (!name.IsEmpty() && select([&](int i) { return m_names[i].CompareNoCase(name) == 0; }))
        return TRUE;
    if (!path.IsEmpty() && select([&](int i) { return m_paths[i].CompareNoCase(path) == 0; }))
        return TRUE;
    if (data != 0 && select([&](int i) { return m_data[i] == data; }))
        return TRUE;
    return FALSE;
}

void CItemList::EnsureVisible()
{
    if (m_selection < 0) {
        m_offset = 0;
    } else {
        CRect client;
        if (GetSafeHwnd())
            GetClientRect(&client);
        // Example: a client 64 high, offset 0 and selection 5 give top 80, and the row would end
        // at 96. So the offset becomes 0 - 80 + 48 = -32, and the row starts at 48.
        const int top = m_offset + kRowHeight * m_selection;
        if (client.Height() < top + kRowHeight)
            m_offset = client.top - kRowHeight * m_selection + 3 * kRowHeight;
        else if (top < 0)
            m_offset = -kRowHeight * m_selection;
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

int CItemList::RowAt(int, int y) const
{
    // Only y counts. Example: offset -20 and y 5 give 25 / 16, row 1.
    return FloorDiv(y - m_offset, kRowHeight);
}

int CItemList::SpringStep(int offset, int limit)
{
    // Pulled past the end: each step moves a fifth of the way to the target, snapping once within
    // kWobble. When all rows fit, limit is above 0 and the target is 0. Example: limit -40 and
    // offset -100 give -88.
    if (offset < 0 && offset < limit) {
        const int target = limit > 0 ? 0 : limit;
        offset = target - offset > kWobble ? int(offset + (target - offset) * kSpringIn) : target;
    }
    // Pushed down past the top: 20 becomes 14, 10, 7, 5 and then 0.
    if (offset > 0) {
        offset = int(offset * kSpringOut);
        if (offset <= kWobble)
            offset = 0;
    }
    return offset;
}

CRect CItemList::StripThumb(int offset, int limit, const CRect& client)
{
    const int height = client.Height();
    // Example: height 100 and ten rows give limit -60 and length 40. Offset -30 puts the thumb at
    // 30 to 70, offset -60 at 60 to 100, and any offset above 0 at the top.
    const int length = std::max(limit + height, kRowHeight);
    const int top = std::max(int(double(offset) / limit * (height - length)), 0);
    return CRect(client.right - kStripWidth, top, client.right, std::min(height, top + length));
}

bool CItemList::InStrip(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    return m_limit < 0 && point.x >= client.right - kStripWidth && point.x < client.right;
}

int CItemList::OffsetForStrip(int y) const
{
    CRect client;
    GetClientRect(&client);
    const int length = std::max(m_limit + client.Height(), kRowHeight);
    const int travel = client.Height() - length;
    if (travel <= 0)
        return m_offset;
    // The inverse of StripThumb. With the numbers there, y 50 gives (50 - 20) / 60 of -60, offset
    // -30, whose thumb is centred at 50. The result is held between m_limit and 0; with no travel
    // the offset stays.
    const int offset = int(double(y - length / 2) / travel * m_limit);
    return std::clamp(offset, m_limit, 0);
}

void CItemList::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ColourPanel);
    m_thumb.SetRectEmpty();
    CFont font;
    font.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Tahoma");
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);

    // GetClientRect's top is 0, so this is the bottom minus all rows' height: negative exactly
    // when the rows overflow.
    m_limit = client.bottom - kRowHeight * GetCount();
    // OnTimer kills the timer each tick, and each repaint sets it again until the offset is back
    // in range.
    if (!m_pressed && (m_offset > 0 || (m_offset < 0 && m_offset < m_limit)))
        SetTimer(kSpringTimer, kSpringDelay);

    const CSize cell = m_imagesLoaded ? m_images.GetIconSize() : CSize(0, 0);
    for (int i = 0; i < GetCount(); ++i) {
        const CRect row(0, m_offset + kRowHeight * i, client.right, m_offset + kRowHeight * (i + 1));
        if (row.bottom <= client.top || row.top >= client.bottom)
            continue;
        if (i == m_selection) {
            FillRectGradient(dc, &row, kSelectedTop, kSelectedBottom, FALSE);
            dc->SetTextColor(kSelectedText);
        } else if (i == m_hoverRow) {
            FillRectGradient(dc, &row, kHoverTop, kHoverBottom, FALSE);
            dc->SetTextColor(RGB(0, 0, 0));
        } else {
            dc->FillSolidRect(&row, kRow);
            dc->SetTextColor(RGB(0, 0, 0));
        }
        CRect text = row;
        text.left += 4;
        if (m_imagesLoaded) {
            m_images.Draw(dc, 0, CPoint(text.left, row.top + (row.Height() - cell.cy) / 2),
                          ILD_TRANSPARENT);
            text.left += cell.cx;
        }
        text.left += 4;
        dc->DrawText(m_names[i], &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }

    if (m_limit < 0) {
        const CRect strip(client.right - kStripWidth, client.top, client.right, client.bottom);
        dc->FillSolidRect(&strip, m_stripHover || m_stripDrag ? kStripActive : kStrip);
        CRect thumb = StripThumb(m_offset, m_limit, client);
        thumb.DeflateRect(3, 2);
        const COLORREF colour = m_stripDrag ? kThumbDragged : m_stripHover ? kThumbHover : kThumb;
        // A wide thumb gets round ends: w is rounded up to even, two circles sit near its ends,
        // and a bar fills the space between them.
        if (thumb.Width() > 3) {
            int w = thumb.Width();
            if (w % 2)
                ++w;
            const int cx = thumb.left + w / 2;
            DrawFilledCircle(dc, w, cx, thumb.top + w - 1, colour);
            DrawFilledCircle(dc, w, cx, thumb.bottom - w + 1, colour);
            dc->FillSolidRect(thumb.left, thumb.top + w, w, thumb.bottom - w - (thumb.top + w),
                              colour);
        } else {
            dc->FillSolidRect(&thumb, colour);
        }
        // The stored rectangle is the undeflated one, the strip's full width, so a press anywhere
        // across it hits the thumb.
        thumb.InflateRect(3, 2);
        m_thumb = thumb;
    }
    dc->Draw3dRect(&client, kFrame, kFrame);
    dc->SelectObject(oldFont);
}

BOOL CItemList::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The hand shows while a press has no row and is not on the strip, as during a row drag.
    if (m_pressed && m_pressedItem == -1 && !m_stripDrag && m_handCursor) {
        ::SetCursor(m_handCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CItemList::OnLButtonDown(UINT, CPoint point)
{
    m_pressPoint = m_lastPoint = point;
    m_stripDrag = FALSE;
    m_pressed = TRUE;
    m_thumbGrab = 0;
    if (InStrip(point)) {
        m_stripHover = TRUE;
        m_stripDrag = TRUE;
        m_pressedItem = -1;
        // A press on the thumb keeps its distance from the thumb's centre, so the thumb does not
        // jump. A press elsewhere on the strip centres the thumb on the point.
        if (m_thumb.PtInRect(point))
            m_thumbGrab = m_thumb.CenterPoint().y - point.y;
        else
            m_offset = OffsetForStrip(point.y);
    } else {
        // The pressed row is kept for the release; a drag sets it to -1.
        m_pressedItem = RowAt(point.x, point.y);
    }
    SetCapture();
    RepaintNow(this);
}

void CItemList::OnMouseMove(UINT, CPoint point)
{
    if (m_pressed && m_stripDrag) {
        m_offset = OffsetForStrip(m_thumbGrab + point.y);
        m_lastPoint.y = point.y;
        m_pressedItem = -1;
        RepaintNow(this);
    } else if (m_pressed) {
        // Until the pointer moves more than kWobble from the press, nothing scrolls and the press
        // still selects. m_lastPoint is not moved meanwhile, so the first scroll covers the whole
        // distance from the press.
        if (std::abs(point.y - m_pressPoint.y) > kWobble) {
            m_offset += point.y - m_lastPoint.y;
            m_lastPoint.y = point.y;
            m_pressedItem = -1;
            RepaintNow(this);
        }
    } else {
        const BOOL overStrip = InStrip(point);
        if (overStrip != m_stripHover) {
            m_stripHover = overStrip;
            Invalidate(FALSE);
        }
        if (!overStrip) {
            const int row = RowAt(point.x, point.y);
            if (row != m_hoverRow) {
                m_hoverRow = row;
                Invalidate(FALSE);
            }
        }
    }
}

void CItemList::OnLButtonUp(UINT, CPoint point)
{
    m_stripHover = FALSE;
    m_stripDrag = FALSE;
    const BOOL wasPressed = m_pressed;
    // Cleared before the capture goes, so the release is not taken for a
    // capture lost to another window.
    m_pressed = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!wasPressed)
        return;
    // A drag or a strip press ends here with the arrow cursor and no change of selection.
    if (m_pressedItem == -1) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    } else {
        const int row = RowAt(point.x, point.y);
        // A release outside all rows sets a selection that is no row, so nothing shows as
        // selected.
        m_selection = row;
        if (IsRow(row)) {
            // The released row moves to where the pressed row was.
            m_offset += (m_pressedItem - row) * kRowHeight;
            // Example: a press on row 3 and a release on row 4, within kWobble, lower the offset
            // by 16. The parent gets code SB_ENDSCROLL and the row.
            NotifyParentHScroll(this, SB_ENDSCROLL, row);
        }
    }
    Invalidate(FALSE);
}

LRESULT CItemList::OnCaptureChanged(WPARAM, LPARAM lp)
{
    // Another window took the capture during a press: the press ends as a
    // drag would, so the spring-back can bring the rows home.
    if (m_pressed && HWND(lp) != m_hWnd) {
        m_pressed = FALSE;
        m_stripDrag = FALSE;
        m_pressedItem = -1;
        Invalidate(FALSE);
    }
    return 0;
}

void CItemList::OnTimer(UINT id)
{
    if (id != kSpringTimer) {
        CWnd::OnTimer(id);
        return;
    }
    // Killed first, so each tick takes one step; the repaint's Paint sets the next one.
    KillTimer(kSpringTimer);
    m_offset = SpringStep(m_offset, m_limit);
    RepaintNow(this);
}
