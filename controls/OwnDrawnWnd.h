// COwnDrawnWnd: a window of the program's own that paints itself completely.
// Every paint goes through an off-screen CMemoryDC over the client area to
// Paint, and the background is never erased, so nothing flickers. Tests call
// Paint with a DC of their own.
#pragma once

#include <windows.h>

#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

class CDC;

class COwnDrawnWnd : public CWnd {
public:
    // Draws the whole window on dc in client coordinates.
    virtual void Paint(CDC* dc) = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
