/*
 * A child window that shows the listed files as a horizontal row of thumbnail cells, with arrow
 * zones at its edges, drag scrolling and wheel scrolling. The scroll arithmetic is in the Strip
 * helpers; this class keeps m_scrollOffset, m_cellWidth and m_selected, and derives the cell width
 * from the client height. Painting asks m_slots for each visible cell and requests missing
 * thumbnails. A loader thread running Run fills the slots and invalidates m_repaintWindow. A click
 * that selects a file is reported to the parent, and a loader that died is restarted from
 * OnLoaderEnded.
 */
#include "browser/FilmStrip.h"

#include <algorithm>
#include <cstdlib>

#include "browser/BrowserListing.h"
#include "browser/FilmStripGeometry.h"
#include "browser/ThumbnailImages.h"
#include "controls/Drawing.h"
#include "controls/MemoryDC.h"
#include "controls/ParentNotify.h"
#include "res/resource.h"

namespace {

const UINT kArrowTimer = 1;
const UINT kArrowRepeat = 100;
// A press that moves further than this many pixels sideways is a drag.
const int kDragThreshold = 4;
// The columns an arrow darkens, from the client's edge inwards.
const int kArrowShade = 14;

// Darkens the kArrowShade columns at one edge of the client area: the
// outermost by base / 256, each further one by i x 255 / 14 more.
void ShadeEdge(CDC* dc, const RECT& client, bool right, int base)
{
    const int height = client.bottom - client.top;
    const int width = std::min<int>(kArrowShade, client.right - client.left);
    if (height <= 0 || width <= 0)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so pixel (row, column) sits at row * width +
    // column, four bytes each.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC target = dc->GetSafeHdc();
    HBITMAP section = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section)
        return;
    HDC scratch = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(scratch, section);
    const int x = right ? client.right - width : client.left;
    // The section starts as a copy of the pixels under the edge; GdiFlush ensures the copy is
    // finished before the loop reads bits.
    BitBlt(scratch, 0, 0, width, height, target, x, client.top, SRCCOPY);
    GdiFlush();
    BYTE* pixels = static_cast<BYTE*>(bits);
    for (int column = 0; column < width; ++column) {
        const int fromEdge = right ? width - 1 - column : column;
        const int factor = std::min(255, base + fromEdge * 255 / kArrowShade);
        for (int row = 0; row < height; ++row) {
            BYTE* p = pixels + (size_t(row) * size_t(width) + size_t(column)) * 4;
            for (int c = 0; c < 3; ++c)
                p[c] = BYTE((p[c] * factor) >> 8);
        }
    }
    BitBlt(target, x, client.top, width, height, scratch, 0, 0, SRCCOPY);
    SelectObject(scratch, old);
    DeleteDC(scratch);
    DeleteObject(section);
}

}  // namespace

BEGIN_MESSAGE_MAP(CFilmStrip, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_WORKER_ENDED, OnLoaderEnded)
END_MESSAGE_MAP()

CFilmStrip::CFilmStrip()
{
    LoadSpinnerImage(m_spinner, IDB_SPINNER);
}

CFilmStrip::~CFilmStrip()
{
    // The loader uses the slots: it ends before they go. It never waits on
    // this thread, so nothing is dispatched while it is waited for.
    WaitForEnd(FALSE);
    if (m_hWnd)
        DestroyWindow();
    m_files.RemoveAll();
}

BOOL CFilmStrip::Create(const RECT& rect, CWnd* parent)
{
    // A later call only shows the existing window; rect and parent are then ignored.
    if (m_hWnd) {
        ShowWindow(SW_SHOW);
        return TRUE;
    }
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, IDC_OWN_DISPLAY))
        return FALSE;
    // The loader thread invalidates this handle; it is set only here and cleared in OnDestroy.
    m_repaintWindow = m_hWnd;
    SetEndNotice(m_hWnd, WM_WORKER_ENDED);
    return TRUE;
}

RECT CFilmStrip::Client() const
{
    RECT c = {};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &c);
    return c;
}

int CFilmStrip::Limit() const
{
    const RECT c = Client();
    return StripLimit(c.right - c.left, m_files.GetSize(), m_cellWidth);
}

void CFilmStrip::Repaint()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

void CFilmStrip::SetFileList(const CStringArray& files)
{
    // The selection is a file, not a place in the list: it follows the file
    // to where it now stands, and goes when the file is no longer listed.
    const CString selected = GetSelectedPath();
    m_files.Copy(files);
    // The selection is cleared first, so a file that is no longer listed leaves nothing selected.
    m_selected = -1;
    SelectFile(selected);
    // Starts the loader on the first list, or again whenever it is not running.
    if (!IsRunning())
        Start();
    const RECT c = Client();
    m_cellWidth = StripCellWidth(c.bottom - c.top);
    // The offset is recomputed for the new count and the restored selection, using the same rule
    // as a click.
    m_scrollOffset = StripOffsetAfterClick(m_scrollOffset, m_selected, m_cellWidth, c.right - c.left,
                                           m_files.GetSize());
    Repaint();
}

