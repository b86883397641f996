// The kinds and positions of command bars, shared by the bars and the
// paint managers that draw them.
#pragma once

// What a bar is.
enum XTPBarType {
    xtpBarTypeMenuBar = 0,  // the frame's menu bar
    xtpBarTypeNormal = 1,   // a toolbar
    xtpBarTypePopup = 2,    // a popup menu
};

// Where a bar is.
enum XTPBarPosition {
    xtpBarTop = 0,
    xtpBarBottom = 1,
    xtpBarLeft = 2,
    xtpBarRight = 3,
    xtpBarFloating = 4,
    xtpBarPopup = 5,
    xtpBarNone = 6,  // hidden, or not placed yet
};

inline bool IsVerticalPosition(XTPBarPosition p)
{
    return p == xtpBarLeft || p == xtpBarRight;
}

// Which edges of the frame bars may dock on (EnableDocking).
enum : unsigned {
    xtpFlagAlignTop = 0x1,
    xtpFlagAlignBottom = 0x2,
    xtpFlagAlignLeft = 0x4,
    xtpFlagAlignRight = 0x8,
    xtpFlagAlignAny = 0xF,
    xtpFlagFloating = 0x10,
};

// The state of a control as the paint manager draws it.
struct XTPControlState {
    int selected = 0;  // 0 no, 1 under the mouse, 2 chosen from the keyboard
    int pressed = 0;   // 0 no, 1 by the mouse, 2 by the keyboard
    bool enabled = true;
    bool checked = false;
    bool poppedUp = false;  // its popup is open
    XTPBarType barType = xtpBarTypeNormal;
    XTPBarPosition barPosition = xtpBarTop;
};

// Kinds of expand button (DrawExpandButton).
enum XTPExpandKind {
    xtpExpandToolbar = 0,    // at the end of a toolbar: shows the controls that do not fit
    xtpExpandCustomize = 1,  // the customize button at the end of that popup
};
