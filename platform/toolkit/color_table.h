// CColorTable: the 57 indexed colours of a paint manager. Defaults come from
// the colour manager; a theme changes entries in its own table only.
//
// What the entries past the system colours stand for (0 to 27 are the
// system colours of the same numbers, so 15 is the button face, 18 the
// button text):
//   28 bar background (light end of gradients)   29 bar background (dark end)
//   30 popup expand strip                        31 selected or pressed control
//   32 frame of a selected control               33 hot control
//   34 control pressed from the keyboard         35 checked control
//   36 control whose popup is open               37 frame of a checked control
//   38 gripper dots                              39 separator line
//   40 disabled text                             41 popup body
//   42 popup icon column                         43 frames and outlines
//   44 text of controls                          45 glyph on a selected control
//   46 glyph on a plain control                  47 text of a hot control
//   48 pane caption                              49 pane caption text
//   50 frame of a pressed control                51 face (COLOR_BTNFACE)
//   52 shadow (COLOR_BTNSHADOW)                  53 dark shadow
//   54 tab face                                  55 active tab and focus
//   56 inactive tab highlight
#pragma once

#include <windows.h>

#include "platform/toolkit/color_manager.h"

class CColorTable {
public:
    CColorTable() { LoadDefaults(); }

    // Copies the defaults from the colour manager.
    void LoadDefaults();
    // Entry index; black outside 0 to 56.
    COLORREF Get(int index) const;
    // Ignored outside 0 to 56.
    void Set(int index, COLORREF colour);

private:
    COLORREF m_colors[kToolkitColorCount];
};
