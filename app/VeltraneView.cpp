/*
 * Shows the document's photo centred in the client area at a zoom factor, moved by two skinned
 * child scroll bars or by dragging. It keeps the document's processed visible region and the
 * frame's navigator rectangle in step with the screen. The zoom, the scroll offsets and their half
 * ranges are shared state: UpdateScrollRanges derives the zoomed size and ranges from m_zoom,
 * clamps the offsets, then has the document cut and process the visible region and reports it to
 * the navigator. While the user scrolls or drags, the document's processed state is cleared so
 * OnDraw stretches the untreated photo, and the region is processed again when the gesture ends.
 * The view also hosts a file-browser pane laid over the whole client area, which is closed through
 * a posted message carrying a serial, and it handles the open-folder command, dropped files, the
 * context menu, the printing check and a progress strip.
 */
#include "VeltraneView.h"

#include <winspool.h>

#include <algorithm>

#include "DroppedFiles.h"
#include "MainFrame.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "app/FileBrowserDlg.h"
#include "browser/FolderPicker.h"
#include "browser/ThumbBrowser.h"
#include "controls/MemoryDC.h"
#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/dc.h"
#include "platform/framework/menu.h"
#include "platform/framework/message_box.h"
#include "platform/framework/module.h"
#include "platform/toolkit/popup_bar.h"
#include "res/resource.h"
#include "rules/PathText.h"
#include "rules/StartFolder.h"

namespace {

const int kScrollBarSize = 12;   // the scroll bars' strips at the right and the bottom
const int kFitMargin = 24;       // 12 pixels on each side of a fitted photo
const UINT kFitTimer = 3;        // refit after the last size change
const UINT kFitDelay = 300;
const UINT kCommandLineTimer = 2;  // the command line opened after the first update
const UINT kCommandLineDelay = 200;
// Fills the client area and the drawable area under the photo.
const COLORREF kBackground = RGB(102, 107, 121);
const COLORREF kFrame = RGB(21, 22, 26);
// Background of the labels DrawLabel prints over the photo.
const COLORREF kLabelBand = RGB(68, 120, 183);
// Posted to the view by itself: the file-browser pane whose serial is in
// wParam asked to be closed.
const UINT kPaneCloseMessage = WM_APP + 107;

}  // namespace

// Lets the document template create the view at run time through the framework's dynamic creation.
IMPLEMENT_DYNCREATE(CVeltraneView, CView)

BEGIN_MESSAGE_MAP(CVeltraneView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_DROPFILES()
    ON_COMMAND(ID_OPEN_FILES, OnOpenFiles)
    ON_UPDATE_COMMAND_UI(ID_OPEN_FILES, OnUpdateOpenFiles)
    ON_COMMAND(ID_OPEN_FOLDER, OnOpenFolder)
    ON_MESSAGE(kPaneCloseMessage, OnPaneCloseRequest)
    ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_ZOOM_ACTUAL, OnZoomActual)
    ON_COMMAND(ID_ZOOM_FIT, OnZoomFit)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_ACTUAL, OnUpdateZoom)
END_MESSAGE_MAP()

CVeltraneView::CVeltraneView()
    : m_handCursor(::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_HAND_CURSOR)))
{
}

// OnDestroy normally destroys the pane already, so this call then finds no pane and does nothing.
CVeltraneView::~CVeltraneView()
{
    DestroyBrowserPane();
    if (m_handCursor)
        ::DestroyCursor(m_handCursor);
}

// The dynamic cast gives null when no document, or a document of another class, is attached;
// callers here check for that.
CVeltraneDoc* CVeltraneView::GetDocument() const
{
    return dynamic_cast<CVeltraneDoc*>(CView::GetDocument());
}

// A photo counts only when the document exists and its source DIB is valid; the drawing and
// scrolling paths check this before reading the photo's size.
bool CVeltraneView::HasPhoto() const
{
    CVeltraneDoc* doc = GetDocument();
    return doc && doc->GetSourceDib().IsValid();
}

// Without the border and the sunken client edge, the client area reaches the frame's edges and
// OnDraw draws the frame itself.
BOOL CVeltraneView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style &= ~WS_BORDER;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return CView::PreCreateWindow(cs);
}

// The bars start with empty rectangles and OnSize places them. WS_CLIPCHILDREN keeps the view's
// painting off the bars, the progress strip and the browser pane.
int CVeltraneView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    m_hBar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0);
    m_vBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 0);
    ModifyStyle(0, WS_CLIPCHILDREN);
    return 0;
}

