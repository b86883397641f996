/*
 * An owner-drawn, scrollable folder tree. The rows are the drive roots found from C to Z, and each
 * level of the current path is expanded by inserting its sorted subfolders, as paths ending in a
 * backslash, right after it; depth comes from counting backslashes. A press is either a click on a
 * row or a drag that scrolls the list, with the scroll bar and the selected row's star zone taken
 * first; a release on a row selects it, tells the browser, rebuilds the rows and keeps the row at
 * the height it was pressed at. Painting recomputes the scroll limit and the star rectangle the
 * mouse handlers test, and a one-shot timer springs an overscrolled list back.
 */
#include "browser/FolderList.h"

#include <algorithm>
#include <cstdlib>

#include "browser/BrowserDrawing.h"
#include "browser/BrowserGeometry.h"
#include "browser/BrowserListing.h"
#include "controls/Drawing.h"
#include "controls/MemoryDC.h"
#include "res/resource.h"
#include "rules/PathText.h"
#include "rules/SystemFolders.h"

BEGIN_MESSAGE_MAP(CFolderList, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {

const int kRow = 16;

CString WithBackslash(CString path)
{
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path;
}

bool IsDriveRoot(const CString& path)
{
    return path.GetLength() == 3 && path.Right(2) == ":\\";
}

}  // namespace

CFolderList::CFolderList()
{
    // The program's own cursor resource, else the system hand.
    m_handCursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(147));
    if (!m_handCursor)
        m_handCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
    LoadImageList();
}

CFolderList::~CFolderList()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CFolderList::CreateOver(CWnd* parent, CWnd* placeholder, int right)
{
    if (m_hWnd) {
        ShowWindow(SW_SHOW);
        return TRUE;
    }
    CRect r;
    placeholder->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    if (right > 0)
        r.right = right;
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, IDC_OWN_LIST);
}

void CFolderList::LoadImageList()
{
    HBITMAP bitmap = HBITMAP(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_FOLDER_ICONS), IMAGE_BITMAP,
                                        0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    if (!bitmap)
        return;
    // 20 x 11 icons cut from one bitmap, magenta pixels forming the mask; when the list cannot be
    // created the bitmap is deleted here, as nothing else holds it.
    if (m_icons.Create(20, 11, ILC_COLOR8 | ILC_MASK, 0, 1)) {
        CBitmap strip;
        strip.Attach(bitmap);
        m_icons.Add(&strip, RGB(255, 0, 255));
    } else {
        DeleteObject(bitmap);
    }
}

void CFolderList::LoadStars()
{
    const CString folder = GetProgramFolder();
    // Both stars are read as PNG whatever their extension.
    m_star.Load(folder + "\\star1.yqe", FileTypePng);
    m_star2.Load(folder + "\\star2.yqe", FileTypePng);
}

RECT CFolderList::Client() const
{
    RECT c = {};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &c);
    return c;
}

void CFolderList::Repaint()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

int CFolderList::GetDepth(const CString& path)
{
    int slashes = 0;
    for (int i = 0; i < path.GetLength(); ++i)
        slashes += path[i] == '\\';
    // Example: "C:\" has one backslash, depth 0; "C:\a\b\" has three, depth 2.
    return std::max(slashes - 1, 0);
}

int CFolderList::RowAt(int, int y) const
{
    // x is ignored and the result is not clamped: a y below the last row gives an index past
    // m_rows, which callers check.
    return (y - m_scrollOffset) / kRow;
}

int CFolderList::SelectedRowIndex() const
{
    // m_selectedRow can point past the rows, as rows are rebuilt and the index is kept.
    return m_selectedRow >= 0 && m_selectedRow < m_rows.GetSize() ? m_selectedRow : -1;
}

void CFolderList::SetPath(const CString& path)
{
    Rebuild(path);
    m_scrollOffset = 0;
    ScrollToSelection();
    Repaint();
}

