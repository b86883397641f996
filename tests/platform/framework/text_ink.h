// The ink of one line of text, for checking how a window shows a text: the
// columns of a band that hold a pixel unlike the colour most of its row
// has (the fills behind texts change from row to row only), read off the
// display or off the same text drawn apart.
#pragma once

#include <windows.h>

#include <string>

#include "screen_shot.h"

// How wide the ink in band (screen coordinates, held by the shot) is: from
// its first column with ink to its last; 0 without ink.
int InkWidthIn(const ScreenShot& shot, const RECT& band);
// The smallest rectangle (screen coordinates) holding the ink of band: the
// pixels unlike the one their row has at column background, beside the
// text on its fill. Empty without ink.
RECT InkBounds(const ScreenShot& shot, const RECT& band, int background);
// Whether ink (InkBounds of the same shot and background) ends with an
// ellipsis: its last 8 columns hold ink on two rows at most, where the
// letters of a name take more.
bool InkEndsWithDots(const ScreenShot& shot, const RECT& ink, int background);
// How wide the ink of text (UTF-8) drawn on one line in font is: with
// prefixes, "&" marks the next letter as a mnemonic, as menus and buttons
// take it; without, the text is drawn as it is.
int InkWidthOfText(HFONT font, const std::string& text, bool prefixes);