// Any bar code other than SB_VERT, SB_BOTH included, maps to the horizontal bar.
CScrollBar* CVeltraneView::GetScrollBarCtrl(int bar) const
{
    return bar == SB_VERT ? &m_vBar : &m_hBar;
}

// DragAcceptFiles lets WM_DROPFILES reach OnDropFiles. The pending command line opens from a
// timer, after the frame has been given the document.
void CVeltraneView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    DragAcceptFiles(TRUE);
    UpdateScrollRanges();
    if (CMainFrame* frame = GetMainFrame())
        frame->SetDocument(GetDocument());
    CVeltraneApp* app = GetVeltraneApp();
    if (app && !app->GetPendingCommandLine().IsEmpty())
        SetTimer(kCommandLineTimer, kCommandLineDelay);
}

void CVeltraneView::OpenPendingCommandLine()
{
    CVeltraneApp* app = GetVeltraneApp();
    // Without an application object the line is empty and nothing opens.
    const CString line = app ? app->TakePendingCommandLine() : CString();
    CVeltraneDoc* doc = GetDocument();
    // The whole line is one path, quoted or not.
    if (!line.IsEmpty() && doc)
        doc->OpenCommandLineFile(StripOuterQuotes(line));
}

// Example: a 1000×800 client area gives a 988×788 drawable area anchored at the client's top-left.
CRect CVeltraneView::GetDrawableArea() const
{
    CRect client;
    GetClientRect(&client);
    client.right -= kScrollBarSize;
    client.bottom -= kScrollBarSize;
    return client;
}

// The photo is centred and then shifted by the offsets. Example: drawable width 988, zoomed width
// 2000, range 506. Offset 0 gives x -506, offset -506 gives 0 (the left edges meet), and offset
// 506 gives -1012 (the right edge at 988).
CPoint CVeltraneView::GetPhotoOrigin() const
{
    const CRect drawable = GetDrawableArea();
    return CPoint((drawable.right - m_zoomedWidth - drawable.left) / 2 - m_scrollX,
                  (drawable.bottom - drawable.top - m_zoomedHeight) / 2 - m_scrollY);
}

// Subtracts the origin and divides by the zoom, truncating toward zero. With origin x -506 and
// zoom 0.5, client x 0 gives source x 1012. Points off the photo give values below 0 or beyond its
// size.
CPoint CVeltraneView::ClientToImage(int x, int y) const
{
    const CPoint origin = GetPhotoOrigin();
    return CPoint(Unzoomed(x - origin.x), Unzoomed(y - origin.y));
}

void CVeltraneView::ZoomToFit()
{
    if (!HasPhoto())
        return;
    const CDib32& photo = GetDocument()->GetSourceDib();
    CRect client;
    GetClientRect(&client);
    // A minimised or collapsed window has nothing to fit into; a zoom of 0
    // would stay 0 through every later zoom step.
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    // The smaller ratio wins. Example: client 1000×800 and photo 1976×1576 give 1000/2000 and
    // 800/1600, so the zoom is 0.5. The whole client area is used, the scroll strips included.
    m_zoom = std::min(double(client.Width()) / (photo.GetWidth() + kFitMargin),
                      double(client.Height()) / (photo.GetHeight() + kFitMargin));
    UpdateScrollRanges();
    Invalidate(FALSE);
}

