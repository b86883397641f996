/*
 * A paint manager for the toolkit's command bars. RefreshMetrics writes a table of indexed colours
 * and rebuilds the expand glyph from two of them. Every drawing override reads those colours
 * through GetColor, so RefreshMetrics must run before any painting. Visual-style calls go through
 * the file-wide table g_api, which can be replaced. Only the status-bar gripper uses the opened
 * theme, and it draws lines by hand when there is no theme. Several Draw methods only measure when
 * draw is FALSE.
 */
#include "controls/CommandBarTheme.h"

#include <algorithm>

#include "controls/Drawing.h"
#include "platform/framework/app.h"
#include "platform/framework/wnd.h"
#include "platform/toolkit/command_bar.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/draw_guards.h"

namespace {

// SetVisualStyleApi swaps g_api. The pointer is shared by every instance of the theme.
const VisualStyleApi kSystemApi = {OpenThemeData, CloseThemeData, DrawThemeBackground, IsAppThemed};
const VisualStyleApi* g_api = &kSystemApi;

// The status bar's gripper part of the visual style.
const int kGripperPart = 3;
// Pixels of this colour become transparent when ImageList_AddMasked adds the glyph.
const COLORREF kGlyphMask = RGB(0, 255, 0);
const COLORREF kAccent = RGB(85, 152, 233);
const COLORREF kHot = RGB(124, 191, 255);
const COLORREF kStatusLine = RGB(97, 104, 121);

// The expand glyph's intensities, one row per column x, values for y.
const BYTE kGlyphMap[16][16] = {
    {255, 255, 255, 255, 252, 234, 198, 180, 180, 180, 198, 252, 255, 255, 255, 255},
    {255, 255, 255, 234, 234, 234, 234, 198, 180, 144, 126, 126, 198, 255, 255, 255},
    {255, 255, 234, 252, 252, 234, 234, 198, 180, 144, 126, 108, 90, 144, 255, 255},
    {255, 234, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 90, 54, 126, 255},
    {234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 90, 54, 36, 234},
    {234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 72, 54, 36, 90},
    {234, 234, 234, 234, 234, 234, 198, 180, 144, 144, 126, 108, 72, 36, 18, 36},
    {198, 234, 234, 234, 198, 198, 198, 180, 144, 126, 126, 72, 54, 36, 18, 18},
    {198, 198, 198, 198, 198, 180, 180, 144, 126, 126, 108, 72, 54, 18, 18, 0},
    {198, 180, 180, 180, 180, 180, 144, 126, 126, 108, 90, 54, 36, 18, 0, 0},
    {198, 144, 144, 144, 144, 144, 126, 126, 108, 108, 72, 54, 36, 18, 0, 54},
    {252, 144, 126, 126, 126, 126, 108, 108, 90, 90, 54, 36, 18, 0, 0, 180},
    {255, 198, 108, 108, 108, 108, 90, 90, 90, 72, 54, 36, 18, 0, 72, 255},
    {255, 255, 180, 108, 90, 90, 90, 72, 72, 54, 36, 18, 0, 54, 255, 255},
    {255, 255, 255, 198, 90, 72, 72, 72, 54, 36, 36, 18, 108, 255, 255, 255},
    {255, 255, 255, 255, 252, 180, 108, 72, 54, 90, 126, 234, 255, 255, 255, 255},
};

void FillFramed(CDC* dc, const CRect& r, COLORREF fill, COLORREF frame)
{
    // Fills r, then frames it in a second colour.
    dc->FillSolidRect(&r, fill);
    DrawFrame(dc, r, frame);
}

// A filled triangle in one colour.
void Triangle(CDC* dc, POINT a, POINT b, POINT c, COLORREF colour)
{
    // The pen and brush share one colour, so the outline matches the interior. The old brush is
    // selected back before the new one is deleted.
    CPenSelection pen(dc, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(dc->GetSafeHdc(), brush);
    POINT points[3] = {a, b, c};
    dc->Polygon(points, 3);
    SelectObject(dc->GetSafeHdc(), old);
    DeleteObject(brush);
}

// The bottom (horizontal bar) or right (vertical bar) end of the last
// visible control, relative to the bar's top or left; -1 without one.
int LastControlEnd(CXTPCommandBar* bar, bool vertical)
{
    // Starting at -1 makes a bar with no visible, unwrapped control report -1. Callers then use
    // the whole client.
    int end = -1;
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        CXTPControl* c = bar->GetControl(i);
        if (c->IsVisible() && !c->IsWrappedOut())
            end = std::max<int>(end, vertical ? c->GetRect().right : c->GetRect().bottom);
    }
    return end;
}

}  // namespace

