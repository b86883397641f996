// CXTPCommandBar: the window of a command bar (menu bar, toolbar or popup
// menu) holding a row or column of controls. It lays its controls out for
// where it is (docked on an edge of the frame, floating with a caption, or
// popped up), paints through the global paint manager, tracks the mouse
// over its controls, shows their tooltips and runs their commands. Docked
// and floating bars are dragged by their gripper or caption.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/framework/cmd_target.h"
#include "platform/framework/wnd.h"
#include "platform/toolkit/bar_types.h"
#include "platform/toolkit/control.h"

class CXTPCommandBars;
class CDockBar;

class CXTPCommandBar : public CWnd {
public:
    explicit CXTPCommandBar(XTPBarType type);
    ~CXTPCommandBar() override;

    XTPBarType GetType() const { return m_type; }
    XTPBarPosition GetPosition() const { return m_position; }
    const CString& GetTitle() const { return m_title; }
    void SetTitle(LPCSTR title);
    CXTPCommandBars* GetCommandBars() const { return m_commandBars; }
    // The resource the bar was made from; with the type it names the bar
    // in the stored bar state ("menu128", "tool128").
    UINT GetBarID() const { return m_barId; }
    CString GetStateName() const;

    // Controls.
    int GetControlCount() const { return int(m_controls.size()); }
    CXTPControl* GetControl(int index) const;
    CXTPControl* AddControl(XTPControlType type, UINT id, LPCSTR caption, bool beginGroup = false);
    void RemoveAllControls();
    // Index of the first control of command id, -1 when none.
    int FindControl(UINT id) const;

    // Whether the user wants the bar shown (59392, the customize sheet).
    bool IsBarVisible() const { return m_visible; }

    // The selected (hot) control and how it was selected: 1 by the mouse,
    // 2 from the keyboard; -1 none.
    int GetSelected() const { return m_selected; }
    void SetSelected(int index, int how = 1);
    // The control whose popup is open (drawn popped up), -1 none.
    void SetPopupOpen(int index);
    int GetPopupOpen() const { return m_openPopup; }
    void SetExpandOpen(bool on);
    bool IsExpandSelected() const { return m_expandSelected; }
    bool IsExpandOpen() const { return m_expandOpen; }
    // How the paint manager is to draw control.
    XTPControlState GetControlState(CXTPControl* control) const;
    // For a popup, the edge that touches the control that opened it.
    virtual CRect GetConnectorRect() const { return CRect(); }

    // Lays the controls out for the bar's position with at most `length`
    // pixels along the bar (0: no limit) and answers the bar's size.
    // Controls that do not fit are marked wrapped out.
    virtual CSize CalcLayout(int length);
    bool HasHiddenControls() const;
    // The expand button's rectangle; empty when the bar has none.
    const CRect& GetExpandRect() const { return m_expandRect; }
    // The control at a client point, -1 for none.
    int ControlFromPoint(CPoint point) const;

    // Paints the whole bar.
    virtual void DrawBar(CDC* dc);
    // Asks target's command route for each control's state (CCmdUI).
    void UpdateCommandStates(CCmdTarget* target);
    // The tooltip window of the bar's buttons (null before the first layout).
    HWND GetToolTip() const { return m_tooltip; }
    // Runs a control's command: its owner gets it as a menu command.
    virtual void ExecuteControl(CXTPControl* control);

protected:
    friend class CXTPCommandBars;
    friend class CDockBar;

    // The room the control takes along a horizontal bar.
    virtual CSize MeasureControl(CDC* dc, CXTPControl* control, bool vertical);
    // Whether the bar has an expand button where it is.
    virtual bool WantsExpandButton() const { return false; }
    // The press on a control (a popup control opens its menu).
    virtual void OnControlPressed(int index);
    virtual void OnExpandPressed() {}
    // The window the bar's commands go to.
    CWnd* GetCommandTarget() const;
    // Size of the floating bar's caption, and its close button.
    CRect GetCaptionRect() const;
    CRect GetCloseRect() const;
    void UpdateTooltips();
    void RecalcFrame();

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg LRESULT OnPrintClient(WPARAM wp, LPARAM);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

protected:
    XTPBarType m_type;
    XTPBarPosition m_position = xtpBarNone;
    CString m_title;
    UINT m_barId = 0;
    std::vector<std::unique_ptr<CXTPControl>> m_controls;
    CXTPCommandBars* m_commandBars = nullptr;
    int m_selected = -1;
    int m_selectedHow = 0;
    int m_pressed = -1;
    int m_openPopup = -1;  // the control whose popup is open
    bool m_expandSelected = false;
    bool m_expandOpen = false;
    CRect m_expandRect;
    bool m_trackingLeave = false;
    HWND m_tooltip = nullptr;

    // Docking.
    bool m_visible = true;
    int m_row = 0;
    int m_offset = 0;
    CPoint m_floatPos = CPoint(200, 200);
    XTPBarPosition m_lastDocked = xtpBarTop;
    CSize m_size;  // size of the last layout
};