void CVeltraneView::UpdateScrollRanges()
{
    const CRect drawable = GetDrawableArea();
    // Without a photo, the offsets and ranges are zeroed and both bars are disabled; the window's
    // own horizontal bar is hidden too.
    if (!HasPhoto()) {
        m_rangeX = m_rangeY = 0;
        m_scrollX = m_scrollY = 0;
        for (int bar : {SB_HORZ, SB_VERT}) {
            SetScrollRange(bar, 0, 0, TRUE);
            SetScrollPos(bar, 0, TRUE);
            GetScrollBarCtrl(bar)->EnableWindow(FALSE);
        }
        ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
        return;
    }
    const CDib32& photo = GetDocument()->GetSourceDib();
    m_zoomedWidth = Zoomed(photo.GetWidth());
    m_zoomedHeight = Zoomed(photo.GetHeight());
    // Half of the zoomed photo's overflow past the drawable area, or 0 when it fits. Example:
    // width 2000 over 988 gives 506, so offsets run from -506 to 506.
    m_rangeX = std::max(0, (m_zoomedWidth - drawable.Width()) / 2);
    m_rangeY = std::max(0, (m_zoomedHeight - drawable.Height()) / 2);
    // After a zoom or a resize, the old offsets may exceed the new ranges. Clamping keeps the
    // photo's edge from passing the area's edge.
    m_scrollX = std::clamp(m_scrollX, -m_rangeX, m_rangeX);
    m_scrollY = std::clamp(m_scrollY, -m_rangeY, m_rangeY);
    SetScrollRange(SB_HORZ, -m_rangeX, m_rangeX, TRUE);
    SetScrollPos(SB_HORZ, m_scrollX, TRUE);
    SetScrollRange(SB_VERT, -m_rangeY, m_rangeY, TRUE);
    SetScrollPos(SB_VERT, m_scrollY, TRUE);
    m_hBar.EnableWindow(TRUE);
    m_vBar.EnableWindow(TRUE);
    // The region and the navigator are computed from the offsets just clamped, so this order
    // matters.
    UpdateVisibleRegion();
    ReportVisibleRect();
}

void CVeltraneView::UpdateVisibleRegion()
{
    CVeltraneDoc* doc = GetDocument();
    if (!doc)
        return;
    // The wait cursor stays for the whole of this call.
    CWaitCursor wait;
    // The processed state is cleared before the photo check, so without a photo the document is
    // left unprocessed.
    doc->ClearProcessed();
    if (!HasPhoto())
        return;
    const CRect drawable = GetDrawableArea();
    // With a photo smaller than the area, these corners fall below 0 or beyond the photo's size.
    const CPoint topLeft = ClientToImage(drawable.left, drawable.top);
    const CPoint bottomRight = ClientToImage(drawable.right, drawable.bottom);
    doc->SetVisibleRegionAndProcess(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, m_zoom);
}

void CVeltraneView::ReportVisibleRect()
{
    CMainFrame* frame = GetMainFrame();
    if (!HasPhoto() || !frame)
        return;
    const CDib32& photo = GetDocument()->GetSourceDib();
    const CRect drawable = GetDrawableArea();
    const CPoint topLeft = ClientToImage(drawable.left, drawable.top);
    const CPoint bottomRight = ClientToImage(drawable.right, drawable.bottom);
    // Fractions go below 0 or above 1 when the photo is smaller than the area. Example: source x
    // -100 on a 1000-pixel-wide photo gives -0.1.
    const double w = photo.GetWidth(), h = photo.GetHeight();
    frame->SetNavigatorRect(this, topLeft.x / w, topLeft.y / h, bottomRight.x / w, bottomRight.y / h);
}

void CVeltraneView::ScrollTo(int x, int y, BOOL redrawNow)
{
    m_scrollX = std::clamp(x, -m_rangeX, m_rangeX);
    m_scrollY = std::clamp(y, -m_rangeY, m_rangeY);
    // The bars follow, so that the next press on one goes on from here.
    SetScrollPos(SB_HORZ, m_scrollX, TRUE);
    SetScrollPos(SB_VERT, m_scrollY, TRUE);
    ReportVisibleRect();
    // Dragging paints at once; otherwise the paint waits for the next WM_PAINT.
    if (redrawNow)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else
        Invalidate(FALSE);
}

void CVeltraneView::CenterOn(double fx, double fy)
{
    // The navigator may call before the view's window exists.
    if (!GetSafeHwnd())
        return;
    if (CVeltraneDoc* doc = GetDocument())
        doc->ClearProcessed();
    if (!HasPhoto())
        return;
    // Offsets are measured from the centred position, so the fraction times the zoomed size is the
    // offset. Example: fx 0.25 with zoomed width 2000 gives 500, which ScrollTo then clamps to the
    // range.
    ScrollTo(int(m_zoomedWidth * fx), int(m_zoomedHeight * fy), TRUE);
}

void CVeltraneView::Reprocess()
{
    UpdateVisibleRegion();
    Invalidate(FALSE);
}

// The strip covers the client area less 1 pixel at the left, 16 at the right and 20 at the bottom.
// It is created once, then only moved and reset, and null is returned when creation fails.
CWnd* CVeltraneView::ShowProgress()
{
    CRect area;
    GetClientRect(&area);
    area.left += 1;
    area.right -= 16;
    area.bottom -= 20;
    if (!m_progress.GetSafeHwnd() && !m_progress.Create(area, this))
        return nullptr;
    m_progress.Move(area);
    m_progress.SetProgress(0);
    m_progress.Show(SW_SHOW);
    return &m_progress;
}

