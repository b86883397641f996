/*
 * Draws docked caption bands, floating-window frames, caption buttons, their glyphs and splitters,
 * and gathers the colours, caption font and caption height they use. RefreshMetrics fills those in
 * and must run before drawing, which the constructor ensures. DrawPaneCaption and
 * DrawFloatingFrame each place and draw their button row through DrawCaptionButtons, which stores
 * each button's rectangle, and then fit the title into the room left of the row.
 */
#include "platform/toolkit/docking_paint_manager.h"

#include <algorithm>

#include "platform/toolkit/docking_floating_frame.h"
#include "platform/toolkit/docking_pane.h"
#include "platform/toolkit/draw_guards.h"
#include "platform/toolkit/gradient.h"

namespace {

const UINT kTitleFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

CDockingPanePaintManager::CDockingPanePaintManager()
{
    // The flag is set before RefreshMetrics so that the floating tab manager's metrics are
    // computed with it.
    m_floatingTabPaintManager.SetFlag(CDockingTabPaintManager::FlagEvenWidths, 1);
    RefreshMetrics();
}

CDockingPanePaintManager::~CDockingPanePaintManager() = default;

void CDockingPanePaintManager::RefreshMetrics()
{
    m_colors.LoadDefaults();
    m_clrCaptionLight = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    m_clrCaptionDark = GetSysColor(COLOR_ACTIVECAPTION);
    m_clrSplitter = m_colors.Get(COLOR_BTNFACE);

    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The old font is deleted first, so repeated refreshes replace it instead of creating a second
    // one.
    m_fntCaption.DeleteObject();
    m_fntCaption.CreateFontIndirect(&metrics.lfSmCaptionFont);

    HDC screen = ::GetDC(nullptr);
    // The caption font is measured on the screen DC, and the previous object is selected back
    // before the DC is released.
    HGDIOBJ old = SelectObject(screen, m_fntCaption.GetSafeHandle());
    TEXTMETRICA text = {};
    GetTextMetricsA(screen, &text);
    SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    // The height is at least one button high; for example, tmHeight 13 gives 17, and tmHeight 10
    // gives 16.
    m_nCaptionHeight = std::max(int(text.tmHeight) + 4, CaptionButtonSize);

    m_tabPaintManager.RefreshMetrics();
    m_floatingTabPaintManager.RefreshMetrics();
}

int CDockingPanePaintManager::DrawCaptionButtons(CDC* dc, CDockingCaptionButtons& buttons,
                                                 const CRect& band, int rightInset)
{
    int right = band.right - rightInset;
    // The row is walked from the back, so the last button sits rightmost. Example: band.right 200,
    // inset 2 and two buttons give 182..198 and 166..182, and the result is 166.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        it->m_rect = CRect(right - CaptionButtonSize, band.top, right, band.bottom);
        right -= CaptionButtonSize;
        DrawCaptionButton(dc, &*it);
    }
    return right;
}

void CDockingPanePaintManager::DrawPaneCaption(CDC* dc, CDockingPane* pane, CRect rect)
{
    CRect band(rect.left, rect.top, rect.right, rect.top + GetCaptionBandHeight());
    FillGradient(dc, band, m_clrCaptionLight, m_clrCaptionDark, TRUE);
    int row = DrawCaptionButtons(dc, pane->GetCaptionButtons(), band, 2);
    // The title stops 2 pixels left of the button row; with the example row edge at 166, the
    // title's right edge is min(196, 164) = 164.
    CRect title(band.left + 4, band.top, std::min(band.right - 4, row - 2), band.bottom);
    CFontSelection font(dc, HFONT(m_fntCaption.GetSafeHandle()));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_colors.Get(49));
    dc->DrawText(pane->GetTitle(), &title, kTitleFormat);
}

void CDockingPanePaintManager::DrawFloatingFrame(CDC* dc, CDockingFloatingFrame* frame, CRect rect)
{
    // A raised frame in the face colour around a gradient caption.
    dc->Draw3dRect(&rect, m_colors.Get(COLOR_BTNFACE), m_colors.Get(53));
    CRect ring = rect;
    ring.DeflateRect(1, 1);
    dc->Draw3dRect(&ring, m_colors.Get(COLOR_BTNHIGHLIGHT), m_colors.Get(52));
    for (int i = 2; i < FloatingBorder; ++i) {
        ring.DeflateRect(1, 1);
        dc->Draw3dRect(&ring, m_colors.Get(COLOR_BTNFACE), m_colors.Get(COLOR_BTNFACE));
    }
    CRect band(rect.left + FloatingBorder, rect.top + FloatingBorder, rect.right - FloatingBorder,
               rect.top + FloatingBorder + GetFloatingCaptionHeight());
    // The floating caption runs from the dark end to the light end, the reverse of the docked
    // caption's gradient.
    FillGradient(dc, band, m_clrCaptionDark, m_clrCaptionLight, TRUE);
    int row = DrawCaptionButtons(dc, frame->GetCaptionButtons(), band, 2);
    CString title;
    frame->GetWindowText(title);
    CRect text(band.left + 4, band.top, std::min(band.right - 4, row - 2), band.bottom);
    CFontSelection font(dc, HFONT(m_fntCaption.GetSafeHandle()));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_colors.Get(49));
    dc->DrawText(title, &text, kTitleFormat);
}

