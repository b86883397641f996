// CSkinDialog: the base of every dialog of the program. It removes the
// system caption and frame, paints a frame of its own (dark surround,
// 30-pixel caption with the title and a close box, lighter rounded panel),
// replaces the standard push buttons, check boxes, radio buttons, client-edge
// edits and trackbars among its children by skinned controls, and moves the
// children below the caption and into a 38-pixel bottom bar. A dialog with
// the WS_CHILD style ("embedded" in another window) only gets the panel fill.
//
// The skinned controls belong to the dialog: derived dialogs reach them
// through the operations by control id below.
#pragma once

#include <windows.h>

#include "controls/DialogFrame.h"
#include "platform/framework/arrays.h"
#include "platform/framework/dialog.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/message_map.h"

class CSkinSlider;

class CSkinDialog : public CDialog {
public:
    CSkinDialog(UINT templateId, CWnd* parent);
    ~CSkinDialog() override;

    // Slider operations; an id that names no skinned slider is ignored
    // (GetSliderPos: -1).
    void SetSliderRange(int id, int minimum, int maximum, int pos, int mode);
    void SetSliderDragMode(int id, BOOL relative, BOOL unbounded, float factor);
    void SetSliderPos(int id, int pos);
    void AddSliderTick(int id, int value, BOOL labelled);
    int GetSliderPos(int id);

    // The skinned control with the current control id, or null.
    CWnd* FindControl(int id);
    // The skinned control, else the dialog's child window with the id.
    CWnd* GetControl(int id);
    void SetControlText(int id, CString text);
    // Later look-ups find the control by newId.
    void SetControlId(int id, int newId);
    // Enables or disables the control and redraws it at once.
    void EnableControl(int id, BOOL enable);
    void ShowControl(int id, int showCmd);

    // The reddish caption look; redraws the caption at once.
    void SetCaptionHighlight(BOOL on);
    // Whether a click on the close box ends the dialog; a disabled close box
    // is drawn dimmed, redrawn at once.
    void EnableCloseBox(BOOL enable);

    BOOL OnInitDialog() override;

protected:
    void PreSubclassWindow() override;
    void DoDataExchange(CDataExchange*) override {}

    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    // Derived dialogs with their own WM_SIZE handling call it first.
    afx_msg void OnSize(UINT type, int cx, int cy);
    // Kills timer id and repaints the whole dialog; derived dialogs that
    // handle WM_TIMER call it after their own handling.
    afx_msg void OnTimer(UINT id);

    // After the close box has ended the dialog, also destroy the window.
    BOOL m_destroyOnClose = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    // Replaces the standard children by skinned controls.
    void SkinChildren();
    // Moves the children below the caption and into the bottom bar.
    void LayOutChildren();
    CSkinSlider* FindSlider(int id);
    void DeleteControls();

    DialogFrameLook m_look;
    CBrush m_panelBrush;
    CFont m_captionFont;
    CRect m_clientAtSubclass;
    CRect m_closeBox;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    CPtrArray m_controls;
};