void CVeltraneView::HideProgress()
{
    if (m_progress.GetSafeHwnd())
        m_progress.Show(SW_HIDE);
}

double* CVeltraneView::GetProgressTarget()
{
    return m_progress.GetFractionTarget();
}

// The file-browser pane and the file commands.

void CVeltraneView::ShowScrollBars(BOOL show)
{
    // Each bar is touched only once its window exists.
    for (CSkinScrollBar* bar : {&m_hBar, &m_vBar})
        if (bar->GetSafeHwnd())
            bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CVeltraneView::ShowHelpPage(const CString& page)
{
    if (CVeltraneDoc* doc = GetDocument())
        doc->SetHelpPage(page);
}

void CVeltraneView::OnOpenFiles()
{
    // The command toggles: a second press closes the open pane.
    if (m_browserPane) {
        CloseBrowserPane();
        return;
    }
    ShowScrollBars(FALSE);
    auto* pane = new CFileBrowserDlg(nullptr);
    pane->m_owner = this;
    m_browserPane = pane;
    // The serial grows before creation, so a close posted by an earlier pane carries an older
    // serial and OnPaneCloseRequest ignores it.
    ++m_paneSerial;
    // On failure the pointer is cleared, the pane deleted and the bars shown again.
    if (!pane->CreateInPlace(this, this)) {
        m_browserPane = nullptr;
        delete pane;
        ShowScrollBars(TRUE);
        return;
    }
    if (CMainFrame* frame = GetMainFrame())
        frame->InvalidateFilmStrip(TRUE);
    ShowHelpPage("sourcebrowser");
}

void CVeltraneView::OnUpdateOpenFiles(CCmdUI* ui)
{
    ui->Enable(TRUE);
    // The command shows checked while the pane is open.
    ui->SetCheck(m_browserPane ? 1 : 0);
}

void CVeltraneView::DestroyBrowserPane()
{
    // The pane is forgotten first: while its window goes it waits for its
    // loader, pumping messages, and whatever reaches the view meanwhile
    // finds no pane to close a second time.
    CFileBrowserDlg* pane = m_browserPane;
    m_browserPane = nullptr;
    if (!pane)
        return;
    // A pane whose window was never made, or is already gone, is only deleted.
    if (pane->GetSafeHwnd())
        pane->DestroyWindow();
    delete pane;
}

void CVeltraneView::CloseBrowserPane()
{
    if (!m_browserPane)
        return;
    ShowScrollBars(TRUE);
    DestroyBrowserPane();
    ShowHelpPage("index");
    if (CMainFrame* frame = GetMainFrame())
        frame->RefreshFilmStrip();
    // The view's window may already be gone.
    if (GetSafeHwnd())
        SetFocus();
}

void CVeltraneView::PostPaneClose(const CString& openAfter)
{
    m_openAfterClose = openAfter;
    // The current serial travels with the message. The file waits in m_openAfterClose, and a
    // second request made before the first is handled replaces it.
    PostMessage(kPaneCloseMessage, m_paneSerial);
}

void CVeltraneView::CloseBrowserPaneLater()
{
    if (m_browserPane)
        PostPaneClose(CString());
}

void CVeltraneView::OnBrowserPaneOpen(const CString& path)
{
    if (!m_browserPane)
        return;
    CStringArray files;
    if (!path.IsEmpty())
        files.Add(path);
    else
        m_browserPane->GetSelectedFiles(&files);
    // Only the first file of the choice opens; an empty choice only closes the pane.
    PostPaneClose(files.IsEmpty() ? CString() : files[0]);
}

LRESULT CVeltraneView::OnPaneCloseRequest(WPARAM serial, LPARAM)
{
    // The file is taken and cleared before the close, which may pump messages.
    const CString file = m_openAfterClose;
    m_openAfterClose.Empty();
    // A serial from an earlier pane leaves the current pane open.
    if (m_browserPane && serial == m_paneSerial)
        CloseBrowserPane();
    CVeltraneDoc* doc = GetDocument();
    // The file opens whether or not the serial matched.
    if (!file.IsEmpty() && doc)
        doc->OpenImage(file);
    return 0;
}

int CVeltraneView::BrowseForFolder(const CString& start, CString& folder)
{
    CFolderPicker picker("Select Directory", "Input Images", start, nullptr);
    const int result = picker.Browse();
    // Only result 1 writes the folder; any other result is returned with the folder left
    // unchanged.
    if (result == 1)
        folder = picker.GetFolder();
    return result;
}

void CVeltraneView::OnOpenFolder()
{
    // Any open pane is closed first; with none, this call does nothing.
    CloseBrowserPane();
    CWinApp* app = AfxGetApp();
    CString folder;
    // The picker starts in the folder remembered under Settings/TempOut, and an accepted folder is
    // stored back there.
    if (BrowseForFolder(RememberedStartFolder("Settings", "TempOut"), folder) != 1)
        return;
    app->WriteProfileString("Settings", "TempOut", folder);
    // A browser without a window only lists: the folder's image files in
    // its order, and the folder with its trailing backslash.
    CStringArray files;
    CThumbBrowser lister("");
    lister.m_fileOutput = &files;
    lister.ListFolder(folder);
    if (CMainFrame* frame = GetMainFrame()) {
        frame->SetInputFiles(&files, lister.m_currentFolder);
        frame->RefreshFilmStrip();
    }
    app->WriteProfileString("browser", "init", lister.m_currentFolder);
    CVeltraneDoc* doc = GetDocument();
    // The first listed file opens; a folder with no files only updates the frame's input list and
    // film strip.
    if (files.GetSize() > 0 && !files[0].IsEmpty() && doc)
        doc->OpenImage(files[0]);
}

void CVeltraneView::OnDropFiles(HDROP drop)
{
    CStringArray paths;
    CollectDroppedImages(drop, paths);
    CVeltraneDoc* doc = GetDocument();
    // A drop that yields no paths opens nothing.
    if (paths.GetSize() > 0 && doc)
        doc->OpenDroppedFiles(paths);
}

int CVeltraneView::ShowContextMenu(UINT menuId, int x, int y, CWnd* window, int flags)
{
    // WM_CONTEXTMENU carries (-1, -1) when the menu is asked for from the keyboard.
    if (x == -1 && y == -1 && window) {
        CPoint corner(0, 0);
        window->ClientToScreen(&corner);
        x = corner.x + 5;
        y = corner.y + 5;
    }
    CMenu menu;
    // A menu that fails to load, or has no first sub-menu, gives 0.
    if (!menu.LoadMenu(menuId))
        return 0;
    CMenu* sub = menu.GetSubMenu(0);
    if (!sub)
        return 0;
    CMainFrame* frame = GetMainFrame();
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame ? frame->GetCommandBars() : nullptr);
    popup->LoadMenu(sub);
    const UINT command = popup->TrackPopupMenu(UINT(flags), x, y, AfxGetMainWnd());
    // The popup bar is released once tracking has returned its command.
    popup->InternalRelease();
    return int(command);
}

