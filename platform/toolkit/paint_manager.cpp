/*
 * Keeps one process-wide paint manager and implements the default system-look drawing of command
 * bars, their controls, grippers, separators, expand buttons and status-bar parts. Current
 * installs theme 0 on first use; SetTheme and SetCustomTheme replace the held object and call
 * RefreshMetrics on the new one, so colours, fonts and heights are ready before anything is drawn.
 * GetColor and SetColor send indices kToolkitColorCount to xtpColorLast to m_further and all
 * others to the colour table. Several Draw functions take a draw flag: with it FALSE they only
 * return the room the part needs, which layout code asks for before painting with TRUE.
 */
#include "platform/toolkit/paint_manager.h"

#include <algorithm>
#include <memory>

#include "platform/framework/wnd.h"
#include "platform/toolkit/command_bar.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/draw_guards.h"
#include "platform/toolkit/flat_paint_manager.h"
#include "platform/toolkit/gradient.h"
#include "platform/toolkit/image_manager.h"

namespace {

// A function-local static, so the owning pointer is built on first call and any theme still held
// is deleted at static destruction if Release was not called first.
std::unique_ptr<CCommandBarPaintManager>& Global()
{
    static std::unique_ptr<CCommandBarPaintManager> manager;
    return manager;
}

}  // namespace

CCommandBarPaintManager* CCommandBarPaintManager::Current()
{
    // Installs theme 0 lazily, so Current does not return null after this point.
    if (!Global())
        SetTheme(0);
    return Global().get();
}

bool CCommandBarPaintManager::IsSet()
{
    // Unlike Current, this never creates a theme, so it only tests whether one is installed.
    return Global() != nullptr;
}

void CCommandBarPaintManager::SetTheme(int number)
{
    // Only 1 selects the flat theme; 0 and every other number give the base system look.
    CCommandBarPaintManager* theme =
        number == 1 ? new CFlatPaintManager : new CCommandBarPaintManager;
    SetCustomTheme(theme);
}

void CCommandBarPaintManager::SetCustomTheme(CCommandBarPaintManager* theme)
{
    // Null is ignored, and passing the object already held returns early, because reset with the
    // held pointer would delete the object while keeping it installed.
    if (!theme || theme == Global().get())
        return;
    // reset deletes the previous theme; RefreshMetrics then fills the new one's colours, fonts and
    // heights, which a freshly constructed manager does not yet have.
    Global().reset(theme);
    theme->RefreshMetrics();
}

void CCommandBarPaintManager::Release()
{
    Global().reset();
}

CCommandBarPaintManager::CCommandBarPaintManager()
{
    // Further colours start black until RefreshMetrics assigns them.
    std::fill(std::begin(m_further), std::end(m_further), RGB(0, 0, 0));
}

CCommandBarPaintManager::~CCommandBarPaintManager() = default;

COLORREF CCommandBarPaintManager::GetColor(int index) const
{
    // With the table's 57 entries, index 60 (xtpColorBandEnd) reads m_further[3]; indices outside
    // kToolkitColorCount..xtpColorLast, including ones above 72, go to the colour table.
    if (index >= kToolkitColorCount && index <= xtpColorLast)
        return m_further[index - kToolkitColorCount];
    return m_colors.Get(index);
}

void CCommandBarPaintManager::SetColor(int index, COLORREF colour)
{
    // Same split as GetColor, so a colour is read back from the store it was written to.
    if (index >= kToolkitColorCount && index <= xtpColorLast)
        m_further[index - kToolkitColorCount] = colour;
    else
        m_colors.Set(index, colour);
}