void CDockingPanePaintManager::DrawCaptionButton(CDC* dc, CDockingCaptionButton* button)
{
    CRect r = button->m_rect;
    COLORREF glyph = m_colors.Get(button->IsEnabled() ? 49 : 40);
    // A face is drawn only for an enabled button that is hot or pressed; it is 14 pixels high
    // around the centre, and the glyph colour then changes as well.
    if (button->IsEnabled() && (button->IsHot() || button->IsPressed())) {
        CRect face(r.left + 1, r.CenterPoint().y - 7, r.right - 1, r.CenterPoint().y + 7);
        dc->FillSolidRect(&face, m_colors.Get(button->IsPressed() ? 36 : 33));
        dc->Draw3dRect(&face, m_colors.Get(43), m_colors.Get(43));
        glyph = m_colors.Get(34);
    }
    CPenSelection pen(dc, glyph);
    // A button with any other id gets only its face and no glyph.
    if (button->GetID() == ID_DOCKINGPANE_CLOSE)
        DrawCloseGlyph(dc, r.CenterPoint());
    else if (button->GetID() == ID_DOCKINGPANE_AUTOHIDE)
        DrawPinGlyph(dc, r.CenterPoint(), button->IsPinned());
}

void CDockingPanePaintManager::DrawCloseGlyph(CDC* dc, CPoint c)
{
    // Each diagonal is drawn as two lines one pixel apart, which makes the X two pixels thick.
    dc->MoveTo(c.x - 4, c.y - 3);
    dc->LineTo(c.x + 3, c.y + 4);
    dc->MoveTo(c.x - 3, c.y - 3);
    dc->LineTo(c.x + 4, c.y + 4);
    dc->MoveTo(c.x - 4, c.y + 3);
    dc->LineTo(c.x + 3, c.y - 4);
    dc->MoveTo(c.x - 3, c.y + 3);
    dc->LineTo(c.x + 4, c.y - 4);
}

void CDockingPanePaintManager::DrawPinGlyph(CDC* dc, CPoint c, BOOL pinned)
{
    if (pinned) {
        // Upright: the head (a box with a thick right side), the plate
        // under it and the needle.
        dc->MoveTo(c.x - 2, c.y - 4);
        dc->LineTo(c.x - 2, c.y + 1);
        dc->LineTo(c.x + 2, c.y + 1);
        dc->LineTo(c.x + 2, c.y - 4);
        dc->LineTo(c.x - 2, c.y - 4);
        dc->MoveTo(c.x + 1, c.y - 4);
        dc->LineTo(c.x + 1, c.y + 1);
        dc->MoveTo(c.x - 4, c.y + 1);
        dc->LineTo(c.x + 5, c.y + 1);
        dc->MoveTo(c.x, c.y + 2);
        dc->LineTo(c.x, c.y + 5);
    } else {
        // Lying on its side, needle to the left.
        dc->MoveTo(c.x - 1, c.y - 2);
        dc->LineTo(c.x + 4, c.y - 2);
        dc->LineTo(c.x + 4, c.y + 2);
        dc->LineTo(c.x - 1, c.y + 2);
        dc->LineTo(c.x - 1, c.y - 2);
        dc->MoveTo(c.x - 1, c.y + 1);
        dc->LineTo(c.x + 4, c.y + 1);
        dc->MoveTo(c.x - 1, c.y - 4);
        dc->LineTo(c.x - 1, c.y + 5);
        dc->MoveTo(c.x - 5, c.y);
        dc->LineTo(c.x - 1, c.y);
    }
}

void CDockingPanePaintManager::DrawSplitter(CDC* dc, const CRect& rect)
{
    // The splitter is a flat fill in the colour RefreshMetrics took from COLOR_BTNFACE.
    dc->FillSolidRect(&rect, m_clrSplitter);
}
