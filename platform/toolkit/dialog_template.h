// CDialogTemplate: a dialog template built in memory (DLGTEMPLATE with its
// items), for the toolkit's own dialogs, which have no resources of their
// own. Texts are UTF-8; sizes are dialog units; the font is the dialog font.
#pragma once

#include <windows.h>

#include <vector>

class CDialogTemplate {
public:
    CDialogTemplate(DWORD style, int cx, int cy, LPCSTR caption);

    // className: a system class name ("BUTTON", "LISTBOX", WC_TABCONTROLA...).
    void AddControl(LPCSTR className, LPCSTR text, UINT id, DWORD style, int x, int y, int cx, int cy);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void AddText(LPCSTR text);
    void Align();

    std::vector<WORD> m_words;
};
