// CDockingDragTracker: follows the mouse while the user drags panes by a
// caption or a tab, showing where they would go with an outline, and hands
// the drop to the manager: at an edge of the frame's dock area the panes
// dock on that side, over another group's caption or tabs they join it,
// anywhere else they float at the outline. Escape, or losing the mouse
// capture, cancels.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/geometry.h"

class CDockingPaneManager;

class CDockingDragTracker {
public:
    // Within this many pixels of the dock area's edge a drop docks.
    static const int DockZone = 24;

    enum TargetKind { TargetFloat, TargetDock, TargetJoin };
    struct Target {
        TargetKind kind = TargetFloat;
        int side = 0;     // TargetDock
        int group = -1;   // TargetJoin
        CRect outline;    // screen
    };

    // ids: the dragged panes, all of group sourceGroup; start: the screen
    // point where the drag began; rect: the dragged window's screen rect.
    CDockingDragTracker(CDockingPaneManager* manager, std::vector<UINT> ids, int sourceGroup,
                        CPoint start, const CRect& rect);

    // Where a drop at the screen point would put the panes.
    Target TargetAt(CPoint point) const;
    // Runs the drag with the mouse captured by capture until the button is
    // released (TRUE, the drop done) or the drag is cancelled (FALSE).
    BOOL Track(HWND capture);
    // Carries out a drop.
    void Drop(const Target& target);

private:
    CDockingPaneManager* m_manager;
    std::vector<UINT> m_ids;
    int m_sourceGroup;
    CPoint m_start;
    CRect m_rect;
};
