// CCommandBarTheme: the program's dark blue-grey look of the toolkit's menu
// bar, toolbars, popup menus, floating bars and status bar. Installed as
// the toolkit's global command-bar paint manager, which then owns it.
#pragma once

#include <windows.h>

// Wine's header declares the visual-style calls without C linkage.
extern "C" {
#include <uxtheme.h>
}

#include "platform/framework/image_list.h"
#include "platform/toolkit/paint_manager.h"

// The visual-style calls the theme makes; tests put their own in place to
// tell whether a visual style is active.
struct VisualStyleApi {
    HTHEME(WINAPI* open)(HWND, LPCWSTR);
    HRESULT(WINAPI* close)(HTHEME);
    HRESULT(WINAPI* drawBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    BOOL(WINAPI* isAppThemed)();
};

class CCommandBarTheme : public CCommandBarPaintManager {
public:
    CCommandBarTheme();
    ~CCommandBarTheme() override;

    void FillCommandBar(CDC* dc, CXTPCommandBar* bar) override;
    void DrawControlState(CDC* dc, const CRect& rect, const XTPControlState& state) override;
    CSize DrawGripper(CDC* dc, CXTPCommandBar* bar, BOOL draw) override;
    CSize DrawSeparator(CDC* dc, CXTPCommandBar* bar, CXTPControl* control, BOOL draw) override;
    void DrawFramedText(CDC* dc, const CRect& rect, UINT flags, LPCSTR text) override;
    void DrawStatusBarGripper(CDC* dc, int left, int top, int right, int bottom) override;
    void FillDockBar(CDC* dc, CWnd* dockBar) override;
    // The status bar and the frame of floating toolbars.
    void FillStatusBar(CDC* dc, CWnd* wnd) override { FillPlain(dc, wnd); }
    void FillFloatingFrame(CDC* dc, CWnd* wnd) override { FillPlain(dc, wnd); }
    void RefreshMetrics() override;
    CSize DrawExpandButton(CDC* dc, int kind, CXTPControl* control, CXTPCommandBar* bar, BOOL draw,
                           BOOL hidden) override;
    CRect GetBarMargins(CXTPCommandBar* bar) override;
    CSize DrawPopupExpandStrip(CDC* dc, int left, int top, int right, int bottom, BOOL highlighted,
                               BOOL draw) override;
    int GetPopupOverlap() override { return 2; }
    void FillBand(CDC* dc, int x, int y, int width, int height, BOOL alternate) override;
    // A one-pixel frame in colour 43.
    virtual void DrawOutline(CDC* dc, int left, int top, int right, int bottom);

    // The window's client rectangle in colour 72.
    void FillPlain(CDC* dc, CWnd* wnd);

    // The expand-button ball, one 16 x 16 image.
    CImageList& GetExpandGlyph() { return m_expandGlyph; }
    HTHEME GetStatusTheme() const { return m_statusTheme; }
    // Replaces the visual-style calls (null: the system's).
    static void SetVisualStyleApi(const VisualStyleApi* api);

private:
    void BuildExpandGlyph();

    HTHEME m_statusTheme = nullptr;
    CImageList m_expandGlyph;
};
