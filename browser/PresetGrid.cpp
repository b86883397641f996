/*
 * Draws and drives the preset list. Items are heap PresetGridItem pointers in m_items, and a
 * search text narrows them through m_filtered, a list of item indices, so every display position
 * passes through ItemAt before it reaches an item. GetLayout derives the cell pitch, row height
 * and scroll limit from the client size on each call, and hit-testing, painting, scrolling and the
 * scroll bar all work from it. A press remembers the selection. A drag past kWobble, or on the
 * bar, scrolls and cancels it, and the release either restores it or notifies the parent with the
 * chosen item index. Overscroll is undone by a chain of one-shot timer steps that Paint restarts.
 */
#include "browser/PresetGrid.h"

#include <algorithm>
#include <cstdlib>

#include "browser/BrowserDrawing.h"
#include "browser/BrowserGeometry.h"
#include "browser/TypeToSearch.h"
#include "controls/ColourScheme.h"
#include "controls/Drawing.h"
#include "controls/MemoryDC.h"
#include "controls/ParentNotify.h"
#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/module.h"
#include "res/resource.h"
#include "rules/PathText.h"

namespace {

const int kWobble = 4;        // pixels a press may move before it becomes a drag
const UINT kSpringDelay = 15;  // ms between spring steps
const int kBarWidth = 10;

const COLORREF kRowTop = RGB(172, 177, 190);
const COLORREF kChosenTop = RGB(146, 180, 222);
const COLORREF kChosenBottom = RGB(108, 144, 185);
const COLORREF kChosenSolid = RGB(56, 122, 193);
const COLORREF kHoverTop = RGB(192, 197, 210);
const COLORREF kHoverBottom = RGB(162, 167, 180);
const COLORREF kLightText = RGB(220, 220, 220);
const COLORREF kDarkText = RGB(64, 64, 64);
const COLORREF kCellFrame = RGB(120, 120, 120);
const COLORREF kDarkFrame = RGB(80, 80, 80);
const COLORREF kBar = RGB(82, 87, 100);
const COLORREF kBarActive = RGB(52, 57, 70);
const COLORREF kBarIdle = RGB(112, 117, 130);
const COLORREF kThumb = RGB(162, 167, 180);
const COLORREF kThumbHover = RGB(192, 197, 210);
const COLORREF kThumbDragged = RGB(212, 217, 230);
const COLORREF kSearchBand = RGB(212, 217, 230);

// CPtrArray holds untyped pointers; every entry is a PresetGridItem allocated by AddItem and
// deleted by RemoveAll or the destructor.
PresetGridItem* Item(const CPtrArray& items, int index)
{
    return static_cast<PresetGridItem*>(items[index]);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPresetGrid, COwnDrawnWnd)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CPresetGrid::CPresetGrid()
{
    // Shown while the list itself is dragged (see OnSetCursor); destroyed in the destructor.
    m_handCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_HAND_CURSOR));
}

CPresetGrid::~CPresetGrid()
{
    if (m_handCursor)
        ::DestroyCursor(m_handCursor);
    // The items were allocated with new in AddItem and are deleted here by the grid that owns
    // them.
    for (int i = 0; i < m_items.GetSize(); ++i)
        delete Item(m_items, i);
}

BOOL CPresetGrid::CreateOver(CWnd* parent, CWnd* placeholder)
{
    // A second call reuses the existing window instead of creating another.
    if (GetSafeHwnd()) {
        ShowWindow(SW_SHOW);
        return TRUE;
    }
    // The placeholder's screen rectangle, mapped into the parent's client coordinates, becomes the
    // grid's rectangle.
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    placeholder->ShowWindow(SW_HIDE);
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                        IDC_OWN_DISPLAY);
}

void CPresetGrid::AddItem(const CRasterImage& thumbnail, const CString& name, const CString& path)
{
    // With no search text, display positions equal item indices again and m_filtered is no longer
    // consulted, so the new item is reachable at once.
    m_searchText.Empty();
    auto* item = new PresetGridItem;
    item->name = name;
    item->path = path;
    // An empty thumbnail stays empty; PaintCell then draws only the name.
    if (thumbnail.HasPixels())
        item->thumbnail.CopyFrom(thumbnail);
    m_items.Add(item);
}

