#include "platform/framework/dc.h"

#include <cstring>
#include <vector>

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
    if (!m_hDC)
        return nullptr;  // nothing held: the map, perhaps gone at thread exit, is left alone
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

namespace {

// UTF-16 form of length bytes of UTF-8 text (-1: up to the zero), with a
// terminating zero. (std::wstring is not used: libstdc++ was built for a
// four-byte wchar_t, and Winelib's is two bytes.)
std::vector<WCHAR> Utf16(LPCSTR text, int length)
{
    if (!text)
        return std::vector<WCHAR>(1, 0);
    if (length < 0)
        length = int(std::strlen(text));
    int n = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
    std::vector<WCHAR> wide(size_t(n > 0 ? n : 0) + 1, 0);
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, length, wide.data(), n);
    return wide;
}

int Units(const std::vector<WCHAR>& wide)
{
    return int(wide.size() - 1);
}

// Whether unit i of wide opens a pair of units that stand for one
// character outside the basic plane.
bool OpensPair(const std::vector<WCHAR>& wide, size_t i)
{
    return i + 1 < size_t(Units(wide)) && IS_HIGH_SURROGATE(wide[i]) && IS_LOW_SURROGATE(wide[i + 1]);
}

}  // namespace

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length)
{
    std::vector<WCHAR> wide = Utf16(text, length);
    return ::TextOutW(m_hDC, x, y, wide.data(), Units(wide));
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCSTR text, UINT length,
                     const INT* widths)
{
    std::vector<WCHAR> wide = Utf16(text, int(length));
    // Advances are per character; a character outside the basic plane
    // takes two UTF-16 units. The first advances by nothing and the second
    // by the character's advance: whatever the system draws for the pair
    // (one glyph, or a box for each unit where the font has none) starts at
    // the character's place, and the next character stands at its advance.
    std::vector<INT> unitWidths;
    if (widths) {
        const size_t units = size_t(Units(wide));
        size_t character = 0;
        for (size_t i = 0; i < units; ++i)
            unitWidths.push_back(OpensPair(wide, i) ? 0 : widths[character++]);
    }
    return ::ExtTextOutW(m_hDC, x, y, options, r, wide.data(), UINT(Units(wide)),
                         widths ? unitWidths.data() : nullptr);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT r, UINT format)
{
    std::vector<WCHAR> wide = Utf16(text, length);
    // The text is drawn from a copy: a request to shorten it in place
    // (DT_MODIFYSTRING) would otherwise change the caller's bytes.
    return ::DrawTextW(m_hDC, wide.data(), Units(wide), r, format & ~DT_MODIFYSTRING);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    std::vector<WCHAR> wide = Utf16(text, length);
    SIZE size = {};
    ::GetTextExtentPoint32W(m_hAttribDC, wide.data(), Units(wide), &size);
    return size;
}

namespace {

// The extent of wide text in the font selected into dc, with the advance
// of each of its characters as ExtTextOut takes them.
CSize MeasuredAdvances(HDC dc, const std::vector<WCHAR>& wide, std::vector<INT>& advances)
{
    const int units = Units(wide);
    std::vector<INT> ends(size_t(units > 0 ? units : 1), 0);
    SIZE size = {};
    ::GetTextExtentExPointW(dc, wide.data(), units, 0, nullptr, ends.data(), &size);
    // Partial extents are per UTF-16 unit; a character outside the basic
    // plane takes two, and its advance runs to the end of the second.
    advances.clear();
    int previous = 0;
    for (int i = 0; i < units; ++i) {
        if (OpensPair(wide, size_t(i)))
            ++i;
        advances.push_back(ends[i] - previous);
        previous = ends[i];
    }
    return size;
}

}  // namespace

CSize CDC::GetTextExtentExPoint(LPCSTR text, int length, std::vector<INT>& advances) const
{
    return MeasuredAdvances(m_hAttribDC, Utf16(text, length), advances);
}

UINT CDC::GetDrawnGlyphFormat() const
{
    const DWORD gaspTag = 0x70736167;   // "gasp", as GetFontData takes a tag
    const WORD doGray = 0x0002;
    const DWORD size = ::GetFontData(m_hAttribDC, gaspTag, 0, nullptr, 0);
    if (size == GDI_ERROR || size < 4)
        return GGO_GRAY4_BITMAP;
    std::vector<BYTE> table(size);
    if (::GetFontData(m_hAttribDC, gaspTag, 0, table.data(), size) != size)
        return GGO_GRAY4_BITMAP;
    TEXTMETRICA metrics = {};
    if (!GetTextMetrics(&metrics))
        return GGO_GRAY4_BITMAP;
    // Big-endian: version, number of ranges, then each range's largest
    // size in pixels per em and its behaviour, in rising order.
    const int ppem = metrics.tmHeight - metrics.tmInternalLeading;
    const std::size_t ranges = std::size_t(table[2] << 8 | table[3]);
    for (std::size_t r = 0; r < ranges && 8 + 4 * r <= size; ++r) {
        const BYTE* range = &table[4 + 4 * r];
        if (ppem <= (range[0] << 8 | range[1]))
            return (range[3] & doGray) ? GGO_GRAY4_BITMAP : GGO_BITMAP;
    }
    return GGO_GRAY4_BITMAP;
}

int CDC::GetDrawnAdvances(LPCSTR text, int length, UINT format, std::vector<INT>& advances) const
{
    const std::vector<WCHAR> wide = Utf16(text, length);
    MeasuredAdvances(m_hAttribDC, wide, advances);
    const int units = Units(wide);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    int width = 0;
    std::size_t character = 0;
    for (int i = 0; i < units && character < advances.size(); ++i, ++character) {
        if (OpensPair(wide, size_t(i))) {
            ++i;
        } else {
            GLYPHMETRICS glyph = {};
            if (::GetGlyphOutlineW(m_hAttribDC, wide[i], format, &glyph, 0, nullptr, &identity) != GDI_ERROR)
                advances[character] = glyph.gmCellIncX;
        }
        width += advances[character];
    }
    return width;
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
