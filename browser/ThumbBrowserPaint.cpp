// CThumbBrowser: painting and the window's end.
#include <algorithm>

#include "browser/BrowserDrawing.h"
#include "browser/BrowserListing.h"
#include "browser/ThumbBrowser.h"
#include "browser/ThumbnailImages.h"
#include "controls/Drawing.h"
#include "controls/MemoryDC.h"
#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"


BOOL CThumbBrowser::OnEraseBkgnd(CDC*)
{
    // Erasing is skipped because OnPaint fills the whole client itself.
    return TRUE;
}

void CThumbBrowser::OnPaint()
{
    CPaintDC paint(this);
    RECT client = Client();
    CMemoryDC memory(&paint, &client);
    CDC* dc = &memory;
    FillSolid(dc, client, RGB(132, 137, 150));
    const BrowserGrid grid = Grid();
    const int w = grid.cellWidth, h = grid.rowHeight;
    // Cells under 2 pixels draw only the ground, and the slots' EndPaint is still called.
    if (w < 2 || h < 2) {
        GetSlots().EndPaint();
        return;
    }
    const bool favourites = m_favouritesBar.IsShown() != FALSE;
    const int rows = RowCount(GetItemCount(), grid.columns);
    // Other handlers read m_scrollLimit as set by the last paint. It is negative when the rows are
    // taller than the view.
    m_scrollLimit = ScrollLimit(client.bottom, GetItemCount(), grid, favourites);
    // All three animations use timer 1, and SetTimer on the same id replaces the interval. The
    // last one that applies wins: blinking at 200 ms, then moving at 35, then the spring at 15.
    if (!m_pressed && IsOverscrolled(m_scrollOffset, m_scrollLimit))
        SetTimer(1, 15);
    if (m_favouritesBar.IsMoving())
        SetTimer(1, 35);
    if (m_favouritesBar.IsBlinking())
        SetTimer(1, 200);

    // Every use of the slots in this paint falls between BeginPaint and EndPaint.
    GetSlots().BeginPaint();
    CFont font;
    CreateMenuFont(font, -10);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    // The caption format and ellipsis are measured once, with this DC's caption font.
    if (m_captionEllipsis.GetText().IsEmpty()) {
        m_captionFormat = dc->GetDrawnGlyphFormat();
        m_captionEllipsis = CFittedName(*dc, CFittedName::kEllipsis, m_captionFormat);
    }

    RECT highlighted = {};
    bool haveHighlight = false;
    BOOL highlightedFolder = FALSE;
    for (int r = 0; r < rows; ++r) {
        // Rows move with the offset. With 130-pixel rows and an offset of -200, row 2 starts at
        // 60. Rows wholly outside the client are skipped.
        const int top = r * h + m_scrollOffset;
        if (top > client.bottom || top + h + 1 < client.top)
            continue;
        RECT band = {0, top, grid.columns * w, top + h + 1};
        FillRectGradient(dc, &band, RGB(172, 177, 190), RGB(132, 137, 150), FALSE);
        for (int c = 0; c < grid.columns; ++c) {
            // Each cell is one pixel larger than the step, so neighbouring frames overlap.
            RECT cell = {c * w, top, c * w + w + 1, top + h + 1};
            const int i = r * grid.columns + c;
            // While the scroll bar is hovered, the selection is not highlighted.
            if (i < GetItemCount() && i == m_selection && !m_bar.IsHovered()) {
                highlighted = cell;
                haveHighlight = true;
                FillSolid(dc, cell, RGB(86, 152, 223));
            } else if (i < GetItemCount()) {
                FrameSolid(dc, cell, RGB(120, 120, 120));
            }
            BOOL folder = DrawItem(dc, cell, i);
            if (haveHighlight && i == m_selection)
                highlightedFolder = folder;
        }
    }

    PaintScrollBar(dc, client, m_scrollLimit);

    // The selected cell is drawn again after the scroll bar. An image gets a gradient and is
    // redrawn on it, while a folder gets a double frame.
    if (haveHighlight) {
        if (highlightedFolder) {
            FrameSolid(dc, highlighted, RGB(64, 64, 64));
            RECT inner = highlighted;
            InflateRect(&inner, -1, -1);
            FrameSolid(dc, inner, RGB(110, 110, 110));
        } else {
            RECT fill = highlighted;
            fill.left = std::max<LONG>(fill.left, 0);
            FillRectGradient(dc, &fill, RGB(126, 192, 255), RGB(66, 132, 203), FALSE);
            FrameSolid(dc, highlighted, RGB(110, 110, 110));
            DrawItem(dc, highlighted, m_selection);
        }
    }

    m_favouritesBar.Paint(dc, client);

    // m_clearBox is emptied on every paint and set again only by PaintSearchBar. Clicks hit it
    // only while the search bar shows, and an open preview hides the search bar.
    SetRectEmpty(&m_clearBox);
    if (IsPreviewShown())
        PaintPreview(dc, client);
    else if (!m_searchText.IsEmpty())
        PaintSearchBar(dc, client);

    // The frame runs one pixel outside the left and right edges, so only its top and bottom lines
    // show.
    RECT edge = {client.left - 1, client.top, client.right + 1, client.bottom};
    FrameSolid(dc, edge, RGB(64, 64, 64));
    dc->SelectObject(oldFont);
    GetSlots().EndPaint();
}

