// The thumbnail browser's grid arithmetic: cells, rows, hit tests and the
// vertical scroll offset (0 at the top, negative when scrolled down,
// positive only while overscrolled past the top and below the limit only
// while overscrolled past the end). Kept apart from the window so the rules
// can be checked one by one.
#pragma once

struct BrowserGrid {
    int columns = 4;
    int cellWidth = 0;  // (client width - 10) / columns: the right 10 pixels hold the scroll bar
    int rowHeight = 0;  // (int)(cell width x aspect)
};

// Cells per row for a client width: one per 150 pixels, 1 to 8.
int ColumnsForWidth(int clientWidth);

BrowserGrid MakeGrid(int clientWidth, int columns, float aspect);

// Rows of a listing; an empty listing still counts one row.
int RowCount(int items, int columns);

// client bottom - rows x row height, 16 higher with the favourites bar.
int ScrollLimit(int clientBottom, int items, const BrowserGrid& grid, bool favourites);

// The item index of the cell under a client point (not compared with the
// item count: a point below the last item gives an index past it); -1 when
// the cells have no size (a window too narrow for one), never a division by 0.
int HitTestCell(const BrowserGrid& grid, int x, int y, int scrollOffset);

// One 15 ms step of the overscroll spring: past the end a fifth of the gap
// closes (snapping within 4 pixels); past the top the offset shrinks to 5/7
// (snapping below 5).
int SpringStep(int offset, int limit);

// Whether the offset lies outside [min(limit, 0), 0], where the spring acts.
bool IsOverscrolled(int offset, int limit);

// One wheel notch: step pixels up for a positive delta, down for a negative
// one, whatever its size; kept within [limit, 0]. The browser steps by 40,
// the folder list by 20.
int WheelStep(int offset, int limit, int delta, int step);

// The scroll offset that puts the thumb's middle at y in a track of the
// given height (a scroll-bar press away from the thumb, or a thumb drag with
// y already corrected by the grab offset); the offset unchanged when the
// thumb fills the track. The thumb is at least minThumb long (browser 20,
// folder list 18).
int TrackToOffset(int offset, int limit, int trackHeight, int y, int minThumb);

// Paging keys: h' = max(row height, 2), p = max(client height / h', 1) rows.
int HomeOffset(const BrowserGrid& grid);
int EndOffset(const BrowserGrid& grid, int limit);
int PageDownOffset(const BrowserGrid& grid, int offset, int clientHeight);
int PageUpOffset(const BrowserGrid& grid, int offset, int clientHeight);
