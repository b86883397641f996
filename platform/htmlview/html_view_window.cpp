#include "html_view_window.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "htmlview.h"
#include "imagekit.h"
#include "platform/framework/dc.h"
#include "resource_path.h"

namespace {

const int kLineStep = 20;   // pixels per scroll-bar arrow or key press

// Web and mail links: the only ones the control opens itself.
bool IsShellLink(const std::string& link)
{
    for (const char* prefix : {"http:", "https:", "mailto:"}) {
        const std::size_t length = std::char_traits<char>::length(prefix);
        if (link.size() >= length && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, link.c_str(), int(length),
                                                    prefix, int(length)) == CSTR_EQUAL)
            return true;
    }
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHtmlViewWindow, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(HTMLVIEW_LOADFILE, OnLoadFile)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CHtmlViewWindow::CHtmlViewWindow() : m_page(m_host) {}

LRESULT CALLBACK CHtmlViewWindow::ClassProc(HWND h, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_NCCREATE) {
        // From here on the object's map sees every message; what it leaves
        // to Default() comes back here and goes to DefWindowProc.
        std::unique_ptr<CHtmlViewWindow> window(new CHtmlViewWindow);
        if (!window->SubclassWindow(h))
            return FALSE;
        window.release();
    }
    return ::DefWindowProcA(h, message, wp, lp);
}

void CHtmlViewWindow::PostNcDestroy()
{
    delete this;
}

int CHtmlViewWindow::OnCreate(LPCREATESTRUCT)
{
    CString text;
    GetWindowText(text);
    ShowPage(std::string(LPCSTR(text), std::size_t(text.GetLength())), std::string());
    return 0;
}

LRESULT CHtmlViewWindow::OnSetText(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    if (!m_fileLoaded) {
        CString text;
        GetWindowText(text);
        ShowPage(std::string(LPCSTR(text), std::size_t(text.GetLength())), std::string());
    }
    return result;
}

LRESULT CHtmlViewWindow::OnLoadFile(WPARAM, LPARAM lp)
{
    const char* path = reinterpret_cast<const char*>(lp);
    std::string bytes;
    if (!path || !m_host.ReadFile(path, bytes))
        return FALSE;
    m_fileLoaded = true;
    return ShowPage(bytes, htmlview::FolderOfPath(path)) ? TRUE : FALSE;
}

bool CHtmlViewWindow::ShowPage(const std::string& html, const std::string& folder)
{
    const bool shown = m_page.Load(html, folder);
    m_scrollX = 0;
    m_scrollY = 0;
    LayOut();
    Invalidate(FALSE);
    return shown;
}