void CCommandBarPaintManager::RefreshMetrics()
{
    // The table defaults are loaded first; the further colours are then derived from the current
    // system button face, shadow, highlight and active caption colours.
    m_colors.LoadDefaults();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    SetColor(xtpColorDockRowLine, shadow);
    SetColor(xtpColorBarLight, face);
    SetColor(xtpColorBarDark, face);
    SetColor(xtpColorBandEnd, face);
    SetColor(xtpColorBandStart, face);
    SetColor(xtpColorFloatingBorder, shadow);
    SetColor(xtpColorExpandPopup, face);
    SetColor(xtpColorBarLine, shadow);
    SetColor(xtpColorFloatingCaption, GetSysColor(COLOR_ACTIVECAPTION));
    SetColor(xtpColorExpandDark, shadow);
    SetColor(xtpColorExpandLight, face);
    SetColor(xtpColorBandAltEnd, face);
    SetColor(xtpColorBandAltStart, face);
    SetColor(xtpColorGlyphDark, shadow);
    SetColor(xtpColorGlyphLight, GetSysColor(COLOR_BTNHIGHLIGHT));
    SetColor(xtpColorPlain, face);

    // cbSize must hold the structure size before SPI_GETNONCLIENTMETRICS fills it.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The menu font is the base: the regular font as is, the bold one with FW_BOLD.
    LOGFONTA font = metrics.lfMenuFont;
    m_fontRegular.DeleteObject();
    m_fontRegular.CreateFontIndirect(&font);
    font.lfWeight = FW_BOLD;
    m_fontBold.DeleteObject();
    m_fontBold.CreateFontIndirect(&font);
    // font is reset from the menu font so the vertical font does not inherit the bold weight; 2700
    // tenths of a degree make text run downward for bars docked left or right.
    font = metrics.lfMenuFont;
    font.lfEscapement = font.lfOrientation = 2700;
    m_fontVertical.DeleteObject();
    m_fontVertical.CreateFontIndirect(&font);
    font = metrics.lfSmCaptionFont;
    m_fontCaption.DeleteObject();
    m_fontCaption.CreateFontIndirect(&font);

    // Items are as high as the taller of an icon and a line of text.
    HDC screen = GetDC(nullptr);
    // The regular font is selected into the screen DC only to read its text height; the old object
    // is restored before the DC is released.
    HGDIOBJ old = SelectObject(screen, m_fontRegular.GetSafeHandle());
    TEXTMETRICA tm = {};
    GetTextMetricsA(screen, &tm);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // Example: the 16x15 icon gives 15 + 7 = 22 and a 13-pixel text height gives 19, so items are
    // 22 high; a 20-pixel font would give 26.
    m_popupItemHeight = std::max<int>(m_iconSize.cy + 7, tm.tmHeight + 6);
    m_buttonHeight = std::max<int>(m_iconSize.cy + 7, tm.tmHeight + 6);
}

void CCommandBarPaintManager::FillFramed(CDC* dc, const CRect& rect, COLORREF fill, COLORREF frame)
{
    // Fills the whole rect with the frame colour, then the rect inset by one pixel per side with
    // the fill, leaving a one-pixel border.
    dc->FillSolidRect(&rect, frame);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    dc->FillSolidRect(&inner, fill);
}

void CCommandBarPaintManager::FillCommandBar(CDC* dc, CXTPCommandBar* bar)
{
    CRect client;
    bar->GetClientRect(&client);
    XTPBarPosition position = bar->GetPosition();
    // A real popup menu is filled with colour 41 and gets the icon band; other bar types shown in
    // popup position use xtpColorExpandPopup. Both are framed in colour 43.
    if (position == xtpBarPopup) {
        FillFramed(dc, client, GetColor(bar->GetType() == xtpBarTypePopup ? 41 : xtpColorExpandPopup),
                   GetColor(43));
        // The band runs from y 2 to two pixels above the bottom and is the icon column width plus
        // 5 wide, e.g. 20 + 5 = 25.
        if (bar->GetType() == xtpBarTypePopup)
            FillBand(dc, 1, 2, GetPopupIconWidth() + 5, client.bottom - 4, FALSE);
        // Drawn after the fill so the connector overwrites the frame line where the popup meets
        // its parent control.
        DrawPopupConnector(dc, bar);
    } else if (position == xtpBarFloating) {
        // Floating bars get a frame in xtpColorFloatingBorder; docked bars a plain fill of colour
        // 15.
        FillFramed(dc, client, GetColor(15), GetColor(xtpColorFloatingBorder));
    } else {
        dc->FillSolidRect(&client, GetColor(15));
    }
}

void CCommandBarPaintManager::DrawPopupConnector(CDC* dc, CXTPCommandBar* popup)
{
    // The edge that touches the control which opened the popup takes the
    // popup's body colour, so the two look joined.
    CRect join = popup->GetConnectorRect();
    // An empty rect means no parent control or edges that do not meet, and nothing is drawn;
    // colour 41 is the same index as the popup fill in FillCommandBar.
    if (!join.IsRectEmpty())
        dc->FillSolidRect(&join, GetColor(41));
}