void CFolderList::Rebuild(const CString& path)
{
    // The rows are built again from scratch; the selection is found again from the path by
    // AddPathLevels.
    m_rows.RemoveAll();
    m_driveLabels.RemoveAll();
    CStringArray roots;
    ListDrives('C', 'Z', roots);
    for (int i = 0; i < roots.GetSize(); ++i) {
        char volume[MAX_PATH + 1] = "";
        // A drive whose volume information cannot be read gets an empty volume name, and its row
        // then shows only its short name.
        if (!GetVolumeInformationA(roots[i], volume, sizeof volume, nullptr, nullptr, nullptr, nullptr, 0))
            volume[0] = 0;
        // Each label is the root followed by its volume name; painting matches it by its first
        // three characters.
        m_driveLabels.Add(roots[i] + volume);
        m_rows.Add(roots[i]);
    }
    AddPathLevels(path);
}

void CFolderList::AddPathLevels(CString path)
{
    path = WithBackslash(path);
    // Each backslash after the first character ends one level: "C:\a\b\" gives "C:", "C:\a" and
    // "C:\a\b".
    for (int b = 1; b < path.GetLength(); ++b) {
        if (path[b] != '\\')
            continue;
        const CString level = path.Left(b);
        // Collapsed, the last level is only selected (an exact, case-sensitive match), and its
        // subfolders are not inserted.
        if (!m_expanded && level + "\\" == path) {
            for (int i = 0; i < m_rows.GetSize(); ++i)
                if (m_rows[i] == path)
                    m_selectedRow = i;
            return;
        }
        // Each level must already be a row, the drive root or a subfolder the previous level
        // inserted, else the walk stops.
        if (!SelectLevel(level))
            return;
    }
}

BOOL CFolderList::SelectLevel(CString level)
{
    // Compared lower-cased and with a trailing backslash, so "C:" matches the drive row "C:\".
    level = WithBackslash(Lower(level));
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        if (Lower(m_rows[i]) == level) {
            m_selectedRow = i;
            InsertSubfolders(i, level);
            return TRUE;
        }
    }
    return FALSE;
}

