// CBrowsePane: the dialog of docking pane 255 "Обзор". It holds nothing but
// the film strip, which fills it, and links the strip to the rest of the
// program: the main frame hands it the input files, the current file, the
// wheel and the dimmed state, and a click on a cell opens that file in the
// pane's document (nothing without one).
#pragma once

#include <windows.h>

#include "browser/FilmStrip.h"
#include "controls/SkinPanelDialog.h"
#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"

class CBrowsePane : public CSkinPanelDialog {
public:
    explicit CBrowsePane(CWnd* parent = nullptr);
    ~CBrowsePane() override;

    BOOL OnInitDialog() override;

    // The strip shows files; reset: the current file changed, so first no
    // selection and back to the first cell.
    void SetFileList(const CStringArray& files, BOOL reset);
    // The document's photo is path (empty: none): the strip selects it and
    // scrolls it into view, or selects nothing when it does not list it.
    void SelectFile(const CString& path);
    // A wheel message of the main frame (screen coordinates) for the strip
    // while the pane is visible; 1 when it was passed on.
    int ForwardMouseWheel(UINT keys, short delta, int screenX, int screenY);
    // The strip repaints, dimmed or not.
    void InvalidateStrip(BOOL dimmed);

    CFilmStrip& GetFilmStrip() { return m_strip; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    CFilmStrip m_strip;
};
