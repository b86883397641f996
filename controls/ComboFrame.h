// The frame and drop button that the skinned combo box paints over the
// system's drawing, apart from the window.
#pragma once

#include <windows.h>

#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"

// The looks of the combo box's frame.
enum ComboFrameState {
    ComboNormal = 1,   // neither hot nor focused
    ComboHot = 2,      // the mouse is over it or it has the focus
    ComboDropped = 3,  // hot with its list open
};

// Paints the frame, the body border and the drop button (dropWidth pixels
// wide) of a combo box whose client rectangle is client.
void DrawComboFrame(CDC* dc, const CRect& client, int state, BOOL enabled, int dropWidth);
// Shrinks r to the area in which the system draws the selected text.
void ComboTextRect(RECT* r);
