// Owning wrappers of GDI objects: each deletes its handle when destroyed.
// FromHandle gives a temporary view of a handle the program does not own
// (a stock object, the object a DC had selected before), of the class that
// matches the handle's kind.
#pragma once

#include <windows.h>

#include "platform/framework/geometry.h"

class CDC;

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    static CGdiObject* FromHandle(HGDIOBJ h);
    static void DeleteTempMap();

    // Takes ownership of h; FALSE when this object already holds a handle
    // or h is owned by another object.
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    // Deletes the handle (a stock object is only let go); FALSE without one.
    BOOL DeleteObject();

    HGDIOBJ GetSafeHandle() const { return this ? m_hObject : nullptr; }
    operator HGDIOBJ() const { return m_hObject; }
    int GetObject(int size, void* buffer) const { return ::GetObjectA(m_hObject, size, buffer); }
    BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }

    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // Creates the pen at once; throws the memory exception on failure.
    CPen(int style, int width, COLORREF colour);
    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
    BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
    BOOL CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }
    operator HPEN() const { return HPEN(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Creates a solid brush at once; throws the memory exception on failure.
    explicit CBrush(COLORREF colour);
    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
    BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    BOOL CreateHatchBrush(int index, COLORREF colour) { return Attach(::CreateHatchBrush(index, colour)); }
    BOOL CreatePatternBrush(CGdiObject* bitmap) { return Attach(::CreatePatternBrush(HBITMAP(bitmap->GetSafeHandle()))); }
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    operator HBRUSH() const { return HBRUSH(m_hObject); }
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
    BOOL CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
    // A font of pointSize tenths of a point on dc (the screen when null).
    BOOL CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONTA* font) const { return GetObject(sizeof *font, font); }
    operator HFONT() const { return HFONT(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
    // From the resource module.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* info) const { return GetObject(sizeof *info, info); }
    // Width and height in pixels; (0, 0) without a bitmap.
    CSize GetSize() const;
    operator HBITMAP() const { return HBITMAP(m_hObject); }
};

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
    BOOL CreatePolygonRgn(const POINT* points, int count, int mode) { return Attach(::CreatePolygonRgn(points, count, mode)); }
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(HRGN(m_hObject), l, t, r, b); }
    void SetRectRgn(LPCRECT r) { SetRectRgn(r->left, r->top, r->right, r->bottom); }
    // This region becomes a combined with b by mode (RGN_AND, RGN_OR, ...).
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) { return ::CombineRgn(HRGN(m_hObject), HRGN(a->GetSafeHandle()), HRGN(b->GetSafeHandle()), mode); }
    int CopyRgn(const CRgn* source) { return ::CombineRgn(HRGN(m_hObject), HRGN(source->m_hObject), nullptr, RGN_COPY); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(HRGN(m_hObject), dx, dy); }
    int GetRgnBox(LPRECT box) const { return ::GetRgnBox(HRGN(m_hObject), box); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(HRGN(m_hObject), x, y); }
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT r) const { return ::RectInRegion(HRGN(m_hObject), r); }
    operator HRGN() const { return HRGN(m_hObject); }
};