void CFilmStrip::ResetSelection()
{
    m_selected = -1;
    m_scrollOffset = 0;
}

void CFilmStrip::ClearSelection()
{
    m_selected = -1;
    m_prePressSelected = -1;
    Repaint();
}

BOOL CFilmStrip::SelectFile(const CString& path)
{
    if (path.IsEmpty())
        return FALSE;
    // Both sides are lower-cased copies, so "C:\A.JPG" finds "c:\a.jpg"; the first match wins.
    CString wanted(path);
    wanted.MakeLower();
    for (int i = 0; i < m_files.GetSize(); ++i) {
        CString name(m_files[i]);
        name.MakeLower();
        if (name.str() == wanted.str()) {
            m_selected = i;
            // A new selection forgets the one saved at a press, so releasing after a drag cannot
            // bring the old one back.
            m_prePressSelected = -1;
            return TRUE;
        }
    }
    return FALSE;
}

void CFilmStrip::ShowSelected()
{
    const RECT c = Client();
    m_cellWidth = StripCellWidth(c.bottom - c.top);
    m_scrollOffset = StripOffsetToShow(m_scrollOffset, m_selected, m_cellWidth, c.right - c.left,
                                       m_files.GetSize());
    if (m_selected >= 0)
        Repaint();
}

CString CFilmStrip::GetSelectedPath() const
{
    if (m_selected < 0 || m_selected >= m_files.GetSize())
        return CString();
    return m_files[m_selected];
}

void CFilmStrip::SetDimmed(BOOL dimmed)
{
    m_dimmed = dimmed;
    Repaint();
}

BOOL CFilmStrip::HandleMouseWheel(UINT, short delta, int screenX, int screenY)
{
    // A dimmed, hidden or disabled strip returns FALSE and leaves the wheel message to the caller.
    if (!m_hWnd || !IsWindowVisible() || !IsWindowEnabled() || m_dimmed)
        return FALSE;
    POINT p = {screenX, screenY};
    ::ScreenToClient(m_hWnd, &p);
    const RECT c = Client();
    // Only a wheel turned over the strip itself scrolls it.
    if (!PtInRect(&c, p))
        return FALSE;
    m_scrollOffset = StripWheelOffset(m_scrollOffset, delta, m_cellWidth, Limit());
    Repaint();
    return TRUE;
}

// The mouse.

void CFilmStrip::OnLButtonDown(UINT, CPoint point)
{
    if (m_dimmed)
        return;
    // Capture keeps move and release messages coming while the pointer is outside the strip.
    SetCapture();
    const POINT p = {point.x, point.y};
    const int arrow = PtInRect(&m_leftArrow, p) ? 0 : PtInRect(&m_rightArrow, p) ? 1 : -1;
    if (arrow >= 0) {
        m_hoveredArrow = m_arrowScroll = arrow;
        // The first step moves half a cell; each repeat from the timer then moves a whole cell
        // every 100 ms until release.
        m_scrollOffset = StripArrowOffset(m_scrollOffset, arrow, m_cellWidth / 2, Limit());
        RepaintNow(this);
        SetTimer(kArrowTimer, kArrowRepeat);
        return;
    }
    // The selection before the press is kept so that a drag can restore it; the hit test gives -1
    // off the cells.
    m_prePressSelected = m_selected;
    m_selected = StripHitTest(point.x, m_scrollOffset, m_cellWidth, m_files.GetSize());
    m_pressPoint = m_lastPoint = p;
    m_pressed = 1;
    KillTimer(kArrowTimer);
    Repaint();
}

void CFilmStrip::OnTimer(UINT id)
{
    if (id != kArrowTimer || m_dimmed || m_arrowScroll < 0)
        return;
    m_scrollOffset = StripArrowOffset(m_scrollOffset, m_arrowScroll, m_cellWidth, Limit());
    RepaintNow(this);
}

void CFilmStrip::OnMouseMove(UINT, CPoint point)
{
    if (m_dimmed)
        return;
    if (m_pressed) {
        // A move counts as a drag only once it is more than 4 pixels sideways from the press
        // point. Each such move scrolls by the change since the last one, clamped to the strip,
        // and drops the selection.
        if (std::abs(point.x - m_pressPoint.x) > kDragThreshold) {
            m_scrollOffset = ClampStripOffset(m_scrollOffset + point.x - m_lastPoint.x, Limit());
            m_lastPoint.x = point.x;
            m_selected = -1;
            Repaint();
        }
        return;
    }
    const POINT p = {point.x, point.y};
    const int hovered = PtInRect(&m_leftArrow, p) ? 0 : PtInRect(&m_rightArrow, p) ? 1 : -1;
    if (hovered != m_hoveredArrow) {
        m_hoveredArrow = hovered;
        Repaint();
    }
}