void CPresetGrid::RemoveAll()
{
    m_searchText.Empty();
    for (int i = 0; i < m_items.GetSize(); ++i)
        delete Item(m_items, i);
    m_items.RemoveAll();
    m_filtered.RemoveAll();
}

CString CPresetGrid::GetItemPath(int index) const
{
    return index >= 0 && index < GetCount() ? Item(m_items, index)->path : CString();
}

CString CPresetGrid::GetItemName(int index) const
{
    return index >= 0 && index < GetCount() ? Item(m_items, index)->name : CString();
}

// Example: a search matching items 2 and 5 gives m_filtered {2, 5}, so position 1 maps to item 5
// and position 2 to -1.
int CPresetGrid::ItemAt(int position) const
{
    if (m_searchText.IsEmpty())
        return position >= 0 && position < GetCount() ? position : -1;
    return position >= 0 && position < m_filtered.GetSize() ? int(m_filtered[position]) : -1;
}

CString CPresetGrid::NameAt(int position) const
{
    return GetItemName(ItemAt(position));
}

int CPresetGrid::VisibleCount() const
{
    return m_searchText.IsEmpty() ? GetCount() : m_filtered.GetSize();
}

void CPresetGrid::SelectIndex(int position)
{
    // The search is emptied first, so that the position is an item index when NameAt reads it.
    m_searchText.Empty();
    m_selection = position;
    m_selectedName = NameAt(position);
    EnsureSelectionVisible();
}

void CPresetGrid::SelectByPath(const CString& path)
{
    // The first loop finds the item index. With a search text, the second loop turns it into the
    // item's position among the matches. A path not found, or an item the search hides, leaves no
    // selection and scrolls to the top.
    m_selection = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (Item(m_items, i)->path.CompareNoCase(path) == 0) {
            m_selection = i;
            m_selectedName = Item(m_items, i)->name;
            break;
        }
    }
    if (m_searchText.IsEmpty() && m_selection >= 0) {
        EnsureSelectionVisible();
        return;
    }
    if (m_selection >= 0) {
        const int item = m_selection;
        m_selection = -1;
        for (int p = 0; p < m_filtered.GetSize(); ++p) {
            if (int(m_filtered[p]) == item) {
                m_selection = p;
                EnsureSelectionVisible();
                return;
            }
        }
    }
    m_offset = 0;
    Repaint();
}

CPresetGrid::Layout CPresetGrid::GetLayout() const
{
    Layout layout;
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    layout.content = client;
    // The top margin grows from 2 to 19 pixels while a search text shows, making room for the
    // search bar painted there.
    layout.content.top += m_searchText.IsEmpty() ? 2 : 19;
    layout.content.left += 2;
    layout.content.bottom -= 9;
    // Example: a 300 x 200 client with no search and 4 columns gives content 2..300 across and
    // 2..191 down. That makes cellWidth (298 - 8) / 4 = 72 and, in grid mode, rowHeight int(72 x
    // 0.75) = 54.
    layout.cellWidth = (layout.content.Width() - 8) / m_columns;
    layout.rowHeight = m_listMode ? m_rowHeight : int(float(layout.cellWidth) * m_aspect);
    layout.contentHeight = RowCount(GetCount(), m_columns) * layout.rowHeight;
    // limit is the offset that puts the last row's bottom at the content's bottom. With
    // contentHeight 324 and the content above, it is 191 - (324 + 2) = -135, and offsets run from
    // 0 down to it.
    layout.limit = layout.content.bottom - (layout.contentHeight + layout.content.top);
    return layout;
}

int CPresetGrid::HitTest(CPoint point) const
{
    const Layout layout = GetLayout();
    // A zero pitch would divide by zero below; returning the selection makes a press change
    // nothing.
    if (layout.cellWidth <= 0 || layout.rowHeight <= 0)
        return m_selection;
    const int y = point.y - (layout.content.top + m_offset);
    if (y < 0)
        return m_selection;
    // x is clamped into the last column, so a point right of the cells still maps to a column in
    // range.
    const int x = std::min<int>(point.x, m_columns * layout.cellWidth - 1);
    // With the layout above, offset 0 and the point (100, 70): y = 68, row 68 / 54 = 1, column 100
    // / 72 = 1, so the position is 1 x 4 + 1 = 5.
    const int position = (y / layout.rowHeight) * m_columns + x / layout.cellWidth;
    if (!m_searchText.IsEmpty() && position >= m_filtered.GetSize())
        return m_selection;
    return position;
}

