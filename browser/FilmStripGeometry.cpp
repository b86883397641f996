/*
 * Integer arithmetic for the film strip, kept apart from the window: the cell width from the
 * strip's height, the scroll limit, clamping, hit tests, the visible range and the new offset
 * after each kind of click, wheel or arrow scroll. Each offset-producing function ends in
 * ClampStripOffset against StripLimit, so its result lies in [limit, 0] when the cells overflow
 * the client and is 0 when they all fit, since a positive limit is then overridden by the zero
 * check.
 */
#include "browser/FilmStripGeometry.h"

namespace {

const int kArrowZone = 10;

}  // namespace

int StripCellWidth(int clientHeight)
{
    // Example: a 60-pixel strip gives 60 / 0.75 = 80-pixel cells; a 61-pixel one gives 81.33,
    // truncated to 81.
    return int(double(clientHeight) / 0.75);
}

int StripLimit(int clientWidth, int files, int cellWidth)
{
    // Example: a 500-pixel client with 10 files of 80 gives -300, the offset that puts the last
    // cell's right edge on the client's right edge.
    return clientWidth - files * cellWidth;
}

int ClampStripOffset(int offset, int limit)
{
    // The limit is applied first, so a positive limit (all cells fit) is then overridden by the
    // zero check below.
    if (offset < limit)
        offset = limit;
    if (offset > 0)
        offset = 0;
    return offset;
}

int StripHitTest(int x, int offset, int cellWidth, int files)
{
    if (files <= 0 || cellWidth <= 0)
        return -1;
    // Example: x 50, offset -300, width 80 gives column 4; a point past the last cell is clamped
    // to the last file rather than reported as none.
    int column = (x - offset) / cellWidth;
    if (column < 0)
        column = 0;
    if (column > files - 1)
        column = files - 1;
    return column;
}

int StripArrowZone(int x, int clientWidth)
{
    if (x < kArrowZone)
        return 0;
    if (x >= clientWidth - kArrowZone)
        return 1;
    return -1;
}

void StripVisibleRange(int offset, int cellWidth, int clientWidth, int files, int& first, int& last)
{
    first = 0;
    last = -1;
    if (cellWidth <= 0 || files <= 0 || clientWidth - offset <= 0)
        return;
    // Cell i spans [offset + i x w, offset + i x w + w + 1): it overlaps the
    // client when i x w > -offset - w - 1 and i x w < clientWidth - offset.
    const int before = -offset - cellWidth - 1;
    // Example: offset -300, width 80 gives before = 219 and first = 3; cell 3 spans [-60, 21) and
    // overlaps, cell 2 spans [-140, -59) and does not.
    first = before < 0 ? 0 : before / cellWidth + 1;
    // Ceiling division of clientWidth - offset by the cell width: with client 500 and offset -300,
    // (800 + 79) / 80 - 1 = 9, then capped to the last file.
    last = (clientWidth - offset + cellWidth - 1) / cellWidth - 1;
    if (last > files - 1)
        last = files - 1;
}

int StripOffsetAfterClick(int offset, int selected, int cellWidth, int clientWidth, int files)
{
    if (selected < 0)
        return 0;
    const int left = offset + cellWidth * selected;
    // Example: offset 0, cell 7 of width 80 in a 500-pixel client starts at 560, so the offset
    // becomes 500 - 640 = -140 and cell 7 ends at the right edge.
    if (left + cellWidth > clientWidth)
        offset = clientWidth - cellWidth * (selected + 1);
    else if (left < 0)
        offset = -(cellWidth * selected);
    return ClampStripOffset(offset, StripLimit(clientWidth, files, cellWidth));
}

int StripOffsetToShow(int offset, int selected, int cellWidth, int clientWidth, int files)
{
    if (selected < 0)
        return 0;
    const int left = offset + cellWidth * selected;
    // Example: cell 7 beyond the right edge gives (1 - 7) x 80 = -480, which with 10 files is
    // clamped to -300, so the cell lands further right than second.
    if (left + cellWidth > clientWidth)
        offset = (1 - selected) * cellWidth;
    else if (left < 0)
        offset = clientWidth - cellWidth * (selected + 2);
    return ClampStripOffset(offset, StripLimit(clientWidth, files, cellWidth));
}

int StripWheelOffset(int offset, int delta, int cellWidth, int limit)
{
    if (delta > 0)
        offset += cellWidth / 2;
    else if (delta < 0)
        offset -= cellWidth / 2;
    return ClampStripOffset(offset, limit);
}

int StripArrowOffset(int offset, int arrow, int step, int limit)
{
    // Any arrow other than 0 scrolls toward the end.
    offset += arrow == 0 ? step : -step;
    return ClampStripOffset(offset, limit);
}
