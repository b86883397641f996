// Where the main window opens: the rule that turns the placement stored in
// the profile ("Frame": "Status", "Top", "Left", "Bottom", "Right") into the
// initial show command and window rectangle.
#pragma once

#include <windows.h>

// What the profile holds; a value equal to its default (Status -1, the
// edges -10) counts as missing.
struct StoredPlacement {
    int status = -1;
    int top = -10;
    int left = -10;
    int bottom = -10;
    int right = -10;
};

// The screen the window opens on.
struct ScreenMetrics {
    RECT workArea;
    int screenWidth;
    int screenHeight;
    int iconWidth;
    int iconHeight;
};

struct FramePlacement {
    int showCommand;     // SW_SHOWMAXIMIZED when the stored placement is not used
    BOOL useRectangle;   // x, y, width and height hold the window's rectangle
    int x, y, width, height;
};

const int kPlacementStatusDefault = -1;
const int kPlacementEdgeDefault = -10;

// The sizes a stored frame may have: smaller is no usable frame, larger is
// beyond what the window system draws.
const int kFrameWidthMinimum = 200;
const int kFrameHeightMinimum = 150;
const int kFrameSizeMaximum = 32767;

// The stored rectangle is in work-area coordinates; x and y are limited to
// the screen size less an icon (no lower limit). A placement the user could
// never reach opens maximised: a missing value, a show command other than
// normal, minimised or maximised, a width or height outside the sizes
// above, or a rectangle of which less than an icon's width and height lies
// inside the work area.
FramePlacement ChooseFramePlacement(const StoredPlacement& stored, const ScreenMetrics& screen);