void CHtmlViewWindow::LayOut()
{
    if (m_layingOut)
        return;
    m_layingOut = true;
    // The area the page shares with the scroll bars it needs: a page taller
    // than the window gets the vertical bar, which narrows the page; one
    // wider gets the horizontal bar, which shortens the window. Laid out
    // with the bars shown now, which seldom change; when the page asks for
    // other bars, it is laid out again with them, and when it then asks
    // back, with every bar either layout asked for.
    CRect client;
    GetClientRect(&client);
    const DWORD style = GetStyle();
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int areaWidth = client.Width() + ((style & WS_VSCROLL) ? barWidth : 0);
    const int areaHeight = client.Height() + ((style & WS_HSCROLL) ? barHeight : 0);
    bool vertical = (style & WS_VSCROLL) != 0;
    bool horizontal = (style & WS_HSCROLL) != 0;
    for (int pass = 0;; ++pass) {
        const int width = std::max(areaWidth - (vertical ? barWidth : 0), 0);
        const int height = std::max(areaHeight - (horizontal ? barHeight : 0), 0);
        m_page.Layout(width, height);
        bool needVertical = m_page.Height() > height;
        bool needHorizontal = m_page.Width() > width;
        if ((needVertical == vertical && needHorizontal == horizontal) || pass == 2)
            break;
        if (pass == 1) {
            needVertical = needVertical || vertical;
            needHorizontal = needHorizontal || horizontal;
        }
        vertical = needVertical;
        horizontal = needHorizontal;
    }
    if (vertical != ((style & WS_VSCROLL) != 0))
        ShowScrollBar(SB_VERT, vertical);
    if (horizontal != ((style & WS_HSCROLL) != 0))
        ShowScrollBar(SB_HORZ, horizontal);
    GetClientRect(&client);
    m_scrollX = std::max(0, std::min(m_scrollX, m_page.Width() - client.Width()));
    m_scrollY = std::max(0, std::min(m_scrollY, m_page.Height() - client.Height()));
    // Wine repaints a scroll bar at once on every change, which costs more
    // than laying the page out: only a real change is passed on.
    const struct {
        int bar;
        int extent, view, position;
    } bars[] = {{SB_VERT, m_page.Height(), client.Height(), m_scrollY},
                {SB_HORZ, m_page.Width(), client.Width(), m_scrollX}};
    for (const auto& bar : bars) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        SCROLLINFO shown = info;
        GetScrollInfo(bar.bar, &shown, SIF_RANGE | SIF_PAGE | SIF_POS);
        info.nMin = 0;
        info.nMax = std::max(bar.extent - 1, 0);
        info.nPage = UINT(std::max(bar.view, 0));
        info.nPos = bar.position;
        if (info.nMin != shown.nMin || info.nMax != shown.nMax || info.nPage != shown.nPage ||
            info.nPos != shown.nPos)
            SetScrollInfo(bar.bar, &info, TRUE);
    }
    m_layingOut = false;
}

void CHtmlViewWindow::ScrollTo(int x, int y)
{
    CRect client;
    GetClientRect(&client);
    x = std::max(0, std::min(x, m_page.Width() - client.Width()));
    y = std::max(0, std::min(y, m_page.Height() - client.Height()));
    if (x == m_scrollX && y == m_scrollY)
        return;
    if (x != m_scrollX)
        SetScrollPos(SB_HORZ, x, TRUE);
    if (y != m_scrollY)
        SetScrollPos(SB_VERT, y, TRUE);
    m_scrollX = x;
    m_scrollY = y;
    Invalidate(FALSE);
}

int CHtmlViewWindow::ScrollTarget(int bar, UINT code, int position, int view, int extent) const
{
    // The codes of the horizontal bar have the values of the vertical ones
    // (SB_LINELEFT is SB_LINEUP, SB_RIGHT is SB_BOTTOM, ...).
    const int page = std::max(view - kLineStep, kLineStep);
    switch (code) {
    case SB_LINEUP: return position - kLineStep;
    case SB_LINEDOWN: return position + kLineStep;
    case SB_PAGEUP: return position - page;
    case SB_PAGEDOWN: return position + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return extent;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit track position; the message's own is 16 bits.
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(m_hWnd, bar, &info);
        return info.nTrackPos;
    }
    default: return position;
    }
}

void CHtmlViewWindow::OnSize(UINT, int, int)
{
    LayOut();
    Invalidate(FALSE);
}

void CHtmlViewWindow::OnPaint()
{
    CPaintDC dc(this);
    Paint(&dc);
}

LRESULT CHtmlViewWindow::OnPrintClient(WPARAM wp, LPARAM)
{
    Paint(CDC::FromHandle(HDC(wp)));
    return 0;
}

void CHtmlViewWindow::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // The page is drawn into a bitmap and copied in one go, so neither a
    // resize nor a scroll shows a half-painted window.
    CDC buffer;
    buffer.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
    CBitmap* previous = buffer.SelectObject(&bitmap);
    buffer.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    m_host.SetSurface(&buffer);
    m_page.Draw(-m_scrollX, -m_scrollY, {0, 0, client.Width(), client.Height()});
    m_host.SetSurface(nullptr);
    buffer.SelectClipRgn(nullptr);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &buffer, 0, 0, SRCCOPY);
    buffer.SelectObject(previous);
}

