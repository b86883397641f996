// The look of a skinned button apart from its window: the state flags that
// choose the colours and the painting of push buttons (gradient faces, the
// two small glyph buttons "%+" and "%-", an optional image-list cell), check
// boxes and radio buttons. CSkinButton keeps the flags current and paints
// through it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"

class SkinButtonFace {
public:
    virtual ~SkinButtonFace() = default;

    // Paints the whole button into item rectangle r, in the font selected
    // into dc. images and the image index give an optional picture.
    void Paint(CDC* dc, const CRect& r, const CString& caption, HIMAGELIST images);
    // Draws a push button's caption inside r (item is the whole button).
    virtual void DrawCaption(CDC* dc, LPCSTR text, const RECT* item, RECT* r, BOOL pressed,
                             BOOL disabled);

    BOOL m_checkBox = FALSE;      // check-box style at subclass time
    BOOL m_radio = FALSE;         // radio style at subclass time
    BOOL m_checked = FALSE;       // check state of a check box or radio button
    BOOL m_default = FALSE;       // the dialog's default push button
    BOOL m_pressed = FALSE;       // from the last paint request: selected
    BOOL m_focused = FALSE;       // from the last paint request: focused
    BOOL m_disabled = FALSE;      // from the last paint request: disabled
    BOOL m_hover = FALSE;         // the mouse is over the button
    BOOL m_accent = FALSE;        // reddish push-button face; set by the owner
    COLORREF m_captionColour = 0; // push-button caption colour
    BOOL m_bottomBar = FALSE;     // the button sits in its dialog's bottom bar
    BOOL m_highlight = FALSE;     // always the focused face; set by the owner
    BOOL m_glyphCaption = FALSE;  // the caption is "%+" or "%-"
    int m_imageIndex = -1;        // image-list cell to draw; -1 none

private:
    void PaintGlyphButton(CDC* dc, const CRect& r, BOOL minus);
    void PaintPushButton(CDC* dc, const CRect& r, const CString& caption, HIMAGELIST images);
    void PaintCheckOrRadio(CDC* dc, const CRect& r, const CString& caption);

    // The paint in progress shows an image-list cell left of the caption.
    BOOL m_imageShown = FALSE;
};
