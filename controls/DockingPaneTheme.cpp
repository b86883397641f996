/*
 * Paints docking-pane captions, floating pane frames and caption-button glyphs in fixed colours,
 * and gives both tab paint managers one look. RefreshMetrics derives the caption height from the
 * caption font and fills the colour table. The paint methods then read m_nCaptionHeight, that
 * table and the two caption colours, so they rely on the refresh the constructor runs. Titles are
 * clipped on the right against the value DrawCaptionButtons returns.
 */
#include "controls/DockingPaneTheme.h"

#include <algorithm>

#include "controls/ColourScheme.h"
#include "controls/Drawing.h"
#include "platform/toolkit/docking_floating_frame.h"
#include "platform/toolkit/docking_pane.h"
#include "platform/toolkit/draw_guards.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kNearBlack = RGB(19, 20, 23);
const COLORREF kTabGrey = RGB(97, 104, 121);
const UINT kTitleFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// An empty title draws nothing; otherwise the font is selected only for this call, and a long
// title ends in an ellipsis.
void DrawTitle(CDC* dc, CFont* font, const CString& title, CRect rect)
{
    if (title.IsEmpty())
        return;
    CFontSelection selection(dc, HFONT(font->GetSafeHandle()));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kWhite);
    dc->DrawText(title, &rect, kTitleFormat);
}

}  // namespace

CDockingPaneTheme::CDockingPaneTheme()
{
    // The base's constructor ran the base's refresh; this one sets the
    // theme's metric and colours.
    RefreshMetrics();
    for (CDockingTabPaintManager* tabs : {&m_tabPaintManager, &m_floatingTabPaintManager}) {
        tabs->SetColorSet(2);
        tabs->SetAppearance(4);
        for (int word = 2; word <= 5; ++word)
            tabs->SetColor(word, kTabGrey);
        tabs->SetColor(6, kNearBlack);
        tabs->SetColor(9, ColourThemeHot);
        tabs->SetColor(20, ColourThemeHot);
        tabs->SetColor(10, ColourPanel);
        tabs->SetFlag(7, 1);
    }
}

CDockingPaneTheme::~CDockingPaneTheme() = default;

void CDockingPaneTheme::RefreshMetrics()
{
    CDockingPanePaintManager::RefreshMetrics();

    // The caption height is the height of a space in the caption font on a screen DC, plus two,
    // but never under 20: 16 gives 20, 22 gives 24.
    HWND desktop = GetDesktopWindow();
    HDC screen = ::GetDC(desktop);
    HGDIOBJ old = SelectObject(screen, m_fntCaption.GetSafeHandle());
    SIZE space = {};
    GetTextExtentPoint32A(screen, " ", 1, &space);
    SelectObject(screen, old);
    ::ReleaseDC(desktop, screen);
    m_nCaptionHeight = std::max(int(space.cy) + 2, 20);

    m_colors.Set(30, RGB(158, 190, 245));
    m_colors.Set(31, ColourThemeAccent);
    for (int entry : {32, 37, 50})
        m_colors.Set(entry, RGB(0, 0, 128));
    for (int entry : {33, 36})
        m_colors.Set(entry, ColourThemeHot);
    m_colors.Set(38, RGB(39, 65, 118));
    for (int entry : {39, 43})
        m_colors.Set(entry, kNearBlack);
    m_colors.Set(40, RGB(204, 206, 210));
    m_colors.Set(41, ColourSurround);
    m_colors.Set(44, kWhite);
    m_colors.Set(47, RGB(0, 0, 0));
    m_colors.Set(51, RGB(74, 78, 91));
    m_colors.Set(55, RGB(0, 53, 145));
    m_clrCaptionLight = ColourPanel;
    m_clrCaptionDark = ColourSurround;
}