BOOL CHtmlViewWindow::OnEraseBkgnd(CDC*)
{
    return TRUE;   // the paint covers the whole client area
}

void CHtmlViewWindow::OnVScroll(UINT code, UINT, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    ScrollTo(m_scrollX, ScrollTarget(SB_VERT, code, m_scrollY, client.Height(), m_page.Height()));
}

void CHtmlViewWindow::OnHScroll(UINT code, UINT, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    ScrollTo(ScrollTarget(SB_HORZ, code, m_scrollX, client.Width(), m_page.Width()), m_scrollY);
}

BOOL CHtmlViewWindow::OnMouseWheel(UINT, short delta, CPoint)
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    ScrollTo(m_scrollX, m_scrollY - delta * int(lines) * kLineStep / WHEEL_DELTA);
    return TRUE;
}

void CHtmlViewWindow::OnKeyDown(UINT key, UINT, UINT)
{
    switch (key) {
    case VK_UP: OnVScroll(SB_LINEUP, 0, nullptr); break;
    case VK_DOWN: OnVScroll(SB_LINEDOWN, 0, nullptr); break;
    case VK_LEFT: OnHScroll(SB_LINELEFT, 0, nullptr); break;
    case VK_RIGHT: OnHScroll(SB_LINERIGHT, 0, nullptr); break;
    case VK_PRIOR: OnVScroll(SB_PAGEUP, 0, nullptr); break;
    case VK_NEXT: OnVScroll(SB_PAGEDOWN, 0, nullptr); break;
    case VK_HOME: OnVScroll(SB_TOP, 0, nullptr); break;
    case VK_END: OnVScroll(SB_BOTTOM, 0, nullptr); break;
    default: Default(); break;
    }
}

UINT CHtmlViewWindow::OnGetDlgCode()
{
    return DLGC_WANTARROWS;
}

void CHtmlViewWindow::OnMouseMove(UINT, CPoint point)
{
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    FollowPointer(point);
}

void CHtmlViewWindow::FollowPointer(CPoint point)
{
    if (m_page.MouseMove(point.x + m_scrollX, point.y + m_scrollY))
        Invalidate(FALSE);
}

void CHtmlViewWindow::OnMouseLeave()
{
    m_trackingLeave = false;
    if (m_page.MouseLeave())
        Invalidate(FALSE);
}

void CHtmlViewWindow::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    if (m_page.ButtonDown(point.x + m_scrollX, point.y + m_scrollY))
        Invalidate(FALSE);
}

void CHtmlViewWindow::OnLButtonUp(UINT, CPoint point)
{
    std::string link;
    if (m_page.ButtonUp(point.x + m_scrollX, point.y + m_scrollY, link))
        ReportLink(link);
    else
        Invalidate(FALSE);
}

BOOL CHtmlViewWindow::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    if (hitTest != HTCLIENT)
        return BOOL(Default());
    // The cursor is asked for before the move that brought the pointer
    // here arrives: the page follows the pointer first, or the hand would
    // come and go one move late.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    FollowPointer(point);
    if (m_page.OverLink()) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
    }
    return BOOL(Default());
}

void CHtmlViewWindow::ReportLink(const std::string& link)
{
    // The parent may load another page or destroy this window while it
    // handles the notification: only locals are used after it.
    const HWND self = m_hWnd;
    const HWND parent = ::GetParent(self);
    HTMLVIEW_LINK notice = {};
    notice.hdr.hwndFrom = self;
    notice.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    notice.hdr.code = HTMLVIEW_LINKCLICKED;
    notice.linkText = link.empty() ? nullptr : link.c_str();
    notice.result = 0;
    if (parent)
        ::SendMessageA(parent, WM_NOTIFY, WPARAM(notice.hdr.idFrom), LPARAM(&notice));
    if (notice.result == 1 && IsShellLink(link))
        ShellExecuteA(::IsWindow(self) ? self : parent, "open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (::IsWindow(self))
        ::InvalidateRect(self, nullptr, FALSE);
}
