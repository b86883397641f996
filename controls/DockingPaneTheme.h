// CDockingPaneTheme: the docking panes in the program's colours. Floating
// pane windows get eight dark rings and a blue-grey gradient caption, pane
// captions a rounded gradient band, caption buttons light glyphs that turn
// white under the mouse, and the tabs the dark band look. The main frame
// installs one in its docking-pane manager, which owns it from then on.
#pragma once

#include <windows.h>

#include "platform/toolkit/docking_paint_manager.h"

class CDockingPaneTheme : public CDockingPanePaintManager {
public:
    CDockingPaneTheme();

    void DrawPaneCaption(CDC* dc, CDockingPane* pane, CRect rect) override;
    void RefreshMetrics() override;
    void DrawFloatingFrame(CDC* dc, CDockingFloatingFrame* frame, CRect rect) override;
    void DrawCaptionButton(CDC* dc, CDockingCaptionButton* button) override;
    ~CDockingPaneTheme() override;

    // White for a button under the mouse or pressed, light grey otherwise.
    virtual COLORREF GetButtonGlyphColor(CDC* dc, CDockingCaptionButton* button);
};