void CVeltraneView::OnContextMenu(CWnd*, CPoint point)
{
    // No context menu appears while the pane covers the view.
    if (!m_browserPane)
        ShowContextMenu(IDR_MAINFRAME, point.x, point.y, this, 0);
}

void CVeltraneView::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A double click on the photo opens the pane.
    if (!m_browserPane)
        OnOpenFiles();
    CView::OnLButtonDblClk(flags, point);
}

BOOL CVeltraneView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // The pane gets the wheel point in screen coordinates, as WM_MOUSEWHEEL delivers it.
    if (m_browserPane)
        m_browserPane->RouteMouseWheel(flags, delta, point.x, point.y);
    return CView::OnMouseWheel(flags, delta, point);
}

void CVeltraneView::OnDestroy()
{
    // The pane is a child of the view: it goes, with its loader, while the
    // view's window still exists.
    DestroyBrowserPane();
    CView::OnDestroy();
}

void CVeltraneView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    if (m_vBar.GetSafeHwnd())
        m_vBar.MoveWindow(client.right - 13, client.top, 13, client.bottom - 13 - client.top);
    if (m_hBar.GetSafeHwnd())
        m_hBar.MoveWindow(0, client.bottom - 13, client.Width(), 13);
    UpdateScrollRanges();
    if (m_browserPane && m_browserPane->GetSafeHwnd())
        m_browserPane->MoveWindow(0, 0, client.Width(), client.Height());
    // SetTimer with the same id restarts it, so a run of size changes refits once, 300 ms after
    // the last one.
    SetTimer(kFitTimer, kFitDelay);
}

