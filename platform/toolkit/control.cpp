/*
 * Keeps a control's caption and its shortcut text apart, splitting the text given at construction
 * or by SetCaption, and reads the mnemonic letter from the caption.
 */
#include "platform/toolkit/control.h"

CXTPControl::CXTPControl(XTPControlType type, UINT id, LPCSTR caption) : m_type(type), m_id(id)
{
    SetCaption(caption);
}

void CXTPControl::SetCaption(LPCSTR caption)
{
    CString text = caption ? caption : "";
    // Only the first tab splits: "&Save\tCtrl+S" gives caption "&Save" and shortcut "Ctrl+S"; a
    // null caption leaves both empty.
    int tab = text.Find('\t');
    if (tab >= 0) {
        m_caption = text.Left(tab);
        m_shortcut = text.Mid(tab + 1);
    } else {
        m_caption = text;
        m_shortcut.Empty();
    }
}

UINT CXTPControl::GetMnemonic() const
{
    const CString& text = m_caption;
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '&')
            continue;
        // A doubled '&' is a literal ampersand and is stepped over, so "A&&B&c" gives 'C'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // The letter may be a UTF-8 sequence (Cyrillic); compare it as a
        // wide character.
        WCHAR wide[2] = {};
        int bytes = (BYTE(text[i + 1]) & 0x80) ? ((BYTE(text[i + 1]) & 0xE0) == 0xC0 ? 2 : 3) : 1;
        CString letter = text.Mid(i + 1, bytes);
        if (MultiByteToWideChar(CP_UTF8, 0, letter, letter.GetLength(), wide, 1) != 1)
            return 0;
        CharUpperBuffW(wide, 1);
        return wide[0];
    }
    return 0;
}