void CFilmStrip::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    // Release ends any arrow repeat, even while the strip is dimmed.
    KillTimer(kArrowTimer);
    m_arrowScroll = -1;
    if (m_dimmed)
        return;
    if (m_pressed) {
        // A negative selection at release means a drag or a press off the cells, and both restore
        // the earlier selection.
        if (m_selected < 0) {
            // A drag chooses nothing.
            m_selected = m_prePressSelected;
        } else {
            const RECT c = Client();
            m_scrollOffset = StripOffsetAfterClick(m_scrollOffset, m_selected, m_cellWidth, c.right - c.left,
                                                   m_files.GetSize());
            // The parent learns the selected index through a horizontal-scroll notice.
            NotifyParentHScroll(this, 8, m_selected);
        }
    }
    m_prePressSelected = -1;
    m_pressed = 0;
    Repaint();
}

// Painting.

BOOL CFilmStrip::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client with its own gradient through the memory DC.
    return FALSE;
}

void CFilmStrip::OnPaint()
{
    CPaintDC paint(this);
    const RECT client = Client();
    CMemoryDC memory(&paint, &client);
    CDC* dc = &memory;
    m_cellHeight = client.bottom - client.top;
    // The slots are told the thumbnail size for this paint before BeginPaint, and every Use call
    // falls between BeginPaint and EndPaint.
    m_cellWidth = StripCellWidth(m_cellHeight);
    m_slots.SetThumbSize(m_cellWidth, m_cellHeight);
    m_slots.BeginPaint();
    FillRectGradient(dc, &client, RGB(82, 87, 98), RGB(52, 57, 68), FALSE);

    const int width = client.right - client.left;
    int first, last;
    StripVisibleRange(m_scrollOffset, m_cellWidth, width, m_files.GetSize(), first, last);
    for (int i = first; i <= last; ++i) {
        // Cell i starts at offset + i * width and is one pixel wider than the step, so
        // neighbouring cells share a border column.
        const RECT cell = {m_scrollOffset + i * m_cellWidth, 0, m_scrollOffset + i * m_cellWidth + m_cellWidth + 1,
                           m_cellHeight};
        DrawCell(dc, cell, i);
    }

    SetRectEmpty(&m_leftArrow);
    SetRectEmpty(&m_rightArrow);
    if (!m_dimmed) {
        // Both zones are 10 pixels wide at the edges whether or not their arrow is drawn; a dimmed
        // strip has no zones. The left arrow shows when the offset is not 0, the right one while
        // the offset is above Limit.
        m_leftArrow = {client.left, client.top, client.left + 10, client.bottom};
        m_rightArrow = {client.right - 10, client.top, client.right, client.bottom};
        if (m_scrollOffset != 0)
            DrawArrow(dc, client, 0);
        if (m_scrollOffset > Limit())
            DrawArrow(dc, client, 1);
    }
    m_slots.EndPaint();
}

void CFilmStrip::DrawCell(CDC* dc, const RECT& cell, int index)
{
    const bool selected = index == m_selected;
    // A dimmed strip shows no selection fill, only the dark selected border.
    if (selected && !m_dimmed)
        dc->FillSolidRect(&cell, RGB(96, 162, 233));
    const RECT sides = {cell.left, cell.top - 1, cell.right, cell.bottom + 1};
    dc->Draw3dRect(&sides, RGB(90, 90, 100), RGB(45, 45, 45));

    const CString& path = m_files[index];
    // The thumbnail is drawn inside the callback; a null or empty image draws nothing.
    const ThumbState state = m_slots.Use(path.str(), [&](const CRasterImage* thumb) {
        if (thumb && thumb->HasPixels())
            DrawThumbnail(dc, cell, *thumb, selected);
    });
    // A missing thumbnail is requested and shows a black box with 15 pixels free at the bottom; a
    // loading one shows the spinner.
    if (state == ThumbState::Missing) {
        m_slots.Request(path.str());
        const RECT area = {cell.left + 5, cell.top + 5, cell.right - 5, cell.bottom - 15};
        dc->FillSolidRect(&area, RGB(0, 0, 0));
    } else if (state == ThumbState::Loading) {
        const RECT area = {cell.left + 5, cell.top + 5, cell.right - 5, cell.bottom - 5};
        DrawLoadingCell(dc, area, m_spinner);
    }

    // Raw files are marked with a small red square at the top left of the cell.
    if (IsRawExtension(path)) {
        const RECT badge = {cell.left + 2, 1, cell.left + 8, 7};
        dc->FillSolidRect(&badge, RGB(223, 0, 0));
    }
    if (selected)
        dc->Draw3dRect(&sides, RGB(16, 16, 16), RGB(16, 16, 16));
}

