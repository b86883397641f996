// The film strip's arithmetic: one row of cells, as high as the strip and
// 4/3 as wide, scrolled sideways by an offset that is 0 or negative and never
// below the limit (the client width minus the width of all cells). Kept
// apart from the window, and free of Win32, so every rule can be checked
// on its own.
#pragma once

// Cell width for a strip of the given height: height / 0.75, truncated.
int StripCellWidth(int clientHeight);
// Client width - files x cell width.
int StripLimit(int clientWidth, int files, int cellWidth);
// Below the limit becomes the limit; then a positive offset becomes 0.
int ClampStripOffset(int offset, int limit);
// The file under client x: column (x - offset) / cell width, kept within
// [0, files - 1]; -1 for an empty list or cells without width.
int StripHitTest(int x, int offset, int cellWidth, int files);
// Which arrow zone client x lies in: 0 the left 10 columns, 1 the right 10,
// -1 neither.
int StripArrowZone(int x, int clientWidth);
// The first and last file whose cell (cell width + 1 wide) overlaps
// [0, clientWidth); last < first when none does.
void StripVisibleRange(int offset, int cellWidth, int clientWidth, int files, int& first, int& last);

// After a click or a new list: with no selection 0; otherwise the selected
// cell is moved just into view (ending at the right edge or starting at the
// left one), then clamped.
int StripOffsetAfterClick(int offset, int selected, int cellWidth, int clientWidth, int files);
// After the document opened a file: with no selection 0; a cell out of view
// on the right becomes the second from the left, one out of view on the
// left ends one cell before the right edge; then clamped.
int StripOffsetToShow(int offset, int selected, int cellWidth, int clientWidth, int files);
// One wheel message: half a cell toward the start for a positive delta,
// toward the end for a negative one, whatever its size; clamped.
int StripWheelOffset(int offset, int delta, int cellWidth, int limit);
// Scrolling by an arrow zone, toward its end (0 left, 1 right) by step
// pixels: half a cell for the press, a whole cell for every repeat; clamped.
int StripArrowOffset(int offset, int arrow, int step, int limit);
