// CFramedPane<Dialog>: a pane dialog as the main frame shows it in a docking
// pane: in the command bars' regular font, with a one-pixel frame in the
// button-shadow colour around a client area one pixel smaller on each side.
#pragma once

#include <windows.h>

#include "platform/toolkit/color_manager.h"
#include "platform/toolkit/paint_manager.h"

// The colour manager's button-shadow entry (the system's COLOR_BTNSHADOW).
const int kPaneFrameColour = 52;

template <class Dialog>
class CFramedPane : public Dialog {
public:
    using Dialog::Dialog;

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        switch (message) {
        case WM_CREATE: {
            if (Dialog::WindowProc(message, wp, lp) == -1)
                return -1;
            ::SendMessageA(this->m_hWnd, WM_SETFONT,
                           WPARAM(HFONT(XTPPaintManager()->GetRegularFont()->GetSafeHandle())), TRUE);
            return 0;
        }
        case WM_NCCALCSIZE: {
            // wParam FALSE: lParam is the rectangle; TRUE: the first of the
            // parameters' rectangles. Either way it comes first.
            RECT* proposed = reinterpret_cast<RECT*>(lp);
            ::InflateRect(proposed, -1, -1);
            return 1;
        }
        case WM_NCPAINT: {
            HDC dc = ::GetWindowDC(this->m_hWnd);
            RECT window;
            ::GetWindowRect(this->m_hWnd, &window);
            ::OffsetRect(&window, -window.left, -window.top);
            HBRUSH brush = ::CreateSolidBrush(GetToolkitColor(kPaneFrameColour));
            ::FrameRect(dc, &window, brush);
            ::DeleteObject(brush);
            ::ReleaseDC(this->m_hWnd, dc);
            return 1;
        }
        default:
            return Dialog::WindowProc(message, wp, lp);
        }
    }
};