bool CVeltraneView::ScrollByCode(CScrollBar& bar, UINT code, int& offset)
{
    // Line steps move 5 units and page steps 20. Example: position 100 with range -110..110; a
    // page down gives 120, clamped to 110.
    int pos = bar.GetScrollPos();
    switch (code) {
    case SB_LINEUP: pos -= 5; break;
    case SB_LINEDOWN: pos += 5; break;
    case SB_PAGEUP: pos -= 20; break;
    case SB_PAGEDOWN: pos += 20; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message carries only 16 bits of the position; a photo zoomed
        // far in has ranges beyond them, so the bar's own 32-bit track
        // position is taken.
        SCROLLINFO info = {};
        if (!bar.GetScrollInfo(&info, SIF_TRACKPOS))
            return false;
        pos = info.nTrackPos;
        break;
    }
    // Top, bottom and end codes return false and leave the offset as it was.
    default: return false;
    }
    int minimum = 0, maximum = 0;
    bar.GetScrollRange(&minimum, &maximum);
    // The clamped offset is written through the reference into m_scrollX or m_scrollY.
    offset = std::clamp(pos, minimum, maximum);
    bar.SetScrollPos(offset, TRUE);
    return true;
}

void CVeltraneView::Scroll(CScrollBar& bar, UINT code, int& offset)
{
    // Every scroll message clears the processed state, so the untreated photo is drawn while the
    // bar moves.
    if (CVeltraneDoc* doc = GetDocument())
        doc->ClearProcessed();
    // SB_ENDSCROLL ends the scroll and cuts and processes the region at the final offset.
    if (code == SB_ENDSCROLL) {
        UpdateVisibleRegion();
        Invalidate(FALSE);
    } else if (ScrollByCode(bar, code, offset)) {
        Invalidate(FALSE);
        ReportVisibleRect();
    }
}

void CVeltraneView::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    Scroll(m_hBar, code, m_scrollX);
    CView::OnHScroll(code, position, bar);
}

void CVeltraneView::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    Scroll(m_vBar, code, m_scrollY);
    CView::OnVScroll(code, position, bar);
}

void CVeltraneView::OnTimer(UINT id)
{
    // Each timer is killed before it acts, so it fires once. The fit timer skips the base handler;
    // the command-line timer falls through to it.
    if (id == kFitTimer) {
        KillTimer(kFitTimer);
        ZoomToFit();
        return;
    }
    if (id == kCommandLineTimer) {
        KillTimer(kCommandLineTimer);
        OpenPendingCommandLine();
    }
    CView::OnTimer(id);
}

BOOL CVeltraneView::OnEraseBkgnd(CDC*)
{
    // OnDraw covers the whole client area, so the background is never erased.
    return FALSE;
}

void CVeltraneView::OnLButtonDown(UINT, CPoint point)
{
    CVeltraneDoc* doc = GetDocument();
    m_moved = FALSE;
    if (doc)
        doc->ClearProcessed();
    // Capture keeps the mouse moves coming when the cursor leaves the view.
    SetCapture();
    m_dragging = TRUE;
    m_lastMouse = point;
    // The untreated photo shows while the button is held.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CVeltraneView::OnMouseMove(UINT, CPoint point)
{
    if (!m_dragging)
        return;
    // Moving right lowers the offset, which raises the origin. Example: last x 100, now 110,
    // offset 0 gives offset -10, moving the photo 10 pixels right.
    if (point != m_lastMouse)
        m_moved = TRUE;
    // The photo follows the mouse.
    ScrollTo(m_scrollX + m_lastMouse.x - point.x, m_scrollY + m_lastMouse.y - point.y, TRUE);
    m_lastMouse = point;
}

void CVeltraneView::OnLButtonUp(UINT, CPoint)
{
    ::ReleaseCapture();
    // Capture is released even when no drag started in this view.
    if (!m_dragging)
        return;
    m_dragging = FALSE;
    CVeltraneDoc* doc = GetDocument();
    // A press without movement restores the processed state over the unchanged region instead of
    // processing it again.
    if (m_moved)
        UpdateVisibleRegion();
    else if (doc)
        doc->SetProcessed();
    Invalidate(FALSE);
}

BOOL CVeltraneView::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_handCursor ? m_handCursor : ::LoadCursorA(nullptr, IDC_HAND));
    return TRUE;
}

