// The fixed colours the skin paints with. They are constants of the program:
// never read from the system or the registry.
#pragma once

#include <windows.h>

// Dialog panel, embedded-dialog fill, static-control brush, button
// backgrounds outside the bottom bar, slider background.
const COLORREF ColourPanel = RGB(132, 137, 150);
// Dialog surround, caption and bottom bar; bottom-bar button backgrounds; the
// combo box's resting drop button.
const COLORREF ColourSurround = RGB(80, 85, 100);
// Background of edits and combo boxes and of the combo's drop-down list.
const COLORREF ColourField = RGB(203, 207, 218);
// Caption labels, the combo box's hot drop button, slider accents.
const COLORREF ColourAccent = RGB(86, 152, 233);
// Command-bar and docking-pane themes.
const COLORREF ColourThemeAccent = RGB(85, 152, 233);
const COLORREF ColourThemeHot = RGB(124, 191, 255);
// The filled part of a slider's track; progress fills.
const COLORREF ColourSliderFill = RGB(86, 152, 223);
// Innermost and middle rings of the dialog panel.
const COLORREF ColourRingLight = RGB(120, 126, 136);
const COLORREF ColourRingDark = RGB(92, 97, 105);
// Combo-box outline and drop-button separator; scroll bars.
const COLORREF ColourControlFrame = RGB(57, 69, 82);
// The combo box's drop button while its list is open; scroll bars.
const COLORREF ColourDroppedButton = RGB(132, 168, 199);
// The dialog's close box while it takes no clicks: its resting cross
// RGB(217,220,226) halfway to the surround.
const COLORREF ColourCloseBoxDisabled = RGB(148, 152, 163);
// Outer frame of push-button faces and of check boxes.
const COLORREF ColourButtonOutline = RGB(30, 31, 32);
