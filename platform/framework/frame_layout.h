// CFrameLayoutPart: something that takes room at the edges of a frame's
// client area (command bars, the status bar, docked panes). The frame asks
// its parts in the order they were added, each taking its room from what
// the parts before it left; the view gets the rest.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/geometry.h"

class CFrameLayoutPart {
public:
    virtual ~CFrameLayoutPart() = default;
    // remaining: the client area not taken yet, in the frame's client
    // coordinates. The part positions its windows in it and shrinks it by the
    // room they take (an invisible part takes none).
    virtual void LayoutInFrame(CRect& remaining) = 0;
    // Appends the part's windows that the next- and previous-pane commands
    // (F6, Shift+F6) move the focus to, after the view, in order.
    virtual void GetPaneWindows(std::vector<HWND>& windows) const { (void)windows; }
};
