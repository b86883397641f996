// CDockingPaneContainer: the window that shows one group of a docking-pane
// manager. Docked, it is a child of the frame covering the group's strip:
// caption band (while captions are on), the front pane's window, the tab
// strip when the group holds more than one pane, and the splitter along the
// strip's inner edge. Floating, it fills the client area of its own
// CDockingFloatingFrame, without caption or splitter.
//
// Mouse: a caption button clicks; the caption drags the whole group and a
// tab drags its pane (CDockingDragTracker); a tab click brings its pane to
// the front; the splitter resizes the strip; a double-click on the caption
// floats the group.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/framework/wnd.h"

class CDockingPane;
class CDockingPaneManager;
class CDockingFloatingFrame;
class CDockingCaptionButton;

class CDockingPaneContainer : public CWnd {
public:
    explicit CDockingPaneContainer(CDockingPaneManager* manager);
    ~CDockingPaneContainer() override;

    // Shows group: makes the window (docked or floating as the group is),
    // the floating window's place and title included.
    BOOL ShowGroup(int group);
    int GetGroup() const { return m_group; }
    BOOL IsFloating() const { return m_floating; }
    // The floating window while the group floats, else null.
    CDockingFloatingFrame* GetFloatingFrame() const
    {
        return m_floating && m_floatingFrame ? m_floatingFrame.get() : nullptr;
    }
    // The group's panes in tab order and the one in front.
    std::vector<CDockingPane*> GetPanes() const;
    CDockingPane* GetFrontPane() const;

    // Where the pane windows go, in client coordinates.
    CRect GetPaneClientRect() const;
    // Puts the front pane's window over the pane client rectangle and hides
    // the others' windows.
    void ArrangePanes();
    // Whether a screen point lies on the caption or the tab strip, where a
    // dragged pane joins the group.
    BOOL IsDropTarget(CPoint screen) const;
    // Takes the pane windows out before the window goes, so that they
    // outlive it (they move to the frame, hidden).
    BOOL DestroyWindow() override;

protected:
    enum Part { PartNone, PartCaption, PartButton, PartTab, PartSplitter, PartPanes };

    Part HitTest(CPoint point, int* index) const;
    CRect GetCaptionRect() const;
    CRect GetSplitterRect() const;
    CRect GetTabStripRect() const;
    void Paint(CDC* dc);
    CDockingCaptionButton* GetButton(int index) const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg LRESULT OnCaptureChanged(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void SetHot(Part part, int index);

    CDockingPaneManager* m_manager;
    int m_group = -1;
    BOOL m_floating = FALSE;
    std::unique_ptr<CDockingFloatingFrame> m_floatingFrame;

    // Mouse state: what the button went down on and where (screen).
    Part m_pressed = PartNone;
    int m_pressedIndex = -1;
    CPoint m_pressPoint;
    int m_pressSize = 0;
    Part m_hot = PartNone;
    int m_hotIndex = -1;
    bool m_tracking = false;
};