void CPresetGrid::EnsureSelectionVisible()
{
    if (m_selection < 0) {
        m_offset = 0;
    } else {
        const Layout layout = GetLayout();
        const int row = m_selection / m_columns;
        // A row whose bottom lies past the content bottom is scrolled up until it just shows. For
        // example, row 4 of 54-pixel rows with bottom 191 and top 2 gives 191 - 270 - 2 = -81. A
        // row above the view is brought to the top instead.
        if (m_offset + (row + 1) * layout.rowHeight > layout.content.bottom)
            m_offset = layout.content.bottom - (row + 1) * layout.rowHeight - layout.content.top;
        else if (m_offset + row * layout.rowHeight < 0)
            m_offset = -(row * layout.rowHeight);
    }
    Repaint();
}

void CPresetGrid::Refilter()
{
    m_offset = 0;
    m_filtered.RemoveAll();
    if (!m_searchText.IsEmpty()) {
        m_selection = -1;
        // The search text is lower-cased in place and each name is lower-cased per comparison, so
        // matching ignores case; Find makes it a substring match.
        m_searchText.MakeLower();
        for (int i = 0; i < GetCount(); ++i) {
            if (Lower(Item(m_items, i)->name).Find(m_searchText) >= 0)
                m_filtered.Add(UINT(i));
        }
    }
    // The selection is kept by name, not position, because positions change with the filter. The
    // remembered name is looked up among all items, then mapped to its position among the matches.
    const CString wanted = Lower(m_selectedName);
    int found = -1;
    for (int i = 0; i < GetCount() && found < 0; ++i) {
        if (Lower(Item(m_items, i)->name) == wanted)
            found = i;
    }
    if (found >= 0 && m_searchText.IsEmpty()) {
        m_selection = found;
        EnsureSelectionVisible();
        return;
    }
    if (found >= 0) {
        for (int p = 0; p < m_filtered.GetSize(); ++p) {
            if (int(m_filtered[p]) == found) {
                m_selection = p;
                EnsureSelectionVisible();
                return;
            }
        }
    }
    // The selected name is not among the shown items, so nothing stays selected, but
    // m_selectedName is kept for the next refilter.
    m_selection = -1;
    m_offset = 0;
    Repaint();
}

