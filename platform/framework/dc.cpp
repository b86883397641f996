#include "platform/framework/dc.h"

#include "platform/framework/handle_map.h"
#include "platform/framework/wnd.h"

namespace {

CDC* MakeView(HDC h)
{
    CDC* view = new CDC;
    view->m_hDC = view->m_hAttribDC = h;
    return view;
}

void ReleaseView(CDC* view)
{
    view->m_hDC = view->m_hAttribDC = nullptr;
}

CHandleMap<HDC, CDC>& Map()
{
    static thread_local CHandleMap<HDC, CDC> map(MakeView, ReleaseView);
    return map;
}

}  // namespace

CDC::~CDC()
{
    DeleteDC();
}

CDC* CDC::FromHandle(HDC h)
{
    return Map().FromHandle(h);
}

void CDC::DeleteTempMap()
{
    Map().DeleteTemporaries();
}

BOOL CDC::Attach(HDC h)
{
    if (m_hDC || !h)
        return FALSE;
    // A window DC may be handed out twice (nested client DCs of one window):
    // the first object stays the one FromHandle finds.
    Map().SetPermanent(h, this);
    m_hDC = m_hAttribDC = h;
    return TRUE;
}

HDC CDC::Detach()
{
    m_hAttribDC = nullptr;
    return Map().DetachOwner(this, m_hDC);
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    HDC h = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (h && Attach(h))
        return TRUE;
    if (h)
        ::DeleteDC(h);
    return FALSE;
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init)
{
    HDC h = ::CreateDCA(driver, device, output, init);
    if (h && Attach(h))
        return TRUE;
    if (h)
        ::DeleteDC(h);
    return FALSE;
}

BOOL CDC::DeleteDC()
{
    HDC h = Detach();
    return h ? ::DeleteDC(h) : FALSE;
}

HGDIOBJ CDC::SelectGdiObject(HGDIOBJ object)
{
    if (!m_hDC || !object)
        return nullptr;
    // Select into the attribute DC too when it is a separate one, so that
    // text measurement sees the same font.
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        ::SelectObject(m_hAttribDC, object);
    return ::SelectObject(m_hDC, object);
}

CPen* CDC::SelectObject(CPen* pen)
{
    return CPen::FromHandle(HPEN(SelectGdiObject(pen->GetSafeHandle())));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(HBRUSH(SelectGdiObject(brush->GetSafeHandle())));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(HFONT(SelectGdiObject(font->GetSafeHandle())));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(HBITMAP(SelectGdiObject(bitmap->GetSafeHandle())));
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(SelectGdiObject(object->GetSafeHandle()));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(SelectGdiObject(::GetStockObject(index)));
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old = {};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetWindowOrg() const
{
    POINT p = {};
    ::GetWindowOrgEx(m_hAttribDC, &p);
    return p;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old = {};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    POINT p = {};
    ::GetViewportOrgEx(m_hAttribDC, &p);
    return p;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT old = {};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return old;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old = {};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF colour)
{
    // ExtTextOut with an opaque rectangle is the cheapest solid fill; it
    // uses the background colour, so that is set and put back.
    COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    RECT r = {x, y, x + cx, y + cy};
    FillSolidRect(&r, colour);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* source, int xs, int ys, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, xs, ys, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* source, int xs, int ys, int ws, int hs,
                     DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, xs, ys, ws, hs, rop);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hAttribDC, text, length, &size);
    return size;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_ps(), m_hWnd(wnd->GetSafeHwnd())
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CReleasedDC::CReleasedDC(HWND h, HDC dc) : m_hWnd(h)
{
    Attach(dc);
}

CReleasedDC::~CReleasedDC()
{
    HDC h = Detach();
    if (h)
        ::ReleaseDC(m_hWnd, h);
}

CClientDC::CClientDC(CWnd* wnd) : CReleasedDC(wnd->GetSafeHwnd(), ::GetDC(wnd->GetSafeHwnd())) {}

CWindowDC::CWindowDC(CWnd* wnd)
    : CReleasedDC(wnd->GetSafeHwnd(), ::GetWindowDC(wnd->GetSafeHwnd()))
{
}
