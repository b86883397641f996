/*
 * Gives CWnd its handle map and thin wrappers over window calls. Each thread has its own map from
 * HWND to CWnd. FromHandle may create a temporary wrapper, which DeleteTempMap frees;
 * FromHandlePermanent finds only attached objects; Attach and Detach keep m_hWnd and the map in
 * step. The scroll calls act on the control GetScrollBarCtrl returns, otherwise on the window's
 * own bar.
 */
#include "platform/framework/wnd.h"

#include <algorithm>

#include "platform/framework/dc.h"
#include "platform/framework/handle_map.h"

namespace {

CHandleMap<HWND, CWnd>& Map()
{
    // Thread-local, so a lookup on one thread never sees objects attached on another. The make and
    // release functions set and clear a wrapper's m_hWnd.
    static thread_local CHandleMap<HWND, CWnd> map(AfxMakeView<HWND, CWnd, &CWnd::m_hWnd>,
                                                   AfxReleaseView<HWND, CWnd, &CWnd::m_hWnd>);
    return map;
}

}  // namespace

CWnd* CWnd::FromHandle(HWND h)
{
    return Map().FromHandle(h);
}

CWnd* CWnd::FromHandlePermanent(HWND h)
{
    return Map().LookupPermanent(h);
}

void CWnd::DeleteTempMap()
{
    Map().DeleteTemporaries();
}

BOOL CWnd::Attach(HWND h)
{
    return Map().AttachOwner(this, m_hWnd, h);
}

HWND CWnd::Detach()
{
    if (!m_hWnd)
        return nullptr;  // nothing held: the map, perhaps gone at thread exit, is left alone
    return Map().DetachOwner(this, m_hWnd);
}

void CWnd::ClientToScreen(LPRECT r) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::ScreenToClient(LPRECT r) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    // The reference window is alternate if given, else the parent for a child window, else the
    // owner for a top-level one.
    HWND over = alternate ? alternate->m_hWnd : nullptr;
    if (!over)
        over = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect area;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    CRect target = area;
    if (over && ::IsWindowVisible(over) && !::IsIconic(over))
        ::GetWindowRect(over, &target);
    CRect self;
    GetWindowRect(&self);
    int x = target.CenterPoint().x - self.Width() / 2;
    int y = target.CenterPoint().y - self.Height() / 2;
    // Only top-level windows are kept inside the work area. Example: area 0 to 1000, width 400,
    // centre 950 gives x 750, clamped to 600.
    if (!(GetStyle() & WS_CHILD)) {
        x = std::max(area.left, std::min(x, int(area.right) - self.Width()));
        y = std::max(area.top, std::min(y, int(area.bottom) - self.Height()));
    }
    POINT p = {x, y};
    // A child's position must be in its parent's client coordinates for SetWindowPos.
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &p);
    ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& text) const
{
    int length = GetWindowTextLength();
    // The buffer holds length characters plus the terminator, and ReleaseBuffer trims it to what
    // was actually copied.
    int got = ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer(got);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    // A missing item gives empty text and returns 0.
    int length = item ? ::GetWindowTextLengthA(item) : 0;
    int got = item ? ::GetWindowTextA(item, text.GetBuffer(length), length + 1) : 0;
    text.ReleaseBuffer(got);
    return got;
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, WPARAM(font->GetSafeHandle()), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(HFONT(SendMessage(WM_GETFONT)));
}

namespace {

// Removes then adds bits of the style at index (GWL_STYLE, GWL_EXSTYLE).
BOOL ModifyLong(HWND h, int index, DWORD remove, DWORD add, UINT flags)
{
    DWORD style = DWORD(::GetWindowLongA(h, index));
    DWORD changed = (style & ~remove) | add;
    // An unchanged style returns FALSE and skips SetWindowPos.
    if (changed == style)
        return FALSE;
    ::SetWindowLongA(h, index, LONG(changed));
    // Non-zero flags, such as SWP_FRAMECHANGED, are applied with position, size, z-order and
    // activation left as they are.
    if (flags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

CDC* CWnd::GetDC()
{
    // A DC from here must be given back through ReleaseDC.
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc)
{
    return ::ReleaseDC(m_hWnd, dc->GetSafeHdc());
}

namespace {

// The window and bar a scroll call acts on: a stand-in control, else the
// window's own bar.
struct ScrollTarget {
    HWND hwnd;
    int bar;
};

ScrollTarget Target(const CWnd* wnd, int bar)
{
    // When a control stands in for the bar, the call goes to that control's own bar (SB_CTL).
    if (CWnd* control = reinterpret_cast<CWnd*>(wnd->GetScrollBarCtrl(bar)))
        return {control->m_hWnd, SB_CTL};
    return {wnd->m_hWnd, bar};
}

}  // namespace

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // Returns no control, so Target picks the window's own bar.
    return nullptr;
}

int CWnd::GetScrollPos(int bar) const
{
    ScrollTarget t = Target(this, bar);
    return ::GetScrollPos(t.hwnd, t.bar);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw)
{
    ScrollTarget t = Target(this, bar);
    return ::SetScrollPos(t.hwnd, t.bar, pos, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const
{
    ScrollTarget t = Target(this, bar);
    ::GetScrollRange(t.hwnd, t.bar, minPos, maxPos);
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw)
{
    ScrollTarget t = Target(this, bar);
    ::SetScrollRange(t.hwnd, t.bar, minPos, maxPos, redraw);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    ScrollTarget t = Target(this, bar);
    // cbSize and fMask are filled in here, so callers need not set them.
    info->cbSize = sizeof *info;
    info->fMask = mask;
    return ::GetScrollInfo(t.hwnd, t.bar, info);
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    ScrollTarget t = Target(this, bar);
    info->cbSize = sizeof *info;
    return ::SetScrollInfo(t.hwnd, t.bar, info, redraw);
}

void CWnd::ShowScrollBar(UINT bar, BOOL show)
{
    ScrollTarget t = Target(this, int(bar));
    ::ShowScrollBar(t.hwnd, t.bar, show);
}
