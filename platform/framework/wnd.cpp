#include "platform/framework/wnd.h"

#include <algorithm>

#include "platform/framework/dc.h"
#include "platform/framework/handle_map.h"

namespace {

CWnd* MakeView(HWND h)
{
    CWnd* view = new CWnd;
    view->m_hWnd = h;
    return view;
}

void ReleaseView(CWnd* view)
{
    view->m_hWnd = nullptr;
}

CHandleMap<HWND, CWnd>& Map()
{
    static thread_local CHandleMap<HWND, CWnd> map(MakeView, ReleaseView);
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
    if (m_hWnd || !h || !Map().SetPermanent(h, this))
        return FALSE;
    m_hWnd = h;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h)
        Map().RemovePermanent(h, this);
    m_hWnd = nullptr;
    return h;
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
    if (!(GetStyle() & WS_CHILD)) {
        x = std::max(area.left, std::min(x, int(area.right) - self.Width()));
        y = std::max(area.top, std::min(y, int(area.bottom) - self.Height()));
    }
    POINT p = {x, y};
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &p);
    ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& text) const
{
    int length = GetWindowTextLength();
    int got = ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer(got);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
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

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, LONG(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetExStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, LONG(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

CDC* CWnd::GetDC()
{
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

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    info->cbSize = sizeof *info;
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}