void CDockingPaneTheme::DrawPaneCaption(CDC* dc, CDockingPane* pane, CRect rect)
{
    // The band is three pixels taller than the caption height; its top row keeps the flat grey as
    // a line, and the gradient below loses its corner pixels.
    CRect band(rect.left, rect.top, rect.right, rect.top + m_nCaptionHeight + 3);
    dc->FillSolidRect(&band, RGB(126, 135, 147));
    CRect inner(band.left, band.top + 1, band.right, band.bottom);
    ExcludeCorners(dc, inner.left, inner.top, inner.right, inner.bottom);
    FillRectGradient(dc, &inner, RGB(122, 127, 138), RGB(74, 84, 98), FALSE);
    // The title spans from 14 pixels in to the lesser of 6 short of the right edge and 2 left of
    // the returned value.
    int row = DrawCaptionButtons(dc, pane->GetCaptionButtons(), band, 4);
    DrawTitle(dc, &m_fntCaption, pane->GetTitle(),
              CRect(band.left + 14, band.top + 1, std::min(band.right - 6, row - 2), band.bottom));
}

void CDockingPaneTheme::DrawFloatingFrame(CDC* dc, CDockingFloatingFrame* frame, CRect rect)
{
    // One colour per ring from the outside in, each ring one pixel further in, so the caption band
    // starts FloatingBorder pixels inside rect.
    const COLORREF rings[FloatingBorder] = {
        m_colors.Get(43),  m_clrCaptionDark,  m_clrCaptionDark,  m_clrCaptionDark,
        m_colors.Get(43),  m_clrCaptionDark,  m_clrCaptionLight, m_clrCaptionLight,
    };
    CRect ring = rect;
    for (COLORREF colour : rings) {
        dc->Draw3dRect(&ring, colour, colour);
        ring.DeflateRect(1, 1);
    }
    CRect band(ring.left, ring.top, ring.right, ring.top + m_nCaptionHeight + 2);
    // A frame too small for a caption skips the gradient, but buttons and title are still drawn.
    if (band.Width() > 0 && band.Height() > 0) {
        // The gradient goes through a bitmap of the band's size.
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap bitmap;
        bitmap.Attach(CreateCompatibleBitmap(dc->GetSafeHdc(), band.Width(), band.Height()));
        CGdiObject* old = memory.SelectObject(&bitmap);
        CRect local(0, 0, band.Width(), band.Height());
        FillRectGradient(&memory, &local, m_clrCaptionLight, m_clrCaptionDark, FALSE);
        dc->BitBlt(band.left, band.top, band.Width(), band.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
    }
    CRect buttons(band.left + 1, band.top, band.right, band.bottom);
    int row = DrawCaptionButtons(dc, frame->GetCaptionButtons(), buttons, 5);
    CString title;
    frame->GetWindowText(title);
    // Here the title starts 15 in and one pixel above the band, ending at the lesser of 7 short of
    // the edge and 2 left of the returned value.
    DrawTitle(dc, &m_fntCaption, title,
              CRect(band.left + 15, band.top - 1, std::min(band.right - 7, row - 2), band.bottom));
}

void CDockingPaneTheme::DrawCaptionButton(CDC* dc, CDockingCaptionButton* button)
{
    // The pen stays selected while the glyph is drawn; any other button ID draws nothing here.
    CPenSelection pen(dc, GetButtonGlyphColor(dc, button));
    CPoint c = button->m_rect.CenterPoint();
    if (button->GetID() == ID_DOCKINGPANE_CLOSE)
        DrawCloseGlyph(dc, c);
    else if (button->GetID() == ID_DOCKINGPANE_AUTOHIDE)
        DrawPinGlyph(dc, c, button->IsPinned());
}

COLORREF CDockingPaneTheme::GetButtonGlyphColor(CDC*, CDockingCaptionButton* button)
{
    // RefreshMetrics sets entry 44 to white and entry 40 to light grey.
    return m_colors.Get(button->IsPressed() || button->IsHot() ? 44 : 40);
}
