// The frame a skinned dialog paints over its client area, apart from the
// window: the dark surround, the 30-pixel caption area with the title and a
// close box, and the lighter rounded panel with three rings (or, for a
// dialog embedded in another window, one flat panel fill).
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/geometry.h"

struct DialogFrameLook {
    BOOL embedded = FALSE;     // a child dialog: panel fill only
    BOOL bottomBar = TRUE;     // the panel stops above a 38-pixel bottom bar
    BOOL highlighted = FALSE;  // the reddish caption
    BOOL closeHover = FALSE;   // the mouse is over the close box
    BOOL closeEnabled = TRUE;  // the close box takes clicks; dimmed when not
};

// Height of the painted caption area; children are moved below it.
const int kDialogCaptionHeight = 30;
// Height of the bottom bar under the panel of a dialog that has one.
const int kDialogBottomBarHeight = 38;

// The close box of a dialog whose client area is width pixels wide.
CRect DialogCloseBox(int width);
// Paints the frame over a client area of width × height, the title in font.
void PaintDialogFrame(CDC* dc, int width, int height, const DialogFrameLook& look,
                      const CString& title, CFont* font);
