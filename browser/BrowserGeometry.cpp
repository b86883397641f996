/*
 * Arithmetic for the thumbnail grid and its scroll offset, apart from any window. MakeGrid's
 * result feeds the row count, scroll limit, hit test and paging. The offset functions take and
 * return values in the same space: 0 at the top, negative scrolled down, with the limit as the
 * lowest resting offset.
 */
#include "browser/BrowserGeometry.h"

#include <algorithm>

int ColumnsForWidth(int clientWidth)
{
    // The factor is about 1/150: width 610 gives 600 / 150 = 4, and a too-narrow width gives 0 or
    // less, clamped to 1.
    int columns = int(float(clientWidth - 10) * 0.006666667f);
    return std::clamp(columns, 1, 8);
}

BrowserGrid MakeGrid(int clientWidth, int columns, float aspect)
{
    BrowserGrid grid;
    // At least one column prevents division by zero, but cellWidth is still 0 or less for widths
    // of 10 or under.
    grid.columns = std::max(columns, 1);
    grid.cellWidth = (clientWidth - 10) / grid.columns;
    grid.rowHeight = int(float(grid.cellWidth) * aspect);
    return grid;
}

int RowCount(int items, int columns)
{
    // Division truncates toward zero, so 0 items gives -1 / c + 1 = 1, and 9 items in 4 columns
    // give 3.
    return (items - 1) / std::max(columns, 1) + 1;
}

int ScrollLimit(int clientBottom, int items, const BrowserGrid& grid, bool favourites)
{
    return clientBottom - RowCount(items, grid.columns) * grid.rowHeight - (favourites ? 16 : 0);
}

int HitTestCell(const BrowserGrid& grid, int x, int y, int scrollOffset)
{
    if (grid.cellWidth <= 0 || grid.rowHeight <= 0)
        return -1;
    // x is capped at the last cell's right edge, so a point in the scroll-bar strip still falls in
    // the last column.
    int column = std::min(x, grid.columns * grid.cellWidth - 1) / grid.cellWidth;
    int row = (y - scrollOffset) / grid.rowHeight;
    return row * grid.columns + column;
}

int SpringStep(int offset, int limit)
{
    if (offset < 0 && offset < limit) {
        // A positive limit (content shorter than the client) springs back to 0. Offset -120 with
        // limit -100 closes 20 × 0.2 = 4, giving -116.
        int target = std::min(limit, 0);
        offset = target - offset < 5 ? target : int(double(target - offset) * 0.2 + double(offset));
    }
    if (offset > 0) {
        // Offset 10 becomes 7, then 5, and 5 × 5/7 gives 3, which snaps to 0.
        offset = int(double(offset) * 0.7142857142857143);
        if (offset >= 1 && offset <= 4)
            offset = 0;
    }
    return offset;
}

bool IsOverscrolled(int offset, int limit)
{
    return offset > 0 || offset < std::min(limit, 0);
}

int WheelStep(int offset, int limit, int delta, int step)
{
    if (delta == 0)
        return offset;
    // Only the sign of delta is used.
    offset += delta > 0 ? step : -step;
    // The limit is applied before 0, so with a positive limit the result is 0.
    if (offset < limit)
        offset = limit;
    return std::min(offset, 0);
}

int TrackToOffset(int offset, int limit, int trackHeight, int y, int minThumb)
{
    // Track 400 with limit -600 gives thumb max(-200, 20) = 20 and range 380. Then y = 200 gives
    // 190 / 380 × -600 = -300.
    int thumb = std::max(limit + trackHeight, minThumb);
    int range = trackHeight - thumb;
    if (range <= 0)
        return offset;
    offset = int(float(y - thumb / 2) / float(range) * float(limit));
    return std::max(std::min(offset, 0), limit);
}

namespace {

int PageRow(const BrowserGrid& grid)
{
    // At least 2 keeps the page division below from dividing by zero.
    return std::max(grid.rowHeight, 2);
}

}  // namespace

int HomeOffset(const BrowserGrid& grid)
{
    // One row above 0 is an overscroll past the top, which the spring step brings back to 0.
    // EndOffset likewise lands one row past the limit.
    return PageRow(grid);
}

int EndOffset(const BrowserGrid& grid, int limit)
{
    return limit - PageRow(grid);
}

int PageDownOffset(const BrowserGrid& grid, int offset, int clientHeight)
{
    int h = PageRow(grid);
    int page = std::max(clientHeight / h, 1);
    // offset / h truncates to whole rows: with h 200, client 650 and offset -250, -1 - 3 = -4 rows
    // gives -800.
    return h * (offset / h - page);
}

int PageUpOffset(const BrowserGrid& grid, int offset, int clientHeight)
{
    int h = PageRow(grid);
    int page = std::max(clientHeight / h, 1);
    // Not clamped here, so the result can be positive, an overscroll for the spring.
    return h * (offset / h + page);
}