BOOL CVeltraneView::OnPreparePrinting(CPrintInfo* info)
{
    // Without any printer the print dialog cannot open; the program says so
    // in its own message box rather than leave it to the system's.
    DWORD needed = 0, count = 0;
    // With no buffer, the call only reports the bytes it would need, and 0 means no printer is
    // listed.
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0) {
        AfxMessageBox("No printer!\nThere is no printer installed to print the photo.", MB_OK);
        return FALSE;
    }
    return DoPreparePrinting(info);
}

void CVeltraneView::ApplyZoom()
{
    UpdateScrollRanges();
    Invalidate(FALSE);
}

void CVeltraneView::OnZoomIn()
{
    // Steps of 1.5 are taken while the zoom is below 16. From 1.0, seven steps reach about 17.09,
    // and then it stops.
    if (m_zoom < 16.0)
        m_zoom *= 1.5;
    ApplyZoom();
}

void CVeltraneView::OnZoomOut()
{
    // Steps of 2/3 are taken while the zoom is above 0.1. From 1.0, five steps give about 0.132, a
    // sixth gives about 0.088, and then it stops.
    if (m_zoom > 0.1)
        m_zoom *= 0.6666666666666666;
    ApplyZoom();
}

void CVeltraneView::OnZoomActual()
{
    m_zoom = 1.0;
    ApplyZoom();
}

void CVeltraneView::OnZoomFit()
{
    ZoomToFit();
}

void CVeltraneView::OnUpdateZoom(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void CVeltraneView::DrawLabel(CDC* dc, LPCSTR text, CPoint at, const CRect& drawable)
{
    CRect band(at.x, at.y, drawable.right, drawable.bottom);
    // The band runs from the point to the drawable area's bottom-right, inset 1 pixel. The single
    // line of text is clipped to it, and only the text's cells are filled.
    band.DeflateRect(1, 1);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkColor(kLabelBand);
    dc->SetBkMode(OPAQUE);
    dc->DrawText(text, int(strlen(text)), &band, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void CVeltraneView::OnDraw(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    // Painted off screen and copied in one go; a printer is drawn on directly.
    CMemoryDC memory(target, &client);
    CDC* dc = &memory;
    // The client fill and frame come first, so without a photo the view shows only them.
    dc->FillSolidRect(&client, kBackground);
    dc->Draw3dRect(&client, kFrame, kFrame);
    CVeltraneDoc* doc = GetDocument();
    if (!HasPhoto())
        return;
    const CDib32& photo = doc->GetSourceDib();
    // The zoom may have changed through SetZoom without new ranges, so they are derived again
    // before the origin is used.
    if (Zoomed(photo.GetWidth()) != m_zoomedWidth || Zoomed(photo.GetHeight()) != m_zoomedHeight)
        UpdateScrollRanges();
    const CRect drawable = GetDrawableArea();
    dc->FillSolidRect(&drawable, kBackground);
    dc->Draw3dRect(&drawable, kFrame, kFrame);
    const CPoint origin = GetPhotoOrigin();
    if (doc->IsProcessed() && doc->GetVisibleDib().IsValid()) {
        // Where the origin lies left of or above the client area, the processed region is drawn
        // from that edge instead.
        const CPoint at(std::max(origin.x, 0), std::max(origin.y, 0));
        const CDib32& visible = doc->GetVisibleDib();
        // While the quick preview is on, its DIB is stretched to the processed region's size and
        // marked WORKING.
        if (doc->IsQuickPreview() && doc->GetQuickPreviewDib().IsValid()) {
            doc->GetQuickPreviewDib().StretchDraw(dc, at.x, at.y, visible.GetWidth(), visible.GetHeight());
            DrawLabel(dc, " WORKING ", at, drawable);
        } else {
            visible.Draw(dc, at.x, at.y);
        }
        return;
    }
    // Otherwise the whole untreated photo is stretched at the zoom; the device context clips what
    // falls off the view.
    photo.StretchDrawFast(dc->m_hDC, origin.x, origin.y, origin.x + m_zoomedWidth,
                          origin.y + m_zoomedHeight);
    DrawLabel(dc, " Original ", CPoint(std::max(origin.x, 0), std::max(origin.y, 0)), drawable);
}
