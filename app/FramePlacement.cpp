#include "FramePlacement.h"

#include <algorithm>
#include <cstdint>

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

// Lengths along one axis, in 64 bits: stored edges are any 32-bit values,
// and neither a size nor an edge plus a size may wrap around.
bool SensibleSize(std::int64_t size, int minimum)
{
    return size >= minimum && size <= kFrameSizeMaximum;
}

std::int64_t Overlap(std::int64_t start, std::int64_t size, LONG areaStart, LONG areaEnd)
{
    return std::min<std::int64_t>(start + size, areaEnd) - std::max<std::int64_t>(start, areaStart);
}

}  // namespace

FramePlacement ChooseFramePlacement(const StoredPlacement& stored, const ScreenMetrics& screen)
{
    const FramePlacement maximised = {SW_SHOWMAXIMIZED, FALSE, 0, 0, 0, 0};
    if (AnyMissing(stored) || !Reachable(stored.status))
        return maximised;
    const std::int64_t width = std::int64_t(stored.right) - stored.left;
    const std::int64_t height = std::int64_t(stored.bottom) - stored.top;
    if (!SensibleSize(width, kFrameWidthMinimum) || !SensibleSize(height, kFrameHeightMinimum))
        return maximised;
    const std::int64_t x = std::min<std::int64_t>(std::int64_t(stored.left) + screen.workArea.left,
                                                  screen.screenWidth - screen.iconWidth);
    const std::int64_t y = std::min<std::int64_t>(std::int64_t(stored.top) + screen.workArea.top,
                                                  screen.screenHeight - screen.iconHeight);
    // The part inside the work area must be large enough to take hold of.
    if (Overlap(x, width, screen.workArea.left, screen.workArea.right) < screen.iconWidth ||
        Overlap(y, height, screen.workArea.top, screen.workArea.bottom) < screen.iconHeight)
        return maximised;
    // Size and visible part bound x and y to the int range.
    return FramePlacement{stored.status, TRUE, int(x), int(y), int(width), int(height)};
}
