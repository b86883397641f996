// CDC wraps a device context. m_hDC receives output; m_hAttribDC answers
// queries (text size, colours, clip box); both are the same handle except in
// a DC that passes its output elsewhere. The object owns a handle it made
// (CreateCompatibleDC, CreateDC) or was given by Attach and deletes it.
// CPaintDC, CClientDC and CWindowDC open a window's DC and release it when
// they go.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    static CDC* FromHandle(HDC h);
    static void DeleteTempMap();

    // Handles.
    HDC GetSafeHdc() const { return this ? m_hDC : nullptr; }
    operator HDC() const { return m_hDC; }
    // Takes ownership of h (output and attributes); FALSE when this object
    // already holds a DC.
    BOOL Attach(HDC h);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init);
    // Deletes an owned DC; FALSE without one.
    BOOL DeleteDC();
    void SetAttribDC(HDC h) { m_hAttribDC = h; }
    void SetOutputDC(HDC h) { m_hDC = h; }
    BOOL IsPrinting() const { return m_bPrinting; }
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

    // Selection: each returns the object selected before, as a temporary
    // view, or null on failure.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    // Selects a copy of the region as the clipping region; returns its kind.
    int SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, HRGN(region->GetSafeHandle())); }
    CGdiObject* SelectStockObject(int index);
    CFont* GetCurrentFont() const { return CFont::FromHandle(HFONT(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(HBITMAP(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

    // Clipping.
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? HRGN(region->GetSafeHandle()) : nullptr); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

    // Modes and colours; each returns the previous value.
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
    UINT SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }

    // Coordinates.
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hAttribDC, points, count); }
    void DPtoLP(LPRECT r) const { DPtoLP(reinterpret_cast<LPPOINT>(r), 2); }
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hAttribDC, points, count); }
    void LPtoDP(LPRECT r) const { LPtoDP(reinterpret_cast<LPPOINT>(r), 2); }

    // Lines and shapes, in the selected pen and brush.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }

    // Fills.
    void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, HBRUSH(brush->GetSafeHandle())); }
    void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, HBRUSH(brush->GetSafeHandle())); }
    void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
    // Fills r with colour; the background colour is left as it was.
    void FillSolidRect(LPCRECT r, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    // One-pixel frame: top and left in topLeft, bottom and right in bottomRight.
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, HRGN(region->GetSafeHandle()), HBRUSH(brush->GetSafeHandle())); }
    BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h) { return ::FrameRgn(m_hDC, HRGN(region->GetSafeHandle()), HBRUSH(brush->GetSafeHandle()), w, h); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

    // Pixels and blocks.
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* source, int xs, int ys, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* source, int xs, int ys, int ws, int hs, DWORD rop);
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

    // Text, in the selected font. Text is UTF-8 whatever the font's
    // character set (the system would read ANSI text in the font's own code
    // page); lengths count bytes, -1 up to the terminating zero.
    BOOL TextOut(int x, int y, LPCSTR text, int length);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    // widths, when given, holds one advance per character.
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCSTR text, UINT length, const INT* widths);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& text, const INT* widths)
    {
        return ExtTextOut(x, y, options, r, text, UINT(text.GetLength()), widths);
    }
    // Returns the text height (DT_CALCRECT: r receives the size needed).
    int DrawText(LPCSTR text, int length, LPRECT r, UINT format);
    int DrawText(const CString& text, LPRECT r, UINT format) { return DrawText(text, text.GetLength(), r, format); }
    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    // The extent of text, with the advance of each of its characters in
    // advances, as ExtTextOut takes them: drawn with these, the text takes
    // exactly its extent (drawn without, the system may place the glyphs of
    // a smoothed font at advances of its own).
    CSize GetTextExtentExPoint(LPCSTR text, int length, std::vector<INT>& advances) const;
    // The glyphs the selected font is drawn with at its size, when the
    // system smooths text: grey levels (GGO_GRAY4_BITMAP) at the sizes where
    // the font's grid-fitting table ("gasp") asks for them, plain bitmaps
    // hinted for black and white (GGO_BITMAP) at the others (Tahoma up to 16
    // pixels). The two advance by up to a pixel a letter differently, and
    // the measured advances above match neither.
    UINT GetDrawnGlyphFormat() const;
    // The advance of each character of text as the system draws it in the
    // selected font with glyphs of format (GetDrawnGlyphFormat), one per
    // character as ExtTextOut takes them (a character outside the basic
    // plane keeps its measured advance); returns their sum. Drawn at these,
    // text looks as the system draws it and takes exactly that width.
    int GetDrawnAdvances(LPCSTR text, int length, UINT format, std::vector<INT>& advances) const;
    BOOL GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hAttribDC, metrics); }

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

private:
    HGDIOBJ SelectGdiObject(HGDIOBJ object);
};

// The DC for painting a window during WM_PAINT (BeginPaint/EndPaint).
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// A DC that GetDC or GetWindowDC gave for window h, released when the
// object goes.
class CReleasedDC : public CDC {
protected:
    CReleasedDC(HWND h, HDC dc);
    ~CReleasedDC() override;

    HWND m_hWnd;
};

// The client-area DC of a window (the whole screen for null).
class CClientDC : public CReleasedDC {
public:
    explicit CClientDC(CWnd* wnd);
};

// The DC of a whole window, frame included (the whole screen for null).
class CWindowDC : public CReleasedDC {
public:
    explicit CWindowDC(CWnd* wnd);
};