BOOL CThumbBrowser::DrawItem(CDC* dc, const RECT& cell, int index)
{
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    BrowserItem& item = *m_items[size_t(index)];
    if (item.folder) {
        // Folder cells are repainted plain over any selection fill; their highlight is the frame
        // drawn later in OnPaint.
        FillSolid(dc, cell, RGB(132, 137, 150));
        FrameSolid(dc, cell, RGB(120, 120, 120));
    }
    const bool raw = IsRawExtension(item.path) != FALSE;
    if (raw) {
        // Raw files get an orange cell, lighter when selected, with light text.
        FillSolid(dc, cell, index == m_selection ? RGB(213, 142, 76) : RGB(193, 122, 56));
        FrameSolid(dc, cell, RGB(64, 64, 64));
        dc->SetTextColor(RGB(220, 220, 220));
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    // The name stays inside the cell, clear of its frame.
    RECT caption = {cell.left + 2, cell.bottom - 13, cell.right - 2, cell.bottom};
    if (!item.caption)
        item.caption.emplace(*dc, ShortName(item.path), m_captionFormat);
    item.caption->Draw(dc, caption, true, m_captionEllipsis);
    const CString& name = item.caption->GetText();
    if (item.folder) {
        // The parent icon is used when the shown name is "..".
        CRasterImage& icon = name == ".." ? m_parentIcon : m_folderIcon;
        if (icon.HasPixels()) {
            // The icon is centred across the cell and in the height above the caption.
            POINT at = {cell.left + (cell.right - cell.left - int(icon.GetWidth())) / 2,
                        cell.top + 1 + ((cell.bottom - 10 - cell.top) - int(icon.GetHeight())) / 2};
            icon.Draw(dc, at, nullptr);
        }
        return TRUE;
    }
    DrawThumbnail(dc, cell, item.path);
    if (raw) {
        RECT badge = {cell.left + 7, cell.top + 5, cell.left + 35, cell.top + 20};
        FillSolid(dc, badge, RGB(223, 0, 0));
        dc->DrawText("RAW", &badge, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return FALSE;
}

void CThumbBrowser::DrawThumbnail(CDC* dc, const RECT& cell, const CString& path)
{
    RECT area = {cell.left + 5, cell.top + 5, cell.right - 5, cell.bottom - 15};
    // Use passes the cached thumbnail, if any, to the lambda and reports the slot's state.
    ThumbState state = GetSlots().Use(path.str(), [&](const CRasterImage* thumb) {
        if (!thumb || !thumb->HasPixels())
            return;
        RECT box = {cell.left + 4, cell.top + 4, cell.right - 4, cell.bottom - 14};
        const int bw = box.right - box.left, bh = box.bottom - box.top;
        const int tw = int(thumb->GetWidth()), th = int(thumb->GetHeight());
        const RECT fitted = FitIntoBox(box, tw, th);
        CRasterImage* image = const_cast<CRasterImage*>(thumb);
        // A thumbnail that fits the fitted rectangle is drawn at its own size and centred; a
        // larger one is stretched into it.
        if (tw <= fitted.right - fitted.left && th <= fitted.bottom - fitted.top) {
            POINT at = {std::max<LONG>(box.left + (bw - tw) / 2, box.left),
                        std::max<LONG>(box.top + (bh - th) / 2 + 1, box.top)};
            image->Draw(dc, at, nullptr);
        } else {
            image->StretchDraw(dc, fitted);
        }
    });
    // A missing thumbnail is requested and shown as black. A later repaint from the loaders shows
    // it.
    if (state == ThumbState::Missing) {
        RequestThumbnail(path);
        FillSolid(dc, area, RGB(0, 0, 0));
    } else if (state == ThumbState::Loading) {
        DrawLoadingCell(dc, area, m_spinner);
    }
}

void CThumbBrowser::PaintScrollBar(CDC* dc, const RECT& client, int limit)
{
    // With the favourites bar shown, the track stops 17 pixels above the bottom.
    const int barHeight = m_favouritesBar.IsShown() ? client.bottom - client.top - 17 : client.bottom - client.top;
    RECT track = {client.right - 10, client.top, client.right, client.top + barHeight};
    m_bar.SetThumb(RECT{});
    // A negative limit means there is more to scroll. For a 400-pixel bar and a limit of -200, the
    // thumb is 200 pixels long. An offset of -100 puts it at 100, so it spans 101 to 300.
    if (limit < 0) {
        FillSolid(dc, track, m_bar.IsActive() ? RGB(62, 67, 80) : RGB(92, 97, 110));
        const int length = std::max(limit + barHeight, 20);
        const int pos = int(float(-m_scrollOffset) / float(-limit) * float(barHeight - length));
        RECT thumb = {track.left, std::max(pos + 1, 0), track.right, std::min(barHeight, pos + length)};
        InflateRect(&thumb, -2, -1);
        const COLORREF colour = m_bar.IsDragging() ? RGB(212, 217, 230) : m_bar.IsHovered() ? RGB(192, 197, 210) : RGB(162, 167, 180);
        RECT capsule = thumb;
        if (capsule.right - capsule.left > 8)
            InflateRect(&capsule, -1, 0);
        DrawCapsule(dc, capsule, colour);
        // The thumb's full rectangle, before the visual inset, is what SetThumb keeps for hit
        // tests.
        InflateRect(&thumb, 2, 1);
        m_bar.SetThumb(thumb);
    } else {
        FillSolid(dc, track, RGB(112, 117, 130));
    }
    // BarTrack reads this rectangle for presses and drags until the next paint.
    m_trackRect = track;
}

void CThumbBrowser::PaintSearchBar(CDC* dc, const RECT& client)
{
    RECT band = {client.left, client.top + 1, client.right - 10, client.top + 18};
    FillSolid(dc, band, RGB(80, 85, 100));
    RECT field = {client.left + 9, client.top + 1, client.left + 191, client.top + 17};
    FillSolid(dc, field, RGB(212, 217, 230));
    const int mid = (field.top + field.bottom) / 2;
    DrawFilledCircle(dc, 16, field.left, mid, RGB(212, 217, 230));
    DrawFilledCircle(dc, 16, field.right, mid, RGB(212, 217, 230));
    field.left -= 6;
    field.right += 6;
    // The clear box is the last 30 pixels of the rounded field, where "Esc" is drawn.
    m_clearBox = {field.right - 30, field.top + 1, field.right, field.bottom - 1};
    RECT inner = m_clearBox;
    InflateRect(&inner, -8, -1);
    FillSolid(dc, inner, RGB(82, 87, 100));
    const int innerMid = (inner.top + inner.bottom) / 2;
    DrawFilledCircle(dc, 12, inner.left, innerMid, RGB(82, 87, 100));
    DrawFilledCircle(dc, 12, inner.right, innerMid, RGB(82, 87, 100));

    CFont font;
    CreateMenuFont(font, -12);
    CFont* old = dc->SelectObject(&font);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText("Esc", &m_clearBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    m_searchText.MakeLower();
    dc->SetTextColor(RGB(80, 80, 80));
    RECT label = {client.left + 8, client.top + 1, client.left + 56, client.top + 17};
    dc->DrawText("Search:  ", &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    RECT text = {client.left + 56, client.top + 1, field.right - 30, client.top + 17};
    // While m_newSearch is set, the text is drawn as selected (white on a dark box) because the
    // next key will replace it.
    if (m_newSearch) {
        RECT measured = text;
        dc->DrawText(m_searchText, &measured, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        RECT box = {measured.left - 2, measured.top + 1, measured.right + 2, measured.bottom + 1};
        // The measured box is centred vertically in the text line.
        OffsetRect(&box, 0, (text.bottom - text.top - (measured.bottom - measured.top)) / 2);
        FillSolid(dc, box, RGB(82, 87, 100));
        dc->SetTextColor(RGB(255, 255, 255));
    } else {
        dc->SetTextColor(RGB(0, 0, 0));
    }
    dc->DrawText(m_searchText, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
}

void CThumbBrowser::PaintPreview(CDC* dc, const RECT& client)
{
    RECT area = {client.left, client.top, client.right - 10, client.bottom};
    const int iw = int(m_preview.GetWidth()), ih = int(m_preview.GetHeight());
    // The preview is centred in the client minus the scroll bar. Its panel adds 10 pixels around
    // it and 18 below, where the caption sits.
    RECT image = {area.left + (area.right - area.left - iw) / 2, area.top + (area.bottom - area.top - ih) / 2, 0, 0};
    image.right = image.left + iw;
    image.bottom = image.top + ih;
    RECT panel = {image.left - 10, image.top - 10, image.right + 10, image.bottom + 18};
    DrawSoftShadow(dc, panel, 10);
    FillSolid(dc, panel, RGB(80, 85, 100));
    FrameSolid(dc, panel, RGB(16, 16, 16));
    POINT at = {image.left, image.top};
    m_preview.Draw(dc, at, nullptr);
    FrameSolid(dc, image, RGB(16, 16, 16));
    dc->SetTextColor(RGB(200, 202, 204));
    RECT caption = {panel.left + 6, panel.top + 4, panel.right - 6, panel.bottom - 4};
    dc->DrawText(m_previewCaption, &caption, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
}

void CThumbBrowser::OnDestroy()
{
    // The loaders repaint this window, so they are stopped before it goes.
    m_loading.Stop();
    CWnd::OnDestroy();
}

LRESULT CThumbBrowser::OnLoaderEnded(WPARAM, LPARAM)
{
    // WM_WORKER_ENDED arrives when a loader thread ends.
    m_loading.SeeToEndedLoaders();
    return 0;
}
