/*
 * Implements the GDI wrappers over a per-thread handle map. Attach makes a wrapper the permanent
 * owner of its handle, so no second wrapper can own it; stock objects skip the map and may be held
 * by many. FromHandle returns the owner, otherwise a temporary view of the matching class.
 * DeleteObject detaches first, so the map entry is gone before the handle is destroyed.
 */
#include "platform/framework/gdi_objects.h"

#include <cstring>

#include "platform/framework/dc.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/module.h"

namespace {

// A view of the class that matches the handle's kind, so that a CPen*
// result really points to a CPen.
CGdiObject* MakeView(HGDIOBJ h)
{
    CGdiObject* view;
    switch (::GetObjectType(h)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        view = new CPen;
        break;
    case OBJ_BRUSH:
        view = new CBrush;
        break;
    case OBJ_FONT:
        view = new CFont;
        break;
    case OBJ_BITMAP:
        view = new CBitmap;
        break;
    case OBJ_REGION:
        view = new CRgn;
        break;
    default:
        view = new CGdiObject;
        break;
    }
    // The handle is set directly, not through Attach, so the view never becomes a permanent entry.
    view->m_hObject = h;
    return view;
}

void ReleaseView(CGdiObject* view)
{
    // With the handle cleared, the destructor's DeleteObject finds nothing and the shared handle
    // survives the view's deletion.
    view->m_hObject = nullptr;
}

CHandleMap<HGDIOBJ, CGdiObject>& Map()
{
    // thread_local: each thread gets its own map, destroyed at that thread's exit.
    static thread_local CHandleMap<HGDIOBJ, CGdiObject> map(MakeView, ReleaseView);
    return map;
}

bool IsStockObject(HGDIOBJ h)
{
    // h is never null at either caller, so an index in this range that yields no object cannot
    // match.
    for (int i = WHITE_BRUSH; i <= DC_PEN; ++i) {
        if (::GetStockObject(i) == h)
            return true;
    }
    return false;
}

}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    return Map().FromHandle(h);
}

void CGdiObject::DeleteTempMap()
{
    Map().DeleteTemporaries();
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    // A wrapper that already holds a handle must be detached first.
    if (m_hObject || !h)
        return FALSE;
    // Stock objects are shared by everyone: several wrappers may hold one.
    if (!IsStockObject(h) && !Map().SetPermanent(h, this))
        return FALSE;
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    if (!m_hObject)
        return nullptr;  // nothing held: the map, perhaps gone at thread exit, is left alone
    // The entry is removed only if this object owns it; a stock object has none.
    return Map().DetachOwner(this, m_hObject);
}

BOOL CGdiObject::DeleteObject()
{
    HGDIOBJ h = Detach();
    if (!h)
        return FALSE;
    // The map entry is already gone, so a later FromHandle of a recycled handle value cannot find
    // this object.
    return IsStockObject(h) ? TRUE : ::DeleteObject(h);
}

CPen::CPen(int style, int width, COLORREF colour)
{
    if (!CreatePen(style, width, colour))
        AfxThrowMemoryException();
}

CBrush::CBrush(COLORREF colour)
{
    if (!CreateSolidBrush(colour))
        AfxThrowMemoryException();
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       LPCSTR faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                                strikeOut, charSet, outPrecision, clipPrecision, quality,
                                pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc)
{
    // A screen DC is borrowed only when no dc is given, and released before the font is made: only
    // its vertical resolution is needed.
    HDC screen = dc ? nullptr : ::GetDC(nullptr);
    HDC target = dc ? dc->m_hAttribDC : screen;
    LOGFONTA font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    // pointSize is in tenths of a point, and 720 is 72 points per inch times 10: 120 at 96 dpi
    // gives 120 × 96 / 720 = 16, stored as -16, which asks GDI for a character height.
    font.lfHeight = -::MulDiv(pointSize, ::GetDeviceCaps(target, LOGPIXELSY), 720);
    if (faceName)
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&font);
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return LoadBitmap(MAKEINTRESOURCEA(id));
}

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), name));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

CSize CBitmap::GetSize() const
{
    BITMAP info = {};
    // A bitmap whose GetObject query fails also reports (0, 0).
    if (!m_hObject || !GetBitmap(&info))
        return CSize();
    return CSize(info.bmWidth, info.bmHeight);
}
