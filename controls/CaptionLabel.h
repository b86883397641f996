// CCaptionLabel: turns a static control of a dialog into a coloured heading
// bar with its text in white bold type. Bound to the template's static by
// data exchange.
#pragma once

#include <windows.h>

#include "platform/framework/controls.h"
#include "platform/framework/message_map.h"

class CCaptionLabel : public CStatic {
public:
    CCaptionLabel();

    COLORREF m_labelColour;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnSetText(WPARAM wp, LPARAM lp);
    DECLARE_MESSAGE_MAP()
};