void CFolderList::InsertSubfolders(int row, CString folder)
{
    folder = WithBackslash(folder);
    CStringArray found;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(folder + "*.*", &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const CString name = entry.cFileName;
            // Only folders are kept, and names starting with "." or "$" are skipped.
            if (name.IsEmpty() || name == "." || name == ".." || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
                name[0] == '.' || name[0] == '$')
                continue;
            found.Add(folder + name + "\\");
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    SortPaths(found);
    // Inserted right after the parent in sorted order, so the next level finds its row below its
    // parent.
    for (int i = 0; i < found.GetSize(); ++i)
        m_rows.InsertAt(row + 1 + i, found[i]);
}

void CFolderList::ScrollToSelection()
{
    if (m_selectedRow == -1) {
        m_scrollOffset = 0;
        return;
    }
    RECT c = Client();
    const int y = m_scrollOffset + kRow * m_selectedRow;
    // Example: row 10 in a 100-pixel list at offset 0 starts at 160, below the view, so the offset
    // becomes 48 - 160 = -112 and the row starts 48 pixels down; a row above the view is put at
    // the top.
    if (y + kRow > c.bottom - c.top)
        m_scrollOffset = 48 - kRow * m_selectedRow;
    else if (y < 0)
        m_scrollOffset = -kRow * m_selectedRow;
    Repaint();
}

void CFolderList::ClearHover()
{
    if (m_hoverRow != -1) {
        m_hoverRow = -1;
        Repaint();
    }
}

CListScrollBar::Track CFolderList::BarTrack() const
{
    RECT c = Client();
    // The 12-pixel column at the right edge, tracked over the whole client height.
    return {{c.right - 12, c.top, c.right, c.bottom}, 0, c.bottom - c.top};
}

void CFolderList::OnLButtonDown(UINT, CPoint point)
{
    m_bar.CancelDrag();
    // m_starRect is set by the last paint; a click there is never a press, and adds a favourite
    // only on the selected row.
    if (::PtInRect(&m_starRect, point)) {
        const int row = RowAt(point.x, point.y);
        if (SelectedRowIndex() != -1 && row == m_selectedRow && m_browser) {
            POINT screen = point;
            ClientToScreen(&screen);
            m_browser->AddFavourite(m_rows[row], screen);
        }
        return;
    }
    // m_pressY anchors the 4-pixel drag threshold, m_lastY the increments of the drag.
    m_pressY = m_lastY = point.y;
    m_pressed = 1;
    // A press on the bar clears the row press, so the release selects nothing.
    if (m_bar.Press(point, BarTrack(), m_scrollOffset, m_scrollLimit)) {
        m_pressedRow = -1;
        SendMessage(WM_SETCURSOR, WPARAM(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        Repaint();
    }
    if (!m_bar.IsDragging())
        m_pressedRow = RowAt(point.x, point.y);
    SetCapture();
    // Drawn at once, so the pressed state shows before the mouse moves.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Default();
}

void CFolderList::OnMouseMove(UINT, CPoint point)
{
    // The star hover is cleared on every move and found again only while no button is held.
    const int starHover = m_starHover;
    m_starHover = 0;
    if (m_pressed) {
        if (m_bar.IsDragging()) {
            m_scrollOffset = m_bar.DragTo(point, BarTrack(), m_scrollOffset, m_scrollLimit);
            m_lastY = point.y;
            m_pressedRow = -1;
            Repaint();
        } else if (std::abs(point.y - m_pressY) > 4) {
            m_scrollOffset += point.y - m_lastY;
            m_lastY = point.y;
            // The click is given up, and OnSetCursor now shows the hand.
            if (m_pressedRow != -1) {
                m_pressedRow = -1;
                SendMessage(WM_SETCURSOR, WPARAM(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            }
            Repaint();
        }
    } else {
        m_starHover = ::PtInRect(&m_starRect, point) != FALSE;
        if (m_starHover != starHover)
            Repaint();
        // Hover on the bar takes precedence over hover on a row.
        if (m_bar.Hover(m_hWnd, point, BarTrack(), m_scrollLimit)) {
            Repaint();
        } else {
            const int row = RowAt(point.x, point.y);
            if (row != m_hoverRow) {
                m_hoverRow = row;
                Repaint();
            }
        }
    }
    Default();
}

void CFolderList::OnMouseLeave()
{
    m_bar.Leave();
    Repaint();
}

void CFolderList::OnLButtonUp(UINT, CPoint point)
{
    m_bar.Release();
    ReleaseCapture();
    // A drag of the list or the bar ends without selecting.
    if (m_pressed && m_pressedRow == -1) {
        m_pressed = 0;
        SendMessage(WM_SETCURSOR, WPARAM(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        Repaint();
        return;
    }
    if (m_pressed) {
        const int previous = m_selectedRow;
        // The pressed row's top in client coordinates, taken before Rebuild moves the rows.
        const int top = m_scrollOffset + kRow * m_pressedRow;
        m_selectedRow = RowAt(point.x, point.y);
        // A release below the last row selects nothing: no index past the rows
        // is kept.
        if (m_selectedRow < 0 || m_selectedRow >= m_rows.GetSize())
            m_selectedRow = -1;
        if (m_selectedRow != -1) {
            const CString path = m_rows[m_selectedRow];
            // Clicking the selected row again toggles its expansion; another row is expanded and
            // handed to the browser.
            if (m_selectedRow == previous) {
                m_expanded = !m_expanded;
            } else {
                m_expanded = 1;
                if (m_browser)
                    m_browser->SetFolder(path, FALSE);
            }
            Rebuild(path);
            // Keeps the new selection at the pressed row's height. Example: row 9 pressed at top
            // 60 that becomes row 4 after the rebuild gives an offset of 60 - 64 = -4.
            m_scrollOffset = top - kRow * m_selectedRow;
        }
        Repaint();
    }
    m_pressed = 0;
    Default();
}

void CFolderList::OnRButtonDown(UINT, CPoint point)
{
    const int row = RowAt(point.x, point.y);
    // A right click on the selected row adds it as a favourite at the click's screen point.
    if (row == m_selectedRow && SelectedRowIndex() != -1 && m_browser) {
        POINT screen = point;
        ClientToScreen(&screen);
        m_browser->AddFavourite(m_rows[row], screen);
    }
}

void CFolderList::WheelStep(short delta, POINT screen)
{
    if (delta == 0)
        return;
    m_scrollOffset = ::WheelStep(m_scrollOffset, m_scrollLimit, delta, 20);
    ScreenToClient(&screen);
    // The rows move under a still cursor, so the hover is found again from the wheel's point.
    m_hoverRow = RowAt(screen.x, screen.y);
    Repaint();
}

BOOL CFolderList::OnMouseWheel(UINT, short delta, CPoint point)
{
    WheelStep(delta, point);
    Default();
    return TRUE;
}

BOOL CFolderList::HandleMouseWheel(UINT, short delta, int screenX, int screenY)
{
    // Unlike the film strip's handler, this takes the wheel whenever the window exists, wherever
    // the point lies.
    if (!m_hWnd)
        return FALSE;
    WheelStep(delta, POINT{screenX, screenY});
    return TRUE;
}

BOOL CFolderList::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The hand shows while the list itself is dragged, not while the bar is.
    if (m_pressed && m_pressedRow == -1 && !m_bar.IsDragging()) {
        ::SetCursor(m_handCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CFolderList::OnTimer(UINT id)
{
    // One shot: each paint sets the timer again while the list is overscrolled and not pressed, so
    // the spring runs one step per tick until it settles.
    KillTimer(id);
    m_scrollOffset = SpringStep(m_scrollOffset, m_scrollLimit);
    Repaint();
    Default();
}

BOOL CFolderList::OnEraseBkgnd(CDC*)
{
    // Nothing is erased here; OnPaint fills the whole client in its memory DC.
    return FALSE;
}

void CFolderList::OnPaint()
{
    CPaintDC paint(this);
    RECT client = Client();
    CMemoryDC memory(&paint, &client);
    CDC* dc = &memory;
    FillSolid(dc, client, RGB(132, 137, 150));
    // The thumb and the star rectangle are cleared on each paint, so the hit tests only see what
    // this paint drew.
    m_bar.SetThumb(RECT{});
    SetRectEmpty(&m_starRect);
    CFont font;
    CreateMenuFont(font, -11);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));

    const int count = m_rows.GetSize();
    // Negative once the rows overflow: a 100-pixel client with 10 rows gives -60.
    m_scrollLimit = client.bottom - kRow * count;
    if (!m_pressed && IsOverscrolled(m_scrollOffset, m_scrollLimit))
        SetTimer(1, 15);

    for (int i = 0; i < count; ++i) {
        RECT row = {0, m_scrollOffset + kRow * i, client.right, m_scrollOffset + kRow * i + kRow};
        // Rows outside the client are skipped but still take their place in the offsets.
        if (row.bottom <= client.top || row.top >= client.bottom)
            continue;
        const CString& path = m_rows[i];
        // D lightens the rows 16 levels per depth, each channel capped at 255.
        const int d = GetDepth(path), D = 16 * d;
        bool favourite = false;
        if (i == m_selectedRow) {
            FillRectGradient(dc, &row, RGB(169, 202, 243), RGB(68, 121, 183), FALSE);
            m_starRect = {row.right - 18, row.top, row.right, row.bottom};
            // With the scroll bar shown, the star moves left of its 12-pixel column.
            if (m_scrollLimit < 0)
                OffsetRect(&m_starRect, -12, 0);
            if (m_star.HasPixels()) {
                favourite = m_browser && m_browser->IsFavourite(path);
                CRasterImage& star = (m_starHover || favourite) ? m_star : m_star2;
                if (star.HasPixels()) {
                    POINT at = {m_starRect.left, m_starRect.top};
                    star.Draw(dc, at, nullptr);
                }
            }
            dc->SetTextColor(RGB(255, 255, 225));
        } else {
            favourite = m_browser && m_browser->IsFavourite(path);
            auto cap = [](int v) { return std::min(v, 255); };
            if (i == m_hoverRow)
                FillRectGradient(dc, &row, RGB(cap(162 + D), cap(167 + D), cap(180 + D)),
                                 RGB(cap(152 + D), cap(157 + D), cap(170 + D)), FALSE);
            else
                FillRectGradient(dc, &row, RGB(cap(148 + D), cap(153 + D), cap(166 + D)),
                                 RGB(cap(132 + D), cap(137 + D), cap(150 + D)), FALSE);
            dc->SetTextColor(RGB(0, 0, 0));
        }
        CString text = ShortName(path);
        if (IsDriveRoot(path)) {
            for (int k = 0; k < m_driveLabels.GetSize(); ++k) {
                const CString& label = m_driveLabels[k];
                // A drive row with a volume name shows that name followed by its short name in
                // brackets.
                if (label.Left(3) == path && label.GetLength() > 3)
                    text = label.Mid(3) + " (" + text + ")";
            }
        }
        RECT textRect = row;
        textRect.left = 10 * d + 4;
        // Icon 0 for a drive root, 2 for a favourite, 1 for any other folder.
        const int icon = IsDriveRoot(path) ? 0 : favourite ? 2 : 1;
        if (m_icons.GetSafeHandle())
            m_icons.Draw(dc, icon, POINT{textRect.left, row.top + (kRow - 11) / 2}, ILD_TRANSPARENT);
        textRect.left += 20;
        dc->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // One vertical line per depth level at x 7 + 10k; the innermost stops 8 pixels down with a
        // 5-pixel stub, forming an L, on the last row or when the next row is shallower.
        if (d > 0) {
            const COLORREF lines = RGB(127, 132, 145);
            for (int k = 0; k < d; ++k) {
                RECT line = {7 + 10 * k, row.top, 8 + 10 * k, row.bottom};
                if (k == d - 1) {
                    if (i == count - 1 || GetDepth(m_rows[i + 1]) < d)
                        line.bottom = row.bottom - 8;
                    RECT stub = {line.left, row.top + 8, line.left + 5, row.top + 9};
                    FillSolid(dc, stub, lines);
                }
                FillSolid(dc, line, lines);
            }
        }
    }
    PaintScrollBar(dc, client);
    dc->SelectObject(oldFont);
}

void CFolderList::PaintScrollBar(CDC* dc, const RECT& client)
{
    // No bar while the rows fit.
    if (m_scrollLimit >= 0)
        return;
    const int height = client.bottom - client.top;
    RECT zone = {client.right - 12, client.top, client.right, client.bottom};
    FillSolid(dc, zone, m_bar.IsActive() ? RGB(72, 77, 90) : RGB(92, 97, 110));
    // Example: height 100, limit -60 gives a 40-pixel thumb (at least 18); offset -30 puts it at
    // 30 / 60 x 60 = 30, spanning 30 to 70.
    const int length = std::max(m_scrollLimit + height, 18);
    const int pos = int(float(-m_scrollOffset) / float(-m_scrollLimit) * float(height - length));
    RECT thumb = {zone.left, std::max(pos, 0), zone.right, std::min(height, pos + length)};
    InflateRect(&thumb, -3, -1);
    DrawCapsule(dc, thumb, m_bar.IsDragging() ? RGB(212, 217, 230) : m_bar.IsHovered() ? RGB(192, 197, 210) : RGB(162, 167, 180));
    InflateRect(&thumb, 3, 1);
    // Kept for m_bar's hit tests, at its full size before the inset.
    m_bar.SetThumb(thumb);
}
