// CSkinComboBox: paints the frame and drop button of a combo box in the
// skin's colours over the system's drawing (which keeps the selected text),
// lights up while the mouse is over it or it has the focus, and colours its
// drop-down list. Bound to a dialog's combo box by data exchange.
#pragma once

#include <windows.h>

#include "platform/framework/controls.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/message_map.h"

class CSkinComboBox : public CComboBox {
public:
    CSkinComboBox();

    // Whether the cursor lies in the window rectangle.
    virtual BOOL IsCursorInside();
    // Draws the frame in a ComboFrameState and remembers it as drawn.
    virtual void DrawFrame(CDC* dc, int state);
    // Paints the skin over the system's drawing, leaving the text area.
    virtual void Paint(CDC* dc);
    // Shrinks r to the area in which the system draws the selected text.
    virtual void GetTextRect(RECT* r);

    int GetDrawnState() const { return m_drawnState; }

protected:
    void PreSubclassWindow() override {}
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;

    afx_msg void OnTimer(UINT id);
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnPrintClient(WPARAM wp, LPARAM lp);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg BOOL OnSetFocusReflect();
    afx_msg BOOL OnKillFocusReflect();
    afx_msg BOOL OnCloseUpReflect();
    DECLARE_MESSAGE_MAP()

private:
    // One step of the hover poll (timer 1000, every 10 ms while inside).
    void PollHover();
    HBRUSH FieldColours(CDC* dc);

    static const UINT_PTR kHoverTimer = 1000;
    CBrush m_fieldBrush;
    COLORREF m_fieldColour;
    int m_dropButtonWidth;
    int m_drawnState = -1;
    BOOL m_hot = FALSE;
    BOOL m_focused = FALSE;
};