void CFilmStrip::DrawThumbnail(CDC* dc, const RECT& cell, const CRasterImage& thumb, bool selected)
{
    CRasterImage dimmed;
    const CRasterImage* image = &thumb;
    // A dimmed strip draws a darkened copy, and if the copy cannot be made the thumbnail is not
    // drawn.
    if (m_dimmed) {
        if (dimmed.CreateDimmed(thumb.GetPixels(), int(thumb.GetWidth()), int(thumb.GetHeight()), 128, 128, 128) !=
            ImageOk)
            return;
        image = &dimmed;
    }
    CRasterImage* drawn = const_cast<CRasterImage*>(image);
    const RECT box = {cell.left + 4, cell.top + 4, cell.right - 4, cell.bottom - 4};
    const int bw = box.right - box.left, bh = box.bottom - box.top;
    const int tw = int(image->GetWidth()), th = int(image->GetHeight());
    // A thumbnail larger than the box in either direction is stretched to fit, without frames. A
    // smaller one is centred at its own size: in a 100 by 80 box, a 60 by 40 thumbnail is placed
    // 20 pixels in from the left and 20 down from the top.
    if (tw > bw || th > bh) {
        drawn->StretchDraw(dc, FitIntoBox(box, tw, th));
        return;
    }
    const POINT at = {std::max<LONG>(box.left + (bw - tw) / 2, box.left),
                      std::max<LONG>(box.top + (bh - th) / 2, box.top)};
    drawn->Draw(dc, at, nullptr);
    RECT frame = {at.x - 1, at.y - 1, at.x + tw + 1, at.y + th + 1};
    dc->Draw3dRect(&frame, RGB(32, 32, 32), RGB(32, 32, 32));
    InflateRect(&frame, 1, 1);
    const COLORREF outer = selected ? RGB(116, 182, 243) : RGB(120, 120, 120);
    dc->Draw3dRect(&frame, outer, outer);
}

void CFilmStrip::DrawArrow(CDC* dc, const RECT& client, int arrow)
{
    const bool hovered = m_hoveredArrow == arrow;
    // A hovered arrow shades from 0, which is darker than the resting base of 60.
    ShadeEdge(dc, client, arrow == 1, hovered ? 0 : 60);
    const RECT& zone = arrow == 0 ? m_leftArrow : m_rightArrow;
    DrawArrowGlyph(dc, &zone, arrow, hovered ? RGB(220, 220, 220) : RGB(180, 180, 180));
}

// The loader thread.

std::unique_ptr<CRasterImage> CFilmStrip::GreyCell(const ThumbJob& job)
{
    auto thumb = std::make_unique<CRasterImage>();
    // If the image cannot be created, the empty image is returned unfilled.
    if (thumb->Create(job.width, job.height, 24) == ImageOk)
        thumb->Fill(RGB(128, 128, 128));
    return thumb;
}

std::unique_ptr<CRasterImage> CFilmStrip::LoadThumbnail(const ThumbJob& job)
{
    auto thumb = std::make_unique<CRasterImage>();
    // The picture is fitted into a box 10 pixels smaller than the cell each way, at least 1 by 1;
    // a load that fails gives a grey cell instead.
    const int boxWidth = std::max(job.width - 10, 1), boxHeight = std::max(job.height - 10, 1);
    if (!LoadFittedThumbnail(job.path.c_str(), job.width, job.height, boxWidth, boxHeight, *thumb))
        return GreyCell(job);
    return thumb;
}

void CFilmStrip::Run()
{
    // Runs on the loader thread and reaches the window only through the atomic m_repaintWindow,
    // which OnDestroy clears first.
    RunThumbLoader(
        m_slots, m_stop, m_job, [this](const ThumbJob& job) { return LoadThumbnail(job); },
        [this] {
            if (HWND target = m_repaintWindow.load())
                ::InvalidateRect(target, nullptr, FALSE);
        });
}

LRESULT CFilmStrip::OnLoaderEnded(WPARAM, LPARAM)
{
    // An ordinary end is ignored; only a loader that died is handled. Its job is given a grey cell
    // through Abandon, and then a new loader starts.
    if (!HasDied())
        return 0;
    m_slots.Abandon(m_job, GreyCell(m_job));
    Start();
    Repaint();
    return 0;
}

void CFilmStrip::OnDestroy()
{
    // Cleared first so the loader stops invalidating this window; the loader then ends before the
    // slots are emptied.
    m_repaintWindow = nullptr;
    KillTimer(kArrowTimer);
    // Nothing is dispatched while the loader ends: the panes around the
    // strip may be going away themselves.
    WaitForEnd(FALSE);
    m_slots.Clear();
    CWnd::OnDestroy();
}
