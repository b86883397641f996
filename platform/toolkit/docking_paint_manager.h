// CDockingPanePaintManager: how a docking-pane manager's windows look. Each
// manager owns one (a theme derived from this class replaces it with
// CDockingPaneManager::SetTheme). It keeps
//   - a table of 57 colours (entries as in color_table.h, defaults from the
//     colour manager), rebuilt by RefreshMetrics;
//   - further colours: the caption gradient's light and dark ends and the
//     splitter colour;
//   - the caption metric (height of the caption text area) and caption font;
//   - whether docked groups show a caption (ShowCaption);
//   - two tab paint managers: one for the tabs of docked groups, one for
//     those of floating windows.
//
// Drawing hooks a theme overrides, in this order: DrawPaneCaption,
// RefreshMetrics, DrawFloatingFrame, DrawCaptionButton, the destructor and
// DrawCaptionButtons (the button row).
//
// Geometry that windows ask of it: a docked group's caption band is
// caption metric + 3 pixels high (none while captions are off); a floating
// window has an 8-pixel border and a caption band of caption metric + 2
// pixels inside it; caption buttons are 16 pixels wide, without gaps.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"
#include "platform/toolkit/color_table.h"
#include "platform/toolkit/docking_caption_button.h"
#include "platform/toolkit/docking_tab_paint_manager.h"

class CDockingPane;
class CDockingFloatingFrame;

class CDockingPanePaintManager {
public:
    static const int CaptionButtonSize = 16;
    static const int FloatingBorder = 8;

    CDockingPanePaintManager();

    // The caption band of a docked group at the top of rect, showing pane's
    // title and caption buttons.
    virtual void DrawPaneCaption(CDC* dc, CDockingPane* pane, CRect rect);
    // Reads the colour defaults, fonts and metrics again.
    virtual void RefreshMetrics();
    // A floating window's frame and caption; rect is the whole window in
    // its own window coordinates.
    virtual void DrawFloatingFrame(CDC* dc, CDockingFloatingFrame* frame, CRect rect);
    // One caption button at its m_rect.
    virtual void DrawCaptionButton(CDC* dc, CDockingCaptionButton* button);
    virtual ~CDockingPanePaintManager();
    // Places the visible buttons of a row right to left, each
    // CaptionButtonSize wide and band.Height() high, the rightmost ending
    // rightInset pixels inside band.right, and draws them. Returns the row's
    // left edge (band.right - rightInset when the row is empty).
    virtual int DrawCaptionButtons(CDC* dc, CDockingCaptionButtons& buttons, const CRect& band,
                                   int rightInset);

    // The splitter at a docked group's inner edge.
    void DrawSplitter(CDC* dc, const CRect& rect);

    COLORREF GetColor(int index) const { return m_colors.Get(index); }
    void SetColor(int index, COLORREF colour) { m_colors.Set(index, colour); }
    COLORREF GetCaptionLight() const { return m_clrCaptionLight; }
    COLORREF GetCaptionDark() const { return m_clrCaptionDark; }
    int GetCaptionMetric() const { return m_nCaptionHeight; }
    CFont* GetCaptionFont() { return &m_fntCaption; }

    // Switches the captions of docked groups on or off: without them a
    // docked group shows no caption band and reserves no room for one.
    void ShowCaption(BOOL show) { m_bShowCaption = show; }
    BOOL IsCaptionVisible() const { return m_bShowCaption; }
    int GetCaptionBandHeight() const { return m_bShowCaption ? m_nCaptionHeight + 3 : 0; }
    int GetFloatingCaptionHeight() const { return m_nCaptionHeight + 2; }

    CDockingTabPaintManager* GetTabPaintManager() { return &m_tabPaintManager; }
    CDockingTabPaintManager* GetFloatingTabPaintManager() { return &m_floatingTabPaintManager; }

protected:
    // The pin of the auto-hide button centred on centre, upright when
    // pinned, lying when not, in the DC's current pen.
    void DrawPinGlyph(CDC* dc, CPoint centre, BOOL pinned);
    // The close button's X centred on centre, two pixels thick, in the DC's
    // current pen.
    void DrawCloseGlyph(CDC* dc, CPoint centre);

    CColorTable m_colors;
    COLORREF m_clrCaptionLight = 0;
    COLORREF m_clrCaptionDark = 0;
    COLORREF m_clrSplitter = 0;
    int m_nCaptionHeight = 0;
    CFont m_fntCaption;
    BOOL m_bShowCaption = TRUE;
    CDockingTabPaintManager m_tabPaintManager;
    CDockingTabPaintManager m_floatingTabPaintManager;
};
