#include "FramePlacement.h"

#include <algorithm>

namespace {

bool AnyMissing(const StoredPlacement& s)
{
    return s.status == kPlacementStatusDefault || s.top == kPlacementEdgeDefault ||
           s.left == kPlacementEdgeDefault || s.bottom == kPlacementEdgeDefault ||
           s.right == kPlacementEdgeDefault;
}

bool Reachable(int status)
{
    return status == SW_SHOWNORMAL || status == SW_SHOWMINIMIZED || status == SW_SHOWMAXIMIZED;
}

}  // namespace

FramePlacement ChooseFramePlacement(const StoredPlacement& stored, const ScreenMetrics& screen)
{
    const FramePlacement maximised = {SW_SHOWMAXIMIZED, FALSE, 0, 0, 0, 0};
    if (AnyMissing(stored) || !Reachable(stored.status))
        return maximised;
    FramePlacement p;
    p.showCommand = stored.status;
    p.useRectangle = TRUE;
    p.width = stored.right - stored.left;
    p.height = stored.bottom - stored.top;
    p.x = std::min(stored.left + int(screen.workArea.left), screen.screenWidth - screen.iconWidth);
    p.y = std::min(stored.top + int(screen.workArea.top), screen.screenHeight - screen.iconHeight);
    const RECT window = {p.x, p.y, p.x + p.width, p.y + p.height};
    RECT visible;
    if (!IntersectRect(&visible, &window, &screen.workArea))
        return maximised;
    return p;
}
