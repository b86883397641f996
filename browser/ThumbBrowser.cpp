/*
 * Runs the browser's listing, input and scrolling. ListFolder and AddDriveItems fill m_items, and
 * SetFolder and Refresh rebuild them while keeping the selection by its path. The mouse handlers
 * turn presses into selection, drag-scrolling, folder changes and notifications to the parent.
 * They share m_pressed, m_currentItem and m_selection, and a press with m_currentItem at -1 counts
 * as a scrolling press, which shows the hand cursor. Moves that carry m_scrollOffset past its
 * limits start timer 1, whose ticks step the offset back; m_scrollLimit itself is set while
 * painting.
 */
#include "browser/ThumbBrowser.h"

#include <algorithm>
#include <cstdlib>

#include "browser/BrowserListing.h"
#include "browser/FolderList.h"
#include "browser/ThumbnailImages.h"
#include "browser/TypeToSearch.h"
#include "platform/framework/app.h"
#include "res/resource.h"
#include "rules/SystemFolders.h"

BEGIN_MESSAGE_MAP(CThumbBrowser, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_WM_RBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_WORKER_ENDED, OnLoaderEnded)
END_MESSAGE_MAP()

namespace {

bool Contains(const RECT& r, CPoint p)
{
    return ::PtInRect(&r, p) != FALSE;
}

}  // namespace

CThumbBrowser::CThumbBrowser(const CString& favouritesFolder) : m_favouritesBar(*this, favouritesFolder)
{
    // The hand cursor comes from the program's own resources, falling back to the system's.
    m_handCursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(147));
    if (!m_handCursor)
        m_handCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
    LoadSpinnerImage(m_spinner, IDB_SPINNER);
}

CThumbBrowser::~CThumbBrowser()
{
    // A window that still exists when the object goes is destroyed with it.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CThumbBrowser::CreateOver(CWnd* parent, CWnd* placeholder, int leftInset)
{
    // A second call does not create a new window; it only shows the existing one.
    if (m_hWnd) {
        ShowWindow(SW_SHOW);
        return TRUE;
    }
    CRect r;
    placeholder->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    // The inset narrows the browser from the left only.
    r.left += leftInset;
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, parent, IDC_OWN_DISPLAY);
}

BrowserGrid CThumbBrowser::Grid() const
{
    RECT c = Client();
    // Without a window the client is empty, so the grid is built for a width of zero.
    return MakeGrid(c.right - c.left, m_columns, m_cellAspect);
}

RECT CThumbBrowser::Client() const
{
    RECT c = {};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &c);
    return c;
}

CListScrollBar::Track CThumbBrowser::BarTrack() const
{
    // This is the track rectangle PaintScrollBar stored on the last paint; it is all zeros before
    // the first paint.
    return {m_trackRect, m_trackRect.top, m_trackRect.bottom - m_trackRect.top};
}