void CCommandBarTheme::SetVisualStyleApi(const VisualStyleApi* api)
{
    // A null api restores the system's functions.
    g_api = api ? api : &kSystemApi;
}

CCommandBarTheme::CCommandBarTheme() = default;

CCommandBarTheme::~CCommandBarTheme()
{
    if (m_statusTheme)
        g_api->close(m_statusTheme);
}

void CCommandBarTheme::RefreshMetrics()
{
    // Base defaults are set first, so the table below overrides them. Indices missing from the
    // table keep the base values.
    CCommandBarPaintManager::RefreshMetrics();
    // The handle of the previous refresh is closed before a new one opens.
    if (m_statusTheme) {
        g_api->close(m_statusTheme);
        m_statusTheme = nullptr;
    }
    CWnd* main = AfxGetMainWnd();
    // Without a main window m_statusTheme stays null, and DrawStatusBarGripper draws its lines by
    // hand.
    if (main && main->m_hWnd)
        m_statusTheme = g_api->open(main->m_hWnd, L"STATUS");

    static const struct {
        int index;
        COLORREF colour;
    } kColours[] = {
        {12, RGB(102, 107, 121)}, {20, RGB(132, 137, 150)}, {30, RGB(158, 190, 245)},
        {31, RGB(85, 152, 233)},  {32, RGB(0, 0, 128)},     {33, RGB(124, 191, 255)},
        {36, RGB(124, 191, 255)}, {37, RGB(0, 0, 128)},     {50, RGB(0, 0, 128)},
        {38, RGB(80, 85, 100)},   {39, RGB(19, 20, 23)},    {40, RGB(174, 176, 189)},
        {41, RGB(80, 85, 100)},   {43, RGB(19, 20, 23)},    {44, RGB(255, 255, 255)},
        {46, RGB(255, 255, 255)}, {47, RGB(0, 0, 0)},       {51, RGB(132, 137, 150)},
        {52, RGB(80, 85, 100)},   {53, RGB(19, 20, 23)},    {55, RGB(0, 53, 145)},
        {56, RGB(189, 211, 247)}, {57, RGB(22, 30, 54)},    {58, RGB(80, 85, 100)},
        {59, RGB(80, 85, 100)},   {60, RGB(132, 137, 150)}, {61, RGB(132, 137, 150)},
        {63, RGB(132, 137, 150)}, {62, RGB(80, 85, 100)},   {64, RGB(59, 59, 59)},
        {65, RGB(42, 102, 201)},  {66, RGB(80, 85, 100)},   {67, RGB(80, 85, 100)},
        {68, RGB(132, 137, 150)}, {69, RGB(132, 137, 150)}, {70, RGB(129, 169, 226)},
        {71, RGB(227, 239, 254)}, {72, RGB(97, 104, 121)},
    };
    for (const auto& c : kColours)
        SetColor(c.index, c.colour);
    // The glyph blends colours 70 and 71, so it is built only after they are set.
    BuildExpandGlyph();
}

