// CCommandBarPaintManager: draws the command bars (menu bar, toolbars,
// popup menus, floating bars) and the status bar, and holds what they are
// drawn with: a 57-entry colour table (color_table.h) with further colours
// numbered on from 57, fonts and metrics, rebuilt by RefreshMetrics.
//
// There is one global paint manager. SetTheme installs a built-in one by
// number; SetCustomTheme installs an object of the program's, which the
// toolkit then owns and deletes when it is replaced or at exit. A theme
// derives from this class and replaces the virtual drawing operations.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"
#include "platform/toolkit/bar_types.h"
#include "platform/toolkit/color_table.h"

class CWnd;
class CXTPCommandBar;
class CXTPControl;

// The further colours after the 57 of the table.
enum XTPFurtherColor {
    xtpColorDockRowLine = 57,      // line between two rows of bars docked on one edge
    xtpColorBarLight = 58,         // bar background gradient, first end
    xtpColorBarDark = 59,          // bar background gradient, second end; dock bars
    xtpColorBandEnd = 60,          // band under a toolbar's controls, end; area below them
    xtpColorBandStart = 61,        // band under a toolbar's controls, start
    xtpColorFloatingBorder = 62,   // frame of a floating toolbar
    xtpColorExpandPopup = 63,      // body of a toolbar's expand popup
    xtpColorBarLine = 64,          // line along a docked toolbar's last row
    xtpColorFloatingCaption = 65,  // caption of a floating bar
    xtpColorExpandDark = 66,       // expand button gradient, second end
    xtpColorExpandLight = 67,      // expand button gradient, first end
    xtpColorBandAltEnd = 68,       // alternate band gradient, end
    xtpColorBandAltStart = 69,     // alternate band gradient, start
    xtpColorGlyphDark = 70,        // expand glyph, dark end
    xtpColorGlyphLight = 71,       // expand glyph, light end
    xtpColorPlain = 72,            // status bar and plain fills
    xtpColorLast = 72,
};

// Flag of a control drawn in a popup that has a second icon column.
const unsigned kControlFlagSecondIconColumn = 0x1;
// DrawFramedText flag: the text is not drawn (a disabled status pane).
const unsigned kFramedTextHidden = 0x04000000;

class CCommandBarPaintManager {
public:
    CCommandBarPaintManager();
    virtual ~CCommandBarPaintManager();
    CCommandBarPaintManager(const CCommandBarPaintManager&) = delete;
    CCommandBarPaintManager& operator=(const CCommandBarPaintManager&) = delete;

    // The global paint manager; the built-in theme 0 when none is set.
    static CCommandBarPaintManager* Current();
    static bool IsSet();
    // Installs built-in theme `number` (0 the system look, 1 a flat look).
    static void SetTheme(int number);
    // Installs theme and takes ownership of it; the previous one is deleted.
    static void SetCustomTheme(CCommandBarPaintManager* theme);
    // Deletes the global paint manager (at the end of the program).
    static void Release();

    // Drawing operations that a theme replaces.

    // The bar's background over its client area.
    virtual void FillCommandBar(CDC* dc, CXTPCommandBar* bar);
    // The background and frame of a control in the given state.
    virtual void DrawControlState(CDC* dc, const CRect& rect, const XTPControlState& state);
    // The gripper of a docked bar or the caption of a floating one; the
    // room it takes when draw is FALSE.
    virtual CSize DrawGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw);
    // The separator before control (which begins a group); its size when
    // draw is FALSE: the width on a horizontal bar, the height on others.
    virtual CSize DrawSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control, BOOL draw);
    // A status-bar pane: its frame and text (flags: kFramedTextHidden).
    virtual void DrawFramedText(CDC* dc, const CRect& rect, UINT flags, LPCSTR text);
    // The sizing gripper at the status bar's right end.
    virtual void DrawStatusBarGripper(CDC* dc, int left, int top, int right, int bottom);
    // The background of the frame edge that bars dock on.
    virtual void FillDockBar(CDC* dc, CWnd* dockBar);
    // The status bar's background.
    virtual void FillStatusBar(CDC* dc, CWnd* statusBar);
    // Rebuilds colours, fonts and metrics (at creation and when the system
    // settings change).
    virtual void RefreshMetrics();
    // An expand button (XTPExpandKind); its size when draw is FALSE. For a
    // toolbar's button control is null; hidden says controls did not fit.
    virtual CSize DrawExpandButton(CDC* dc, int kind, CXTPControl* control, CXTPCommandBar* bar,
                                   BOOL draw, BOOL hidden);
    // Room between a bar's edge and its controls.
    virtual CRect GetBarMargins(CXTPCommandBar* bar);
    // The strip at the bottom of a popup that shows its hidden commands;
    // its size. The toolkit moves the device context's origin to one pixel
    // above and left of the strip and passes (0, 0, width, height).
    virtual CSize DrawPopupExpandStrip(CDC* dc, int left, int top, int right, int bottom,
                                       BOOL highlighted, BOOL draw);
    // Pixels by which a sub-menu overlaps the popup it opens from.
    virtual int GetPopupOverlap();
    // The icon column of a popup bar (alternate: a second column).
    virtual void FillBand(CDC* dc, int x, int y, int width, int height, BOOL alternate);
    // The client area of the frame around a floating toolbar's controls.
    virtual void FillFloatingFrame(CDC* dc, CWnd* bar);

    // Drawing that themes keep: a control's icon, text, check mark and
    // arrow, and the popup's connector to the control that opened it.
    virtual void DrawControl(CDC* dc, CXTPCommandBar* bar, CXTPControl* control);
    virtual void DrawPopupConnector(CDC* dc, CXTPCommandBar* popup);

    // Colours: 0 to 56 the table, 57 to 72 the further colours.
    COLORREF GetColor(int index) const;
    void SetColor(int index, COLORREF colour);

    // Fonts: the regular command-bar font, bold, vertical (for bars docked
    // left or right) and the caption font of floating bars.
    CFont* GetRegularFont() { return &m_fontRegular; }
    CFont* GetBoldFont() { return &m_fontBold; }
    CFont* GetVerticalFont() { return &m_fontVertical; }
    CFont* GetCaptionFont() { return &m_fontCaption; }

    // Metrics.
    int GetPopupIconWidth() const { return m_popupIconWidth; }
    CSize GetIconSize() const { return m_iconSize; }
    // Height of a popup item and of a menu-bar or toolbar button.
    int GetPopupItemHeight() const { return m_popupItemHeight; }
    int GetButtonHeight() const { return m_buttonHeight; }

protected:
    // Fills rect with colour, framed in frame.
    void FillFramed(CDC* dc, const CRect& rect, COLORREF fill, COLORREF frame);
    // Text colour for a control in a state.
    virtual COLORREF GetControlTextColor(const XTPControlState& state);

    CColorTable m_colors;
    COLORREF m_further[xtpColorLast - kToolkitColorCount + 1];
    CFont m_fontRegular, m_fontBold, m_fontVertical, m_fontCaption;
    int m_popupIconWidth = 20;
    CSize m_iconSize = CSize(16, 15);
    int m_popupItemHeight = 22;
    int m_buttonHeight = 22;
};

// The global paint manager (CCommandBarPaintManager::Current()).
inline CCommandBarPaintManager* XTPPaintManager()
{
    return CCommandBarPaintManager::Current();
}
