// CDockingFloatingFrame: the top-level window, owned by the main frame, that
// holds a floating group's container. With themed frames its border and
// caption are non-client parts drawn by the manager's paint manager
// (DrawFloatingFrame); otherwise it has the system's tool-window frame.
// Either way the caption drags the group (dropped at a frame edge it docks),
// a double-click on the caption docks it back, the borders resize it, and
// the close button closes the panes that may close.
#pragma once

#include <windows.h>

#include "platform/framework/wnd.h"
#include "platform/toolkit/docking_caption_button.h"

class CDockingPaneManager;
class CDockingPaneContainer;

class CDockingFloatingFrame : public CWnd {
public:
    CDockingFloatingFrame(CDockingPaneManager* manager, CDockingPaneContainer* container);

    BOOL CreateFrame(const CRect& rect, BOOL themed);
    BOOL IsThemed() const { return m_themed; }
    CDockingCaptionButtons& GetCaptionButtons() { return m_buttons; }
    // Enables the close button when one of the group's panes may close.
    void UpdateButtons();
    // The caption band in window coordinates (themed frames).
    CRect GetCaptionRect() const;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcActivate(WPARAM, LPARAM);
    afx_msg LRESULT OnNcHitTest(WPARAM, LPARAM);
    afx_msg LRESULT OnNcLButtonDown(WPARAM, LPARAM);
    afx_msg LRESULT OnNcLButtonDblClk(WPARAM, LPARAM);
    afx_msg LRESULT OnNcMouseMove(WPARAM, LPARAM);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnExitSizeMove(WPARAM, LPARAM);
    afx_msg void OnClose();
    afx_msg LRESULT OnSetText(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void RedrawFrame();
    int ButtonAt(CPoint window) const;

    CDockingPaneManager* m_manager;
    CDockingPaneContainer* m_container;
    BOOL m_themed = FALSE;
    CDockingCaptionButtons m_buttons;
    int m_pressedButton = -1;
};