void CPresetGrid::Repaint()
{
    // RDW_UPDATENOW paints at once instead of waiting for WM_PAINT, so each step of a drag or
    // spring shows immediately.
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CPresetGrid::HandleMouseWheel(UINT, short delta, int screenX, int screenY)
{
    // FALSE lets the parent handle the wheel itself when the point is elsewhere.
    if (!GetSafeHwnd() || !IsWindowVisible() || !IsWindowEnabled())
        return FALSE;
    CPoint point(screenX, screenY);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return FALSE;
    ScrollByWheel(delta);
    return TRUE;
}

void CPresetGrid::ScrollByWheel(short delta)
{
    SetFocus();
    const Layout layout = GetLayout();
    // A notch scrolls one list row, or three quarters of a grid row: with 72-pixel cells that is
    // int(72 x 0.75 x 0.75) = 40 pixels.
    const int step = m_listMode ? m_rowHeight
                                : std::max(1, int(float(layout.cellWidth) * m_aspect * 0.75f));
    if (delta == 0)
        return;
    // Positive deltas move the content down toward offset 0. The result is clamped to [limit, 0],
    // and when everything fits (limit >= 0) the two clamps leave 0.
    m_offset += delta > 0 ? step : -step;
    if (m_offset < layout.limit)
        m_offset = layout.limit;
    if (m_offset > 0)
        m_offset = 0;
    Repaint();
}

BOOL CPresetGrid::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && m_searchEnabled && TakesSearchKey(this)) {
        // After a click, the next key starts a fresh search text instead of extending the old one;
        // PaintSearchBar highlights the text while this is pending.
        if (m_newSearch) {
            m_searchText.Empty();
            m_newSearch = FALSE;
        }
        ApplySearchKey(m_searchText, *msg, kSearchLength);
        Refilter();
        Repaint();
        // The key is consumed here, so it is not translated or dispatched further.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

BOOL CPresetGrid::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The hand shows while a press has left nothing selected and the bar is not dragged: while the
    // list is dragged past kWobble, or after a press that found no cell.
    if (m_pressed && m_selection == -1 && !m_bar.IsDragging() && m_handCursor) {
        ::SetCursor(m_handCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CPresetGrid::OnLButtonDown(UINT, CPoint point)
{
    if (!IsWindowEnabled())
        return;
    SetFocus();
    m_bar.CancelDrag();
    // The selection from before the press is saved, so that a release after a drag, or on nothing,
    // can put it back.
    m_prePressSelection = m_selection;
    m_prePressName = m_selectedName;
    // A click on the Esc box clears the search and begins no press or capture.
    if (!m_searchText.IsEmpty() && m_escBox.PtInRect(point)) {
        m_searchText.Empty();
        Refilter();
        return;
    }
    const Layout layout = GetLayout();
    // The bar gets the first chance at the press; only when it refuses is the point hit-tested as
    // a cell. Calling OnSetCursor refreshes the cursor at once.
    if (m_bar.Press(point, BarTrack(layout, m_barRect.left), m_offset, layout.limit)) {
        OnSetCursor(this, HTCLIENT, WM_LBUTTONDOWN);
    } else {
        const int position = HitTest(point);
        if (position >= 0)
            m_selectedName = NameAt(position);
        m_selection = position;
        m_newSearch = TRUE;
    }
    m_pressed = TRUE;
    m_pressPoint = m_lastPoint = point;
    // Capture keeps moves and the release arriving while the pointer leaves the window during a
    // drag.
    SetCapture();
    Repaint();
}

void CPresetGrid::OnMouseMove(UINT, CPoint point)
{
    if (!IsWindowEnabled())
        return;
    m_bar.ClearHover();
    const Layout layout = GetLayout();
    if (m_pressed && m_bar.IsDragging()) {
        // Thumb drag: the bar turns the pointer into an offset, which is held in [limit, 0] so a
        // thumb drag never overscrolls.
        m_offset = m_bar.DragTo(point, BarTrack(layout, m_barRect.left), m_offset, layout.limit);
        m_offset = std::max(std::min(m_offset, 0), layout.limit);
        Repaint();
    } else if (m_pressed) {
        // List drag: nothing moves until the pointer is more than kWobble pixels above or below
        // the press point. After that the offset follows each move, unclamped, so the list can
        // overscroll and spring back; a press at y 100 moved to 106 adds 6. Clearing the selection
        // makes the release choose nothing.
        if (std::abs(point.y - m_pressPoint.y) > kWobble) {
            m_offset += point.y - m_lastPoint.y;
            m_lastPoint.y = point.y;
            m_selection = -1;
            Repaint();
        }
    } else if (m_bar.Hover(m_hWnd, point,
                           BarTrack(layout, std::max<int>(m_barRect.left, m_columns * layout.cellWidth)),
                           layout.limit)) {
        // The hover zone starts at the bar's left or at the right end of the cells, whichever lies
        // further right; while the pointer is in it, no cell shows hover.
        m_hover = -1;
        Repaint();
    } else {
        const int position = HitTest(point);
        if (position != m_hover) {
            m_hover = position;
            SetFocus();
            Repaint();
        }
    }
}

void CPresetGrid::OnMouseLeave()
{
    m_bar.Leave();
    Repaint();
}

void CPresetGrid::OnLButtonUp(UINT, CPoint)
{
    if (!IsWindowEnabled())
        return;
    // Whether the thumb was dragged is read before Release ends the drag.
    const bool draggedThumb = m_bar.IsDragging();
    m_bar.Release();
    const BOOL wasPressed = m_pressed;
    // Cleared before the capture goes, so that the spring may act.
    m_pressed = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // A release without a press begun in this window, such as after an Esc click, does nothing
    // more.
    if (!wasPressed)
        return;
    // m_selection is -1 after a list drag, or when a press found no cell and nothing was selected.
    // In both cases, and after a thumb drag, the earlier selection is restored without a
    // notification.
    if (m_selection == -1 || draggedThumb) {
        m_selection = m_prePressSelection;
        m_selectedName = m_prePressName;
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        Repaint();
        return;
    }
    // Without a search, HitTest can return a position past the last item. The earlier selection is
    // then restored and, if it shows an item, notified again.
    if (m_selection >= VisibleCount()) {
        m_selection = m_prePressSelection;
        m_selectedName = m_prePressName;
    }
    EnsureSelectionVisible();
    // The parent is told the item index, not the display position.
    const int item = ItemAt(m_selection);
    if (item != -1)
        NotifyParentHScroll(this, PresetGridChosen, item);
}

void CPresetGrid::OnLButtonDblClk(UINT, CPoint)
{
    // The first click's release has already notified, so a double-click on a selection sends
    // PresetGridChosen again; with nothing selected it only ends any press.
    if (m_selection < 0) {
        m_pressed = FALSE;
        Repaint();
        return;
    }
    const int item = ItemAt(m_selection);
    if (item != -1)
        NotifyParentHScroll(this, PresetGridChosen, item);
}

void CPresetGrid::OnTimer(UINT id)
{
    if (id != kSpringTimer) {
        CWnd::OnTimer(id);
        return;
    }
    // The spring timer is one-shot. Each tick moves one SpringStep, and the repaint's Paint sets
    // the timer again while the offset is still overscrolled and no press holds it.
    KillTimer(kSpringTimer);
    m_offset = SpringStep(m_offset, GetLayout().limit);
    Repaint();
}

void CPresetGrid::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ColourPanel);
    const Layout layout = GetLayout();
    // Both are cleared first. PaintScrollBar sets them again only when the content overflows, so
    // an undrawn bar leaves them empty.
    m_bar.SetThumb(RECT{});
    m_barRect.SetRectEmpty();
    if (layout.rowHeight <= 0)
        return;
    m_limit = layout.limit;
    // This is what starts the spring after a release, since OnLButtonUp clears m_pressed before it
    // repaints.
    if (!m_pressed && IsOverscrolled(m_offset, m_limit))
        SetTimer(kSpringTimer, kSpringDelay);

    CFont font;
    CreateMenuFont(font, -10);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    // The glyph format and ellipsis are measured once, with the first device context, and reused
    // by every caption.
    if (m_captionEllipsis.GetText().IsEmpty()) {
        m_captionFormat = dc->GetDrawnGlyphFormat();
        m_captionEllipsis = CFittedName(*dc, CFittedName::kEllipsis, m_captionFormat);
    }
    const CRect& content = layout.content;
    const int rows = RowCount(GetCount(), m_columns);
    for (int row = 0; row < rows; ++row) {
        const int top = content.top + m_offset + row * layout.rowHeight;
        if (top >= content.bottom || top + layout.rowHeight + 1 <= content.top)
            continue;
        // Rows are counted from all items, so with a search text, rows past the last match are
        // skipped. The first row is the exception: its band is drawn even when nothing matches.
        if (!m_searchText.IsEmpty() && row > 0 && row * m_columns >= m_filtered.GetSize())
            continue;
        const CRect band(content.left, top, content.right, top + layout.rowHeight + 1);
        FillRectGradient(dc, &band, kRowTop, ColourPanel, FALSE);
        for (int column = 0; column < m_columns; ++column) {
            const int position = row * m_columns + column;
            if (ItemAt(position) < 0)
                continue;
            // Each cell spans one pixel past the pitch, overlapping the next cell by one pixel.
            const int left = content.left + column * layout.cellWidth;
            PaintCell(dc, layout, position,
                      CRect(left, top, left + layout.cellWidth + 1, top + layout.rowHeight + 1));
        }
    }
    dc->SelectObject(oldFont);

    PaintScrollBar(dc, layout);
    // The margins above and below the content hide cells scrolled into them.
    dc->FillSolidRect(client.left, client.top, client.Width(), content.top - client.top, ColourPanel);
    dc->FillSolidRect(client.left, content.bottom, client.Width(), client.bottom - content.bottom, ColourPanel);
    if (m_frame)
        FrameSolid(dc, content, kDarkFrame);
    if (!m_searchText.IsEmpty())
        PaintSearchBar(dc, client);
    else
        m_escBox.SetRectEmpty();
}

void CPresetGrid::PaintCell(CDC* dc, const Layout& layout, int position, const CRect& cell)
{
    const CRect& content = layout.content;
    // prePress marks the selection from before the current press; it is drawn framed in dark while
    // another cell looks pressed.
    const bool prePress = m_pressed && position == m_prePressSelection;
    // The branches are tried in order, so the selection wins over hover, and hover wins over the
    // pre-press mark.
    if (position == m_selection) {
        // A selected cell partly outside the content, or any selected cell during a thumb drag, is
        // filled solid instead of shaded.
        const bool inside = cell.bottom < content.bottom + 5 && cell.top > content.top - 1;
        if (inside && !m_bar.IsDragging())
            FillRectGradient(dc, &cell, kChosenTop, kChosenBottom, FALSE);
        else
            dc->FillSolidRect(&cell, kChosenSolid);
        dc->SetTextColor(kLightText);
    } else if (position == m_hover && !m_pressed) {
        FillRectGradient(dc, &cell, kHoverTop, kHoverBottom, FALSE);
        dc->SetTextColor(kDarkText);
    } else if (position == m_hover) {
        FillRectGradient(dc, &cell, kChosenTop, kChosenBottom, FALSE);
        dc->SetTextColor(kLightText);
    } else if (prePress) {
        FillRectGradient(dc, &cell, kHoverTop, kHoverBottom, FALSE);
        FrameSolid(dc, cell, kDarkFrame);
        dc->SetTextColor(kDarkText);
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    if (!prePress)
        FrameSolid(dc, cell, kCellFrame);

    PresetGridItem* item = Item(m_items, ItemAt(position));
    // The caption is measured on first paint and cached in the item.
    if (!item->caption)
        item->caption.emplace(*dc, item->name, m_captionFormat);
    // The name stays inside the cell, clear of its frame and of the scroll
    // bar, which covers the last column's right end.
    CRect text(cell.left + 2, cell.top, std::min<LONG>(cell.right, content.right - kBarWidth) - 2, cell.bottom);
    if (m_listMode) {
        // In list mode the name starts right of where a picture of the row's height at the grid's
        // aspect would end: rowHeight 60 and aspect 0.75 put it 60 / 0.75 + 5 = 85 pixels into the
        // cell.
        text.left = int(float(layout.rowHeight) / m_aspect + float(cell.left) + 5);
        item->caption->Draw(dc, text, false, m_captionEllipsis);
    } else {
        // In grid mode the name takes the cell's bottom 13 pixels, under the picture.
        text.top = cell.bottom - 13;
        item->caption->Draw(dc, text, true, m_captionEllipsis);
    }
    const CRasterImage& picture = item->thumbnail;
    if (!picture.HasPixels())
        return;
    // The box the picture must fit: the cell less 4 pixels each side across,
    // less the caption and 4 more pixels down.
    const int boxWidth = cell.Width() - 8;
    const int boxHeight = cell.Height() - (m_listMode ? 2 : 10) - 4;
    if (boxWidth <= 0 || boxHeight <= 0)
        return;
    int width = int(picture.GetWidth()), height = int(picture.GetHeight());
    // Pictures are only scaled down, keeping their proportions. A 74 x 50 preview in a 73 x 55
    // grid cell gets a 65 x 41 box, scale min(0.878, 0.82) = 0.82, and is drawn at 60 x 41.
    if (width > boxWidth || height > boxHeight) {
        const double scale = std::min(double(boxWidth) / width, double(boxHeight) / height);
        width = std::max(1, int(width * scale));
        height = std::max(1, int(height * scale));
    }
    // Grid pictures are centred across the box, and list pictures sit 5 pixels from the cell's
    // left. For the example, x = left + 4 + (65 - 60) / 2 = left + 6.
    const int x = m_listMode ? cell.left + 5 : cell.left + 4 + (boxWidth - width) / 2;
    const int y = cell.top + 2 + (boxHeight - height) / 2 + 1;
    // The picture is drawn through a non-const reference: 1:1 when it fits, stretched otherwise.
    CRasterImage& drawn = const_cast<CRasterImage&>(picture);
    if (width == int(picture.GetWidth()) && height == int(picture.GetHeight()))
        drawn.Draw(dc, CPoint(x, y), nullptr);
    else
        drawn.StretchDraw(dc, CRect(x, y, x + width, y + height));
}

void CPresetGrid::PaintScrollBar(CDC* dc, const Layout& layout)
{
    const CRect& content = layout.content;
    CRect bar(content.right - kBarWidth, content.top, content.right, content.bottom);
    // When everything fits (limit >= 0), a plain idle bar is drawn and m_barRect stays empty.
    if (layout.limit >= 0) {
        dc->FillSolidRect(&bar, kBarIdle);
        return;
    }
    m_barRect = bar;
    dc->FillSolidRect(&bar, m_bar.IsActive() ? kBarActive : kBar);
    // The bar spans the content rectangle; the thumb's share of it is the
    // visible part's share of the items.
    const int h = std::max(kMinThumb, layout.limit + content.Height());
    int top = content.top + int(double(m_offset) / layout.limit * (content.Height() - h));
    // An overscrolled offset gives a ratio outside 0..1; the clamp keeps the thumb inside the bar.
    top = std::clamp(top, int(content.top), std::max<int>(content.top, content.bottom - h));
    CRect thumb(bar.left, top, bar.right, std::min<int>(top + h, content.bottom));
    // The bar receives the full-width thumb for hit-testing before it is inset for drawing; a
    // 10-pixel bar gives a 6-pixel-wide capsule.
    m_bar.SetThumb(thumb);
    thumb.DeflateRect(2, 1);
    if (thumb.Width() > 8)
        thumb.DeflateRect(1, 1);
    DrawCapsule(dc, thumb, m_bar.IsDragging() ? kThumbDragged : m_bar.IsHovered() ? kThumbHover : kThumb);
}

CListScrollBar::Track CPresetGrid::BarTrack(const Layout& layout, int zoneLeft) const
{
    // The track is the bar rectangle with its left edge moved to zoneLeft, running the content's
    // full height.
    RECT zone = m_barRect;
    zone.left = zoneLeft;
    return {zone, layout.content.top, layout.content.Height()};
}

void CPresetGrid::PaintSearchBar(CDC* dc, const CRect& client)
{
    // A 16-pixel band across the top margin, its ends rounded by a circle at each end.
    const CRect band(client.left + 9, client.top + 1, client.right - 9, client.top + 17);
    dc->FillSolidRect(&band, kSearchBand);
    const int middle = (band.top + band.bottom) / 2;
    DrawFilledCircle(dc, 16, band.left, middle, kSearchBand);
    DrawFilledCircle(dc, 16, band.right, middle, kSearchBand);
    // m_escBox is kept for OnLButtonDown's hit test; the pill drawn inside it is 6 pixels narrower
    // on each side.
    m_escBox = CRect(client.right - 33, band.top + 1, client.right - 3, band.bottom - 1);
    CRect esc = m_escBox;
    esc.DeflateRect(6, 0);
    dc->FillSolidRect(&esc, kBar);
    DrawFilledCircle(dc, 14, esc.left, middle, kBar);
    DrawFilledCircle(dc, 14, esc.right, middle, kBar);

    CFont font;
    CreateMenuFont(font, -12);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText("Esc", &m_escBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(kDarkFrame);
    CRect label(client.left + 8, band.top, client.left + 56, band.bottom);
    dc->DrawText("Search:  ", &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    CRect text(client.left + 56, band.top, m_escBox.left, band.bottom);
    // While m_newSearch is set, the next key replaces the text, so the text is shown highlighted:
    // measured with DT_CALCRECT, then drawn white on a dark box.
    if (m_newSearch) {
        CRect measured = text;
        dc->DrawText(m_searchText, &measured, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        CRect box(measured.left - 2, band.top + 1, measured.right + 2, band.bottom - 1);
        dc->FillSolidRect(&box, kBar);
        dc->SetTextColor(RGB(255, 255, 255));
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    dc->DrawText(m_searchText, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(oldFont);
}