void CCommandBarPaintManager::DrawControlState(CDC* dc, const CRect& rect, const XTPControlState& s)
{
    COLORREF fill, frame;
    // The first matching state wins: popped up, disabled, checked, pressed == 2, selected and
    // pressed, then either of them; an enabled control in none of these draws nothing, leaving the
    // bar background.
    if (s.poppedUp) {
        fill = GetColor(36);
        frame = GetColor(43);
    } else if (!s.enabled) {
        // A disabled control is highlighted only when selected equals 2; other selected values
        // leave it undrawn.
        if (s.selected != 2)
            return;
        fill = GetColor(33);
        frame = GetColor(32);
    } else if (s.checked) {
        // Checked controls keep one frame colour; only the fill depends on selection.
        fill = s.selected ? GetColor(33) : GetColor(35);
        frame = GetColor(37);
    } else if (s.pressed == 2) {
        fill = GetColor(34);
        frame = GetColor(50);
    } else if (s.selected && s.pressed) {
        fill = GetColor(31);
        frame = GetColor(50);
    } else if (s.selected || s.pressed) {
        fill = GetColor(33);
        frame = GetColor(32);
    } else {
        return;
    }
    FillFramed(dc, rect, fill, frame);
}

CSize CCommandBarPaintManager::DrawGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw)
{
    CRect client;
    bar->GetClientRect(&client);
    XTPBarPosition position = bar->GetPosition();
    if (position == xtpBarFloating) {
        CFontSelection font(dc, HFONT(m_fontCaption.GetSafeHandle()));
        // Caption height is the caption font's line height plus 4; a 13-pixel line gives a caption
        // from y 2 to 19, and this size is returned whether or not it is drawn.
        int height = dc->GetTextExtent(" ", 1).cy + 4;
        CRect caption(2, 2, client.right - 2, 2 + height);
        if (draw) {
            dc->FillSolidRect(&caption, GetColor(xtpColorFloatingCaption));
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
            // The text stops two caption heights short of the right end; DT_END_ELLIPSIS shortens
            // titles that do not fit.
            CRect text(caption.left + 3, caption.top, caption.right - 2 * caption.Height(), caption.bottom);
            dc->DrawText(bar->GetTitle(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        return caption.Size();
    }
    // Popup positions and any other non-docked position have no gripper.
    if (position != xtpBarTop && position != xtpBarBottom && !IsVerticalPosition(position))
        return CSize(0, 0);
    bool vertical = IsVerticalPosition(position);
    if (draw) {
        COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetColor(38);
        // Bars docked left or right get a two-pixel etched line across the top, horizontal bars
        // one down the left side: highlight first, dark one pixel further in.
        if (vertical) {
            CRect line(3, 3, client.right - 3, 4);
            dc->FillSolidRect(&line, light);
            line.OffsetRect(0, 1);
            dc->FillSolidRect(&line, dark);
        } else {
            CRect line(3, 3, 4, client.bottom - 3);
            dc->FillSolidRect(&line, light);
            line.OffsetRect(1, 0);
            dc->FillSolidRect(&line, dark);
        }
        return CSize(0, 0);
    }
    // When measuring, the gripper takes 6 pixels along the bar's length: height on vertical bars,
    // width on horizontal ones.
    return vertical ? CSize(0, 6) : CSize(6, 0);
}

CSize CCommandBarPaintManager::DrawSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control, BOOL draw)
{
    bool popup = bar->GetPosition() == xtpBarPopup;
    bool vertical = IsVerticalPosition(bar->GetPosition());
    // Popups and vertical bars stack controls downward, so there the separator costs 6 pixels of
    // height.
    if (!draw)
        return popup || vertical ? CSize(0, 6) : CSize(6, 0);
    const CRect& r = control->GetRect();
    CRect client;
    bar->GetClientRect(&client);
    if (popup) {
        // In a popup the two-tone line starts past the icon column (20 + 14 = 34 by default), ends
        // one pixel short of the right edge and lies 4 and 3 pixels above the control that begins
        // the group.
        int x = GetPopupIconWidth() + 14;
        dc->FillSolidRect(x, r.top - 4, client.right - 1 - x, 1, GetColor(39));
        dc->FillSolidRect(x, r.top - 3, client.right - 1 - x, 1, GetColor(44));
    } else if (vertical) {
        // On a vertical bar one line sits 4 pixels above the control, inset 2 at each end; on a
        // horizontal bar it stands 4 pixels left of it.
        dc->FillSolidRect(r.left + 2, r.top - 4, r.Width() - 4, 1, GetColor(39));
    } else {
        dc->FillSolidRect(r.left - 4, r.top + 2, 1, r.Height() - 4, GetColor(39));
    }
    return CSize(0, 0);
}

void CCommandBarPaintManager::DrawFramedText(CDC* dc, const CRect& rect, UINT flags, LPCSTR text)
{
    // The sunken frame is drawn even when kFramedTextHidden suppresses the text.
    dc->Draw3dRect(&rect, GetColor(52), GetSysColor(COLOR_BTNHIGHLIGHT));
    if (flags & kFramedTextHidden)
        return;
    CRect inner = rect;
    // Text is inset 2 pixels horizontally and 1 vertically inside the frame.
    inner.DeflateRect(2, 1);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(text, -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CCommandBarPaintManager::DrawStatusBarGripper(CDC* dc, int left, int top, int right, int bottom)
{
    // Coordinates are relative to the DC origin: left and top only give the size. Example with w =
    // h = 16, n = 4: highlight from (11, 15) to (16, 10), dark from (12, 15) to (16, 11); n = 8
    // and 12 repeat further out.
    int w = right - left, h = bottom - top;
    for (int n = 4; n <= 12; n += 4) {
        CPenSelection light(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->MoveTo(w - n - 1, h - 1);
        dc->LineTo(w, h - 2 - n);
        CPenSelection dark(dc, GetColor(52));
        dc->MoveTo(w - n, h - 1);
        dc->LineTo(w, h - 1 - n);
    }
}

void CCommandBarPaintManager::FillDockBar(CDC* dc, CWnd* dockBar)
{
    CRect client;
    dockBar->GetClientRect(&client);
    // Dock bars get a flat xtpColorBarDark fill.
    dc->FillSolidRect(&client, GetColor(xtpColorBarDark));
}

void CCommandBarPaintManager::FillStatusBar(CDC* dc, CWnd* statusBar)
{
    CRect client;
    statusBar->GetClientRect(&client);
    // Status bar and floating frame share xtpColorPlain.
    dc->FillSolidRect(&client, GetColor(xtpColorPlain));
}

void CCommandBarPaintManager::FillFloatingFrame(CDC* dc, CWnd* bar)
{
    CRect client;
    bar->GetClientRect(&client);
    dc->FillSolidRect(&client, GetColor(xtpColorPlain));
}

CSize CCommandBarPaintManager::DrawExpandButton(CDC* dc, int kind, CXTPControl* control,
                                                CXTPCommandBar* bar, BOOL draw, BOOL hidden)
{
    // The customize button always reports 18 pixels of height, drawn or not; it is highlighted
    // only when the bar has a selection and that selection is this control.
    if (kind == xtpExpandCustomize) {
        if (draw) {
            const CRect& r = control->GetRect();
            XTPControlState state;
            state.selected = bar->GetSelected() >= 0 && bar->GetControl(bar->GetSelected()) == control;
            state.barType = bar->GetType();
            state.barPosition = bar->GetPosition();
            DrawControlState(dc, r, state);
            CPenSelection pen(dc, GetColor(46));
            int cx = (r.left + r.right) / 2;
            for (int chevron = 0; chevron < 2; ++chevron) {
                // Each chevron has rows 5, 3 and 1 pixels wide, starting 5 and 9 pixels below the
                // top, centred on cx.
                int y = r.top + 5 + chevron * 4;
                for (int i = 0; i < 3; ++i) {
                    dc->MoveTo(cx - 2 + i, y + i);
                    dc->LineTo(cx + 3 - i, y + i);
                }
            }
        }
        return CSize(0, 18);
    }
    CRect client;
    bar->GetClientRect(&client);
    bool vertical = IsVerticalPosition(bar->GetPosition());
    // Other kinds are a 12-pixel strip at the bar's far end: the bottom of a vertical bar, the
    // right of a horizontal one.
    CRect r = vertical ? CRect(0, client.bottom - 12, client.right, client.bottom)
                       : CRect(client.right - 12, 1, client.right, client.bottom);
    // The size is returned only when measuring; after drawing the result is (0, 0).
    if (!draw)
        return vertical ? CSize(0, 12) : CSize(12, 0);
    XTPControlState state;
    state.selected = bar->IsExpandSelected() ? 1 : 0;
    state.poppedUp = bar->IsExpandOpen();
    state.barType = bar->GetType();
    state.barPosition = bar->GetPosition();
    DrawControlState(dc, r, state);
    COLORREF glyph = GetColor(46);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // A downward triangle near the bottom; vertical bars get one pointing right, centred
    // vertically near the right edge.
    POINT arrow[3] = {{cx - 2, r.bottom - 7}, {cx + 2, r.bottom - 7}, {cx, r.bottom - 5}};
    if (vertical) {
        arrow[0] = {r.right - 5, cy};
        arrow[1] = {r.right - 7, cy - 2};
        arrow[2] = {r.right - 7, cy + 2};
    }
    {
        CPenSelection pen(dc, glyph);
        // Polygon fills with the selected brush, so a solid brush of the glyph colour is selected
        // for it, then restored and deleted.
        HBRUSH brush = CreateSolidBrush(glyph);
        HGDIOBJ old = SelectObject(dc->GetSafeHdc(), brush);
        dc->Polygon(arrow, 3);
        SelectObject(dc->GetSafeHdc(), old);
        DeleteObject(brush);
    }
    // When controls did not fit, two marks 4 pixels apart are added near the start: 3-pixel
    // vertical ticks on a horizontal bar, 3-pixel horizontal ones on a vertical bar.
    if (hidden) {
        CPenSelection pen(dc, glyph);
        for (int i = 0; i < 2; ++i) {
            int x = r.left + 3 + 4 * i;
            if (vertical) {
                dc->MoveTo(r.left + 3 + 4 * i, r.top + 5);
                dc->LineTo(r.left + 3 + 4 * i + 3, r.top + 5);
            } else {
                dc->MoveTo(x, r.top + 4);
                dc->LineTo(x, r.top + 7);
            }
        }
    }
    return CSize(0, 0);
}

CRect CCommandBarPaintManager::GetBarMargins(CXTPCommandBar* bar)
{
    // Popups and floating bars get 3 pixels of room on every side, docked bars 2.
    switch (bar->GetPosition()) {
    case xtpBarPopup: return CRect(3, 3, 3, 3);
    case xtpBarFloating: return CRect(3, 3, 3, 3);
    default: return CRect(2, 2, 2, 2);
    }
}

CSize CCommandBarPaintManager::DrawPopupExpandStrip(CDC* dc, int left, int top, int right, int bottom,
                                                    BOOL highlighted, BOOL draw)
{
    if (draw) {
        // The device context's origin is one pixel above and left of the
        // strip, which spans (1, 1) to (right + 1, bottom - top + 1).
        CRect r(1, 1, right + 1, bottom - top + 1);
        // A highlighted strip is framed like a selected control; otherwise it is filled flat with
        // colour 30.
        if (highlighted)
            FillFramed(dc, r, GetColor(31), GetColor(32));
        else
            dc->FillSolidRect(&r, GetColor(30));
        // Two downward chevrons in the middle.
        CPenSelection pen(dc, GetColor(47));
        int cx = (r.left + r.right) / 2;
        // Rows 5, 3 and 1 pixels wide at r.top + 2 to r.top + 4, centred on cx.
        for (int i = 0; i < 3; ++i) {
            dc->MoveTo(cx - 2 + i, r.top + 2 + i);
            dc->LineTo(cx + 3 - i, r.top + 2 + i);
        }
    }
    // The strip is 9 pixels high whatever the arguments, which is why CalcLayout can ask with
    // zeros.
    return CSize(0, 9);
}

int CCommandBarPaintManager::GetPopupOverlap()
{
    // In this theme a sub-menu starts exactly at its parent's edge.
    return 0;
}

void CCommandBarPaintManager::FillBand(CDC* dc, int x, int y, int width, int height, BOOL alternate)
{
    CRect r(x, y, x + width, y + height);
    // The alternate band uses the gradient pair; the normal band is a flat fill of colour 42.
    if (alternate)
        FillGradient(dc, r, GetColor(xtpColorBandAltStart), GetColor(xtpColorBandAltEnd), TRUE);
    else
        dc->FillSolidRect(&r, GetColor(42));
}

COLORREF CCommandBarPaintManager::GetControlTextColor(const XTPControlState& state)
{
    // The disabled check comes first, so a disabled control that is selected still gets colour 40.
    if (!state.enabled)
        return GetColor(40);
    if (state.selected || state.pressed || state.poppedUp)
        return GetColor(47);
    return GetColor(44);
}

void CCommandBarPaintManager::DrawControl(CDC* dc, CXTPCommandBar* bar, CXTPControl* control)
{
    // Three layouts: popup menu rows, menu-bar titles, and toolbar buttons showing an icon or else
    // a centred caption.
    XTPControlState state = bar->GetControlState(control);
    CRect r = control->GetRect();
    bool popup = bar->GetPosition() == xtpBarPopup && bar->GetType() == xtpBarTypePopup;
    CImageManager& images = CImageManager::Instance();
    bool hasIcon = images.HasIcon(control->GetID());
    dc->SetBkMode(TRANSPARENT);
    if (popup) {
        CRect highlight = r;
        // The row highlight is inset 2 pixels per side and drawn with checked cleared, so the row
        // shows hover state only and the check appears in the icon cell.
        highlight.DeflateRect(2, 0);
        XTPControlState row = state;
        row.checked = false;
        DrawControlState(dc, highlight, row);
        int c = GetPopupIconWidth();
        CRect iconCell(r.left + 3, r.top + 1, r.left + 3 + c, r.bottom - 1);
        if (control->GetChecked()) {
            XTPControlState checked = state;
            checked.checked = true;
            // The check cell is drawn with selected cleared, so an enabled item gets the
            // unselected checked fill even when its row is hovered.
            checked.selected = 0;
            DrawControlState(dc, iconCell, checked);
            if (!hasIcon) {
                CPenSelection pen(dc, GetControlTextColor(state));
                // Three stacked polylines, each 2 pixels down-right then 5 up-right, make a tick 3
                // pixels thick around the cell centre.
                int x = iconCell.CenterPoint().x - 3, y = iconCell.CenterPoint().y - 1;
                for (int i = 0; i < 3; ++i) {
                    dc->MoveTo(x, y + i);
                    dc->LineTo(x + 2, y + 2 + i);
                    dc->LineTo(x + 7, y - 3 + i);
                }
            }
        }
        // Icon centred in the cell: with a 20-pixel column and 16-pixel icon it sits 2 pixels in.
        if (hasIcon)
            images.Draw(dc, control->GetID(),
                        CPoint(iconCell.left + (c - m_iconSize.cx) / 2, iconCell.top + (iconCell.Height() - m_iconSize.cy) / 2),
                        state.enabled);
        CFontSelection font(dc, HFONT(m_fontRegular.GetSafeHandle()));
        dc->SetTextColor(GetControlTextColor(state));
        // Caption and shortcut share one rect, left- and right-aligned, from past the icon column
        // to 16 pixels short of the right end; only the shortcut uses DT_NOPREFIX, so & in a
        // caption marks a mnemonic.
        CRect text(r.left + c + 14, r.top, r.right - 16, r.bottom);
        dc->DrawText(control->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!control->GetShortcutText().IsEmpty())
            dc->DrawText(control->GetShortcutText(), &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (control->GetType() == xtpControlPopup) {
            COLORREF colour = GetControlTextColor(state);
            int x = r.right - 10, cy = r.CenterPoint().y;
            CPenSelection pen(dc, colour);
            for (int i = 0; i < 4; ++i) {
                dc->MoveTo(x + i, cy - 3 + i);
                dc->LineTo(x + i, cy + 4 - i);
            }
        }
        return;
    }
    DrawControlState(dc, r, state);
    bool vertical = IsVerticalPosition(bar->GetPosition());
    if (bar->GetType() == xtpBarTypeMenuBar) {
        CFontSelection font(dc, HFONT((vertical ? m_fontVertical : m_fontRegular).GetSafeHandle()));
        dc->SetTextColor(GetControlTextColor(state));
        if (vertical) {
            // With the 270° font the text runs down from its reference point and its line height
            // extends leftward, so x = left + (width + height) / 2 centres the column; extent.cy
            // is that line height.
            CSize extent = dc->GetTextExtent(control->GetCaption());
            dc->SetTextAlign(TA_LEFT | TA_TOP);
            CRect text = r;
            ::ExtTextOutA(dc->GetSafeHdc(), r.left + (r.Width() + extent.cy) / 2, r.top + 6, 0, &text,
                          control->GetCaption(), UINT(control->GetCaption().GetLength()), nullptr);
        } else {
            CRect text = r;
            dc->DrawText(control->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        return;
    }
    // Toolbar buttons show the icon centred if one is registered for the ID, otherwise the caption
    // centred.
    if (hasIcon) {
        images.Draw(dc, control->GetID(),
                    CPoint(r.left + (r.Width() - m_iconSize.cx) / 2, r.top + (r.Height() - m_iconSize.cy) / 2),
                    state.enabled);
    } else {
        CFontSelection font(dc, HFONT(m_fontRegular.GetSafeHandle()));
        dc->SetTextColor(GetControlTextColor(state));
        CRect text = r;
        dc->DrawText(control->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}