void CThumbBrowser::Repaint()
{
    // No erase is requested because OnPaint covers the whole client itself.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CThumbBrowser::TakeFocus()
{
    if (m_hWnd)
        SetFocus();
}

void CThumbBrowser::UpdateCursor()
{
    if (!m_hWnd)
        return;
    // Sending WM_SETCURSOR makes OnSetCursor pick the cursor for the new press state at once,
    // instead of waiting for the next mouse move.
    SendMessage(WM_SETCURSOR, WPARAM(m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void CThumbBrowser::StartSpringIfNeeded()
{
    // No spring runs while the button is down. After the release, OnPaint starts the spring if the
    // view is overscrolled.
    if (m_hWnd && !m_pressed && IsOverscrolled(m_scrollOffset, m_scrollLimit))
        SetTimer(1, 15);
}

void CThumbBrowser::UpdateLayout()
{
    if (!m_hWnd)
        return;
    RECT c = Client();
    // The column count must be updated before Grid(), which reads m_columns.
    m_columns = ColumnsForWidth(c.right - c.left);
    BrowserGrid g = Grid();
    // Ten pixels of the cell width and twenty of the row height are kept for the frame and the
    // caption. A 150 x 130 cell gives 140 x 110 thumbnails.
    m_thumbWidth = g.cellWidth - 10;
    m_thumbHeight = g.rowHeight - 20;
    GetSlots().SetThumbSize(m_thumbWidth, m_thumbHeight);
}

void CThumbBrowser::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    UpdateLayout();
}

void CThumbBrowser::LoadIcons()
{
    const CString folder = GetProgramFolder();
    m_favouritesBar.LoadIcons(folder);
    m_folderIcon.Load(folder + "\\folder_b.yqe", FileTypePng);
    m_parentIcon.Load(folder + "\\folder_c.yqe", FileTypePng);

    // Thumbnail sizes are set from the current grid, as in UpdateLayout, but the column count is
    // not recomputed.
    BrowserGrid g = Grid();
    m_thumbWidth = g.cellWidth - 10;
    m_thumbHeight = g.rowHeight - 20;
    GetSlots().SetThumbSize(m_thumbWidth, m_thumbHeight);
    if (m_folderIcon.HasPixels() && m_thumbWidth > 0 && m_thumbHeight > 0) {
        // The icon keeps its aspect ratio. A 64 x 48 icon (r = 0.75) in a 140 x 110 box becomes
        // 140 x 105. In a 140 x 90 box the height caps at 90 and the width becomes 120.
        float r = float(m_folderIcon.GetHeight()) / float(m_folderIcon.GetWidth());
        int height = int(float(m_thumbWidth) * r), width = m_thumbWidth;
        if (height > m_thumbHeight) {
            height = m_thumbHeight;
            width = int(float(m_thumbHeight) / r);
        }
        SIZE size = {std::max(width, 1), std::max(height, 1)};
        m_folderIcon.Resize(size, ResizeBicubic, 0);
        if (m_parentIcon.HasPixels())
            m_parentIcon.Resize(size, ResizeBicubic, 0);
    }
    // The loaders are handed this window, which they repaint as thumbnails arrive.
    m_loading.Start(m_hWnd);
}

// Listing.

BOOL CThumbBrowser::IsAcceptedFile(LPCSTR path)
{
    return IsAcceptedImageFile(path);
}

void CThumbBrowser::AddItem(LPCSTR path, BOOL folder)
{
    auto item = std::make_unique<BrowserItem>();
    item->path = path;
    item->folder = folder ? 1 : 0;
    m_items.push_back(std::move(item));
}

void CThumbBrowser::ClearItems()
{
    m_items.clear();
}

void CThumbBrowser::ListFolder(CString folder)
{
    m_searchText.MakeLower();
    TakeFocus();
    // A missing trailing backslash is added; an empty folder becomes "\".
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    m_currentFolder = folder;
    CStringArray folders, files;
    ListFolderEntries(folder, m_searchText, folders, files);
    const bool search = !m_searchText.IsEmpty();
    // The parent item leads the listing only when no search is active, since a search shows
    // matches only.
    if (!search)
        AddItem(m_currentFolder + "..", TRUE);
    for (int i = 0; i < folders.GetSize(); ++i)
        AddItem(folders[i], TRUE);
    for (int i = 0; i < files.GetSize(); ++i)
        AddItem(files[i], FALSE);
    // Past 50 files a second parent item is appended, so a long listing has one at each end.
    if (!search && files.GetSize() > 50)
        AddItem(m_currentFolder + "..", TRUE);
    // The file-output list is replaced with this folder's files, and the parent is told by a
    // posted BrowserListed message.
    if (m_fileOutput) {
        m_fileOutput->RemoveAll();
        for (int i = 0; i < files.GetSize(); ++i)
            m_fileOutput->Add(files[i]);
        NotifyParent(BrowserListed, 0);
    }
}

// Unlike ListFolder, this adds to m_fileOutput without clearing it and leaves m_items alone. It
// still filters by the current m_searchText.
void CThumbBrowser::ListFolderFiles(CString folder)
{
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    CStringArray folders, files;
    ListFolderEntries(folder, m_searchText, folders, files);
    if (m_fileOutput)
        for (int i = 0; i < files.GetSize(); ++i)
            m_fileOutput->Add(files[i]);
}

void CThumbBrowser::SetFolder(CString path, BOOL sync)
{
    CWaitCursor wait;
    // The selected path must be read before ClearItems, because GetSelectedPath reads m_items.
    const CString selected = GetSelectedPath();
    ClearItems();
    ClearSlots();
    m_searchText.Empty();
    TakeFocus();
    path = ResolveParentPath(path);
    // An empty resolved path means the drive list.
    if (!path.IsEmpty()) {
        if (sync && m_folderList) {
            m_folderList->Rebuild(path);
            m_folderList->ScrollToSelection();
        }
        ListFolder(path);
    } else {
        AddDriveItems();
    }
    SelectItem(selected);
    // A new folder starts at the top with no current item. Refresh, in contrast, keeps the scroll
    // offset.
    m_scrollOffset = 0;
    m_currentItem = -1;
    Repaint();
}

void CThumbBrowser::Refresh()
{
    // The selection is an item, not a place in the grid: files that came or
    // went before it do not move it onto another.
    const CString selected = GetSelectedPath();
    ClearItems();
    CString path = ResolveParentPath(m_currentFolder);
    if (!path.IsEmpty())
        ListFolder(path);
    else
        AddDriveItems();
    SelectItem(selected);
}

CString CThumbBrowser::GetSelectedPath() const
{
    if (m_selection < 0 || m_selection >= GetItemCount())
        return CString();
    return m_items[size_t(m_selection)]->path;
}

void CThumbBrowser::SelectItem(const CString& path)
{
    m_selection = -1;
    if (path.IsEmpty())
        return;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[size_t(i)]->path.CompareNoCase(path) == 0) {
            m_selection = i;
            return;
        }
}

void CThumbBrowser::AddDriveItems()
{
    // The current folder stays: listing again goes back to the last folder.
    CStringArray roots;
    // Drive roots from A to Z become folder items.
    ListDrives('A', 'Z', roots);
    for (int i = 0; i < roots.GetSize(); ++i)
        AddItem(roots[i], TRUE);
}

void CThumbBrowser::Refilter()
{
    Refresh();
    // The filtered listing can be much shorter, so the view goes back to the top.
    m_scrollOffset = 0;
    Repaint();
}

int CThumbBrowser::HitTest(int x, int y) const
{
    // The index can point past the last item (for example, below the last cell), so callers
    // compare it with GetItemCount.
    return HitTestCell(Grid(), x, y, m_scrollOffset);
}

void CThumbBrowser::GetSelectedFiles(CStringArray& files) const
{
    // At most one path is added: the current item's, and only when it is a file.
    if (m_currentItem >= 0 && m_currentItem < GetItemCount() && !m_items[size_t(m_currentItem)]->folder)
        files.Add(m_items[size_t(m_currentItem)]->path);
}

void CThumbBrowser::NotifyParent(int code, int index)
{
    if (!m_hWnd)
        return;
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(code, index), LPARAM(m_hWnd));
}

// Mouse and keys.

void CThumbBrowser::OnLButtonDown(UINT flags, CPoint point)
{
    m_bar.CancelDrag();
    TakeFocus();
    // While the preview is shown, a click only closes it. The checks after this take the clear
    // box, the favourites close box, a tab, the scroll bar, and then a cell, in that order.
    if (IsPreviewShown()) {
        m_preview.FreePixels();
        Repaint();
        return;
    }
    // m_clearBox comes from the last PaintSearchBar and is empty when no search bar was drawn.
    if (!m_searchText.IsEmpty() && Contains(m_clearBox, point)) {
        m_searchText.Empty();
        Refilter();
        return;
    }
    if (m_favouritesBar.IsOnCloseBox(point)) {
        m_favouritesBar.StartRemoval(point.x, point.y);
        return;
    }
    const int tab = m_favouritesBar.TabAt(point);
    if (tab >= 0) {
        SetFolder(m_favouritesBar.GetList()[tab], TRUE);
        return;
    }
    m_doubleClick = 0;
    // A press on the scroll bar makes m_currentItem -1, marking a scrolling press. UpdateCursor
    // then shows the hand at once.
    if (m_bar.Press(point, BarTrack(), m_scrollOffset, m_scrollLimit)) {
        m_currentItem = -1;
        UpdateCursor();
        Repaint();
        SetCapture();
        m_pressPoint = m_lastPoint = point;
        m_pressed = 1;
        Default();
        return;
    }
    // A press on a cell selects it and makes it current. m_newSearch makes the next typed key
    // start a new search.
    m_currentItem = m_selection = HitTest(point.x, point.y);
    m_newSearch = 1;
    m_pressPoint = m_lastPoint = point;
    m_pressed = 1;
    SetCapture();
    Repaint();
    Default();
}

void CThumbBrowser::OnLButtonUp(UINT, CPoint)
{
    m_bar.Release();
    ReleaseCapture();
    // Releasing a scrolling press puts back the normal cursor.
    if (m_pressed && m_currentItem == -1) {
        m_pressed = 0;
        UpdateCursor();
        Repaint();
        return;
    }
    m_pressed = 0;
    Repaint();
}

void CThumbBrowser::OnLButtonDblClk(UINT, CPoint)
{
    // A double-click on a scrolling press does nothing beyond ending it.
    if (m_currentItem == -1) {
        m_pressed = 0;
        UpdateCursor();
        Repaint();
        return;
    }
    m_doubleClick = 1;
    // Only an index that names an item acts: a double-click below the last
    // cell does nothing more.
    if (m_currentItem >= 0 && m_currentItem < GetItemCount()) {
        // The item is copied because SetFolder clears m_items, which frees the item it was read
        // from.
        const BrowserItem item = *m_items[size_t(m_currentItem)];
        if (item.folder) {
            m_searchText.Empty();
            SetFolder(item.path, TRUE);
        } else {
            NotifyParent(BrowserChosen, m_currentItem);
        }
    }
    m_pressed = 0;
    Default();
}

void CThumbBrowser::OnMouseMove(UINT, CPoint point)
{
    // While the preview is shown, hovering changes nothing in the grid.
    if (IsPreviewShown()) {
        m_favouritesBar.LeaveCloseBox();
        Default();
        return;
    }
    BOOL barChanged = FALSE;
    const BOOL onTab = m_favouritesBar.Hover(point, m_pressed, barChanged);
    if (barChanged)
        Repaint();
    if (onTab)
        return;
    if (m_pressed) {
        if (m_bar.IsDragging()) {
            // A thumb drag maps the pointer's position on the track to an offset.
            m_scrollOffset = m_bar.DragTo(point, BarTrack(), m_scrollOffset, m_scrollLimit);
            m_lastPoint.y = point.y;
            m_currentItem = -1;
            Repaint();
        } else if (std::abs(point.y - m_pressPoint.y) > 4) {
            m_scrollOffset += point.y - m_lastPoint.y;
            m_lastPoint.y = point.y;
            const int before = m_currentItem;
            // The press stops naming an item, so the release selects nothing and the cursor turns
            // to the hand.
            m_currentItem = -1;
            if (before != -1)
                UpdateCursor();
            Repaint();
        }
    } else {
        const bool barHover = m_bar.IsHovered();
        // Hovering the scroll bar drops the hover selection.
        if (m_bar.Hover(m_hWnd, point, BarTrack(), m_scrollLimit))
            m_selection = -1;
        if (m_bar.IsHovered() != barHover)
            Repaint();
        if (!m_bar.IsHovered()) {
            const int selection = m_selection;
            m_selection = HitTest(point.x, point.y);
            // Hovering takes the focus so that typed search keys reach this window.
            if (::GetFocus() != m_hWnd)
                TakeFocus();
            if (selection != m_selection) {
                // Clearing the folder list's hover keeps only one hover on screen.
                if (m_folderList)
                    m_folderList->ClearHover();
                Repaint();
            }
        }
    }
    Default();
}

void CThumbBrowser::OnMouseLeave()
{
    m_bar.Leave();
    Repaint();
}

void CThumbBrowser::OnRButtonDown(UINT, CPoint point)
{
    // Over a favourite, a right-click starts its removal first.
    if (StartFavouriteRemoval(point.x, point.y)) {
        Default();
        return;
    }
    if (IsPreviewShown()) {
        m_preview.FreePixels();
        Repaint();
        return;
    }
    int index = HitTest(point.x, point.y);
    // HitTest can name no item; ShowPreview itself also ignores folders.
    if (index >= 0 && index < GetItemCount())
        ShowPreview(index);
    Default();
}

BOOL CThumbBrowser::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_pressed && m_currentItem == -1) {
        ::SetCursor(m_handCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

BOOL CThumbBrowser::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && TakesSearchKey(this)) {
        // The first key after a click replaces the search text, and later keys extend it.
        if (m_newSearch)
            m_searchText.Empty();
        m_newSearch = 0;
        ApplySearchKey(m_searchText, *msg, 11);
        Refilter();
        Repaint();
        // Returning TRUE keeps the key from being dispatched any further.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

// Scrolling.

BOOL CThumbBrowser::HandleMouseWheel(UINT, short delta, int, int)
{
    if (!m_hWnd)
        return FALSE;
    ScrollByWheel(delta);
    return TRUE;
}

void CThumbBrowser::ScrollByWheel(short delta)
{
    if (delta == 0)
        return;
    m_scrollOffset = WheelStep(m_scrollOffset, m_scrollLimit, delta, 40);
    Repaint();
}

void CThumbBrowser::ScrollHome()
{
    m_scrollOffset = HomeOffset(Grid());
    // The target offset can lie past the limits; the spring then brings it back.
    StartSpringIfNeeded();
    Repaint();
}

void CThumbBrowser::ScrollEnd()
{
    m_scrollOffset = EndOffset(Grid(), m_scrollLimit);
    StartSpringIfNeeded();
    Repaint();
}

void CThumbBrowser::PageDown()
{
    RECT c = Client();
    m_scrollOffset = PageDownOffset(Grid(), m_scrollOffset, c.bottom - c.top);
    StartSpringIfNeeded();
    Repaint();
}

void CThumbBrowser::PageUp()
{
    RECT c = Client();
    m_scrollOffset = PageUpOffset(Grid(), m_scrollOffset, c.bottom - c.top);
    StartSpringIfNeeded();
    Repaint();
}

void CThumbBrowser::OnTimer(UINT id)
{
    // Timer 1 fires once per arming. OnPaint, reached through Repaint, arms it again while the
    // spring or the favourites bar still needs ticks.
    KillTimer(id);
    m_scrollOffset = SpringStep(m_scrollOffset, m_scrollLimit);
    m_favouritesBar.Tick();
    Repaint();
}

void CThumbBrowser::ShowPreview(int index)
{
    // A second call closes the preview instead of opening another.
    if (IsPreviewShown()) {
        m_preview.FreePixels();
        Repaint();
        return;
    }
    if (index < 0 || index >= GetItemCount() || m_items[size_t(index)]->folder)
        return;
    RECT area = Client();
    // The preview leaves 60 pixels on each side, so an 800 x 600 client gives a 680 x 480 area.
    // Areas under 180 pixels wide show nothing.
    InflateRect(&area, -60, -60);
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width < 180 || height < 1)
        return;
    const CString path = m_items[size_t(index)]->path;
    // The decode size lets the reader decode a large JPEG reduced.
    m_preview.SetDecodeSize(width, height);
    const ImageFileType type = FileTypeFromExtension(path);
    // A file of undetermined type gets no preview here; unlike LoadFitted, there is no raw
    // fallback.
    if (type != FileTypeUndetermined && m_preview.Load(path, type, 0) == ImageOk && m_preview.HasPixels()) {
        const int w = int(m_preview.GetWidth()), h = int(m_preview.GetHeight());
        if (w > width || h > height) {
            // Images are only reduced, never enlarged. A 1360 x 720 image in 680 x 480 gives
            // scales of 2.0 and 1.5; the larger, 2.0, yields 680 x 360.
            float scale = std::max(float(w) / float(width), float(h) / float(height));
            SIZE size = {std::max(int(float(w) / scale), 1), std::max(int(float(h) / scale), 1)};
            m_preview.Resize(size, ResizeTriangle, 0);
        }
        // The size of the file itself: the JPEG reader's figures before a
        // reduced decode, else the picture as loaded.
        int fullW = m_preview.GetFullJpegWidth(), fullH = m_preview.GetFullJpegHeight();
        if (fullW <= 0 || fullH <= 0) {
            // w and h were read before the resize, so they are the size as loaded.
            fullW = w;
            fullH = h;
        }
        m_previewCaption.Format("%s (%dx%d)", static_cast<LPCSTR>(path), fullW, fullH);
    } else {
        // Freeing the pixels makes IsPreviewShown false, so a failed load shows nothing.
        m_preview.FreePixels();
    }
    Repaint();
}