void CCommandBarTheme::BuildExpandGlyph()
{
    const COLORREF dark = GetColor(70), light = GetColor(71);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 16;
    // A negative height makes the bitmap top-down, so row y is at pixels[y * 16].
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return;
    auto* pixels = static_cast<DWORD*>(bits);
    // Linear blend from dark to light by e. Example: d = 129, l = 227, e = 128 gives 129 +
    // 128·98/255 = 129 + 49 = 178. The value 255 becomes the mask colour instead.
    auto channel = [](int d, int l, int e) { return d + e * (l - d) / 255; };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int e = kGlyphMap[x][y];
            COLORREF c = e == 255 ? kGlyphMask
                                  : RGB(channel(GetRValue(dark), GetRValue(light), e),
                                        channel(GetGValue(dark), GetGValue(light), e),
                                        channel(GetBValue(dark), GetBValue(light), e));
            // A 32-bit BI_RGB pixel is 0x00RRGGBB, the reverse of COLORREF's byte order, so the
            // channels are packed by hand.
            pixels[y * 16 + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    // The previous list is released first. The glyph is the only image in a 16×16 list.
    m_expandGlyph.DeleteImageList();
    m_expandGlyph.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
    ImageList_AddMasked(m_expandGlyph, bitmap, kGlyphMask);
    DeleteObject(bitmap);
}

void CCommandBarTheme::FillCommandBar(CDC* dc, CXTPCommandBar* bar)
{
    CRect client;
    bar->GetClientRect(&client);
    const XTPBarPosition position = bar->GetPosition();
    if (bar->GetType() == xtpBarTypeMenuBar) {
        CRect fill = client;
        // Menu bars get a gradient at least half the screen width wide. Floating ones add a double
        // frame and one pixel inside each corner.
        fill.right = std::max<int>(fill.right, fill.left + GetSystemMetrics(SM_CXFULLSCREEN) / 2);
        FillRectGradient(dc, &fill, GetColor(58), GetColor(59), FALSE);
        if (position == xtpBarFloating) {
            DrawFrame(dc, client, GetColor(43));
            CRect inner = client;
            inner.DeflateRect(1, 1);
            DrawFrame(dc, inner, GetColor(43));
            dc->SetPixel(client.left + 2, client.top + 2, GetColor(43));
            dc->SetPixel(client.right - 3, client.top + 2, GetColor(43));
            dc->SetPixel(client.left + 2, client.bottom - 3, GetColor(43));
            dc->SetPixel(client.right - 3, client.bottom - 3, GetColor(43));
        }
        return;
    }
    CWnd* parent = bar->GetParent();
    if (position == xtpBarTop || position == xtpBarBottom) {
        dc->FillSolidRect(&client, GetColor(15));
        if (parent) {
            CRect outer;
            parent->GetWindowRect(&outer);
            bar->ScreenToClient(&outer);
            outer.right = outer.left + GetSystemMetrics(SM_CXFULLSCREEN);
            // The gradient covers the parent's whole window, mapped into bar coordinates and made
            // a full screen wide. The bar's left three pixels and its corners are then clipped
            // away, so those spots keep the gradient and the band covers the rest.
            FillRectGradient(dc, &outer, GetColor(58), GetColor(59), FALSE);
            dc->ExcludeClipRect(client.left, client.top, client.left + 3, client.bottom);
            ExcludeCorners(dc, client.left + 3, client.top + 1, client.right, client.bottom - 1);
        }
        int last = LastControlEnd(bar, false);
        // The band ends one pixel below the last control, and a solid fill covers the remainder.
        // Example: bottom 30, last 22 gives a band from 1 to 23 and solid fill from 23 to 30.
        int bandEnd = last < 0 ? client.bottom : last + 1;
        CRect band(client.left, client.top + 1, client.right, bandEnd);
        FillRectGradient(dc, &band, GetColor(61), GetColor(60), FALSE);
        if (bandEnd < client.bottom)
            dc->FillSolidRect(client.left, bandEnd, client.Width(), client.bottom - bandEnd, GetColor(60));
        // A one-pixel line along the bottom, inset 5 px from the left and 2 px from the right.
        dc->FillSolidRect(client.left + 5, client.bottom - 1, client.Width() - 7, 1, GetColor(64));
        return;
    }
    if (position == xtpBarLeft || position == xtpBarRight) {
        dc->FillSolidRect(&client, GetColor(15));
        if (parent) {
            DWORD style = parent->GetStyle();
            CRect outer;
            parent->GetWindowRect(&outer);
            bar->ScreenToClient(&outer);
            // When the parent's style has either bit, a solid fill replaces the gradient.
            if (style & (0x100 | 0x4000))
                dc->FillSolidRect(&outer, GetColor(59));
            else
                FillRectGradient(dc, &outer, GetColor(58), GetColor(59), TRUE);
            dc->ExcludeClipRect(client.left, client.top, client.right, client.top + 3);
            ExcludeCorners(dc, client.left + 1, client.top + 3, client.right - 1, client.bottom);
        }
        int last = LastControlEnd(bar, true);
        // The vertical band runs to one pixel past the right edge of the last control.
        CRect band(client.left + 1, client.top, last < 0 ? client.right : last + 1, client.bottom);
        FillRectGradient(dc, &band, GetColor(61), GetColor(60), TRUE);
        dc->FillSolidRect(client.right - 1, client.top + 5, 1, client.Height() - 7, GetColor(64));
        return;
    }
    if (position == xtpBarPopup) {
        if (bar->GetType() == xtpBarTypePopup) {
            FillFramed(dc, client, GetColor(41), GetColor(43));
            // The band under the icon column is the icon width plus 5.
            FillBand(dc, 1, 2, GetPopupIconWidth() + 5, client.bottom - 4, FALSE);
        } else {
            FillFramed(dc, client, GetColor(51), GetColor(43));
        }
        DrawPopupConnector(dc, bar);
        return;
    }
    // Every other position gets a framed plain fill.
    FillFramed(dc, client, GetColor(51), GetColor(43));
}

void CCommandBarTheme::DrawControlState(CDC* dc, const CRect& rect, const XTPControlState& s)
{
    COLORREF fill, frame;
    // Checked in order: popped up; disabled, where only selected == 2 draws anything; checked and
    // not pressed; fully pressed; hot; otherwise nothing, leaving the bar's background.
    if (s.poppedUp) {
        fill = kAccent;
        frame = GetColor(43);
    } else if (!s.enabled) {
        if (s.selected != 2)
            return;
        fill = kHot;
        frame = GetColor(32);
    } else if (s.checked && !s.pressed) {
        fill = s.selected ? kHot : kAccent;
        frame = GetColor(50);
    } else if (s.pressed == 2 || (s.selected && s.pressed)) {
        fill = kAccent;
        frame = GetColor(50);
    } else if (s.selected || s.pressed) {
        fill = kHot;
        frame = GetColor(32);
    } else {
        return;
    }
    FillFramed(dc, rect, fill, frame);
    // Outside menu bars, the four corner pixels are repainted with the bar colour, which rounds
    // the box.
    if (s.barType != xtpBarTypeMenuBar) {
        COLORREF corner = GetColor(58);
        dc->SetPixel(rect.left, rect.top, corner);
        dc->SetPixel(rect.right - 1, rect.top, corner);
        dc->SetPixel(rect.left, rect.bottom - 1, corner);
        dc->SetPixel(rect.right - 1, rect.bottom - 1, corner);
    }
}

CSize CCommandBarTheme::DrawGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw)
{
    CRect client;
    bar->GetClientRect(&client);
    switch (bar->GetPosition()) {
    case xtpBarTop:
    case xtpBarBottom:
        // When measuring it reserves 6 px. When drawing it places 2×2 dots every 4 px from 5 and
        // stops 8 short of the end. Example: height 25 gives dots at 5, 9 and 13.
        if (!draw)
            return CSize(6, 0);
        for (int y = 5; y < client.Height() - 8; y += 4)
            dc->FillSolidRect(5, y, 2, 2, GetColor(38));
        return CSize(0, 0);
    case xtpBarLeft:
    case xtpBarRight:
        if (!draw)
            return CSize(0, 9);
        for (int x = 5; x < client.Width() - 8; x += 4)
            dc->FillSolidRect(x, 6, 2, 2, GetColor(38));
        return CSize(0, 0);
    case xtpBarFloating: {
        CFontSelection font(dc, HFONT(GetCaptionFont()->GetSafeHandle()));
        // The caption is 18 px high for short fonts, otherwise the space height plus 3. Example: a
        // space 16 px high gives a bottom of 19. The returned size is the same in both modes.
        int space = dc->GetTextExtent(" ", 1).cy;
        CRect caption(3, 3, client.Width() - 3, space < 15 ? 18 : space + 3);
        if (draw) {
            dc->FillSolidRect(&caption, GetColor(65));
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(RGB(224, 224, 224));
            // The text stops two caption-heights short of the right edge.
            CRect text(5, caption.top, caption.right - 2 * caption.Height(), caption.bottom);
            dc->DrawText(bar->GetTitle(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        return caption.Size();
    }
    default:
        return CSize(0, 0);
    }
}

CSize CCommandBarTheme::DrawSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control, BOOL draw)
{
    // Measuring is left to the base class.
    if (!draw)
        return CCommandBarPaintManager::DrawSeparator(dc, bar, control, draw);
    XTPBarPosition position = bar->GetPosition();
    // Applies only to popup bars whose position comes after xtpBarRight. A dark line and a
    // status-colour line lie just above the control. They start past the icon column, or past both
    // columns when the control has the second-column flag.
    if (bar->GetType() == xtpBarTypePopup && position > xtpBarRight) {
        CRect client;
        bar->GetClientRect(&client);
        int c = GetPopupIconWidth();
        int x = (control->GetFlags() & kControlFlagSecondIconColumn) ? 2 * c + 18 : c + 14;
        int top = control->GetRect().top;
        dc->FillSolidRect(x, top - 2, client.right - 1 - x, 1, GetColor(39));
        dc->FillSolidRect(x, top - 1, client.right - 1 - x, 1, kStatusLine);
    }
    return CSize(0, 0);
}

void CCommandBarTheme::DrawFramedText(CDC* dc, const CRect& rect, UINT flags, LPCSTR text)
{
    // The frame is drawn only when rect starts more than 10 px in, shifted up one pixel. With
    // kFramedTextHidden only that frame is drawn.
    if (rect.left > 10) {
        CRect frame = rect;
        frame.OffsetRect(0, -1);
        DrawFrame(dc, frame, GetColor(43));
    }
    if (flags & kFramedTextHidden)
        return;
    CRect inner = rect;
    inner.DeflateRect(2, 1);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText(text, -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CCommandBarTheme::DrawStatusBarGripper(CDC* dc, int left, int top, int right, int bottom)
{
    // The theme is used only when it was opened and the application is themed. The part is the
    // right-most 18 px.
    if (m_statusTheme && g_api->isAppThemed()) {
        CRect part(right - 18, top, right, bottom);
        g_api->drawBackground(m_statusTheme, dc->GetSafeHdc(), kGripperPart, 0, &part, nullptr);
        return;
    }
    // The fallback is diagonals from (w−n, h−1) to (w, h−1−n). Skipping 4 and 9 leaves three
    // groups of four lines. They are placed by w and h alone.
    const int w = right - left, h = bottom - top;
    CPenSelection pen(dc, GetColor(43));
    for (int n : {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13}) {
        dc->MoveTo(w - n, h - 1);
        dc->LineTo(w, h - 1 - n);
    }
}

void CCommandBarTheme::FillDockBar(CDC* dc, CWnd* dockBar)
{
    CRect client;
    dockBar->GetClientRect(&client);
    // The fill extends 100 px above the client rectangle.
    client.top -= 100;
    dc->FillSolidRect(&client, GetColor(59));
}

void CCommandBarTheme::FillPlain(CDC* dc, CWnd* wnd)
{
    CRect client;
    wnd->GetClientRect(&client);
    dc->FillSolidRect(&client, GetColor(72));
}

CSize CCommandBarTheme::DrawExpandButton(CDC* dc, int kind, CXTPControl* control, CXTPCommandBar* bar,
                                         BOOL draw, BOOL hidden)
{
    if (kind == xtpExpandCustomize) {
        // Draws the state background, then the glyph centred (16 px wide, hence cx − 8), then two
        // chevrons, each two pixels thick and 4 px apart. The size is 18 in both modes.
        if (draw) {
            const CRect& r = control->GetRect();
            DrawControlState(dc, r, bar->GetControlState(control));
            int cx = (r.left + r.right) / 2;
            m_expandGlyph.Draw(dc, 0, CPoint(cx - 8, r.top + 1), ILD_TRANSPARENT);
            CPenSelection pen(dc, GetColor(46));
            for (int chevron = 0; chevron < 2; ++chevron)
                for (int thick = 0; thick < 2; ++thick) {
                    int y = r.top + 5 + 4 * chevron + thick;
                    dc->MoveTo(cx - 2, y);
                    dc->LineTo(cx, y + 2);
                    dc->LineTo(cx + 3, y - 1);
                }
        }
        return CSize(0, 18);
    }
    if (kind != xtpExpandToolbar)
        return CCommandBarPaintManager::DrawExpandButton(dc, kind, control, bar, draw, hidden);
    const bool vertical = IsVerticalPosition(bar->GetPosition());
    // When measuring it reserves 12 px along the bar.
    if (!draw)
        return vertical ? CSize(0, 12) : CSize(12, 0);
    CRect r = bar->GetExpandRect();
    // SaveDC lets RestoreDC undo the clip exclusions below.
    int saved = dc->SaveDC();
    // The outer corners and the edge facing the controls stay the bar's.
    if (vertical) {
        dc->ExcludeClipRect(r.left, r.top, r.right, r.top + 1);
        dc->ExcludeClipRect(r.left, r.bottom - 1, r.left + 1, r.bottom);
        dc->ExcludeClipRect(r.right - 1, r.bottom - 1, r.right, r.bottom);
    } else {
        dc->ExcludeClipRect(r.left, r.top, r.left + 1, r.bottom);
        dc->ExcludeClipRect(r.right - 1, r.top, r.right, r.top + 1);
        dc->ExcludeClipRect(r.right - 1, r.bottom - 1, r.right, r.bottom);
    }
    bool open = bar->IsExpandOpen(), selected = bar->IsExpandSelected();
    // An open button comes before a selected one, and an idle one gets a gradient.
    if (open)
        dc->FillSolidRect(&r, GetColor(36));
    else if (selected)
        dc->FillSolidRect(&r, GetColor(31));
    else
        FillRectGradient(dc, &r, GetColor(67), GetColor(66), vertical);
    COLORREF glyph = open || !selected ? GetColor(46) : GetColor(45);
    // The first pass draws the glyph in colour 20, one pixel down and right, as a shadow. The
    // second draws the real glyph over it.
    for (int pass = 0; pass < 2; ++pass) {
        COLORREF colour = pass == 0 ? GetColor(20) : glyph;
        int d = pass == 0 ? 1 : 0;
        CPenSelection pen(dc, colour);
        if (vertical) {
            int cy = (r.top + r.bottom) / 2 + d, x = r.right - 10 + d;
            dc->MoveTo(x, cy - 2);
            dc->LineTo(x, cy + 3);
            Triangle(dc, {r.right - 5 + d, cy}, {r.right - 7 + d, cy - 2}, {r.right - 7 + d, cy + 2}, colour);
            // Two small extra arrows appear when hidden is set.
            if (hidden)
                for (int y : {r.top + 3 + d, r.top + 7 + d})
                    Triangle(dc, {r.left + 5 + d, y}, {r.left + 6 + d, y + 1}, {r.left + 7 + d, y}, colour);
        } else {
            int cx = (r.left + r.right) / 2 + d, y = r.bottom - 10 + d;
            dc->MoveTo(cx - 2, y);
            dc->LineTo(cx + 3, y);
            Triangle(dc, {cx - 2, r.bottom - 7 + d}, {cx + 2, r.bottom - 7 + d}, {cx, r.bottom - 5 + d}, colour);
            if (hidden)
                for (int x : {r.left + 3 + d, r.left + 7 + d})
                    Triangle(dc, {x, r.top + 5 + d}, {x + 1, r.top + 6 + d}, {x, r.top + 7 + d}, colour);
        }
    }
    dc->RestoreDC(saved);
    return CSize(0, 0);
}

CRect CCommandBarTheme::GetBarMargins(CXTPCommandBar* bar)
{
    if (bar->GetPosition() == xtpBarTop || bar->GetPosition() == xtpBarBottom)
        return CRect(4, 2, 2, 2);
    return CCommandBarPaintManager::GetBarMargins(bar);
}

CSize CCommandBarTheme::DrawPopupExpandStrip(CDC* dc, int left, int top, int right, int bottom,
                                             BOOL highlighted, BOOL draw)
{
    if (draw) {
        // The strip is placed at (1, 1) with height bottom − top, whatever left and top are. The
        // size is 9 in both modes.
        CRect outer(1, 1, right + 1, bottom - top + 1);
        dc->FillSolidRect(&outer, GetColor(41));
        CRect inner = outer;
        inner.DeflateRect(1, 1);
        if (highlighted)
            FillFramed(dc, inner, GetColor(31), GetColor(32));
        else
            dc->FillSolidRect(&inner, GetColor(30));
    }
    return CSize(0, 9);
}

void CCommandBarTheme::FillBand(CDC* dc, int x, int y, int width, int height, BOOL alternate)
{
    CRect band(x, y, x + width, y + height);
    // alternate uses a gradient between colours 69 and 68; otherwise the band is solid colour 59.
    if (alternate)
        FillRectGradient(dc, &band, GetColor(69), GetColor(68), TRUE);
    else
        dc->FillSolidRect(&band, GetColor(59));
}

void CCommandBarTheme::DrawOutline(CDC* dc, int left, int top, int right, int bottom)
{
    // The outline uses the same colour 43 as the bar and popup frames.
    DrawFrame(dc, CRect(left, top, right, bottom), GetColor(43));
}
