/*
 * Builds a dialog template in a vector of WORDs. The constructor writes the DLGTEMPLATE header,
 * the empty menu and class, the caption and the font. Each AddControl appends one DWORD-aligned
 * item and raises the header's item count. Adding a control may reallocate the buffer, so a
 * pointer from Get holds only until the next AddControl.
 */
#include "platform/toolkit/dialog_template.h"

#include <cstring>

CDialogTemplate::CDialogTemplate(DWORD style, int cx, int cy, LPCSTR caption)
{
    DLGTEMPLATE head = {};
    head.style = style | DS_SETFONT;
    head.cx = short(cx);
    head.cy = short(cy);
    m_words.resize(sizeof head / sizeof(WORD));
    std::memcpy(m_words.data(), &head, sizeof head);
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the dialog class
    AddText(caption);
    m_words.push_back(8);  // point size
    AddText("MS Shell Dlg");
}

void CDialogTemplate::AddText(LPCSTR text)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    // If the conversion fails, a single zero is written, so the template still gets an empty,
    // terminated string.
    std::vector<WCHAR> wide(size_t(length > 0 ? length : 1), 0);
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    m_words.insert(m_words.end(), wide.begin(), wide.end());
}

void CDialogTemplate::Align()
{
    if (m_words.size() % 2)
        m_words.push_back(0);
}

void CDialogTemplate::AddControl(LPCSTR className, LPCSTR text, UINT id, DWORD style, int x, int y,
                                 int cx, int cy)
{
    Align();
    DLGITEMTEMPLATE item = {};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = short(x);
    item.y = short(y);
    item.cx = short(cx);
    item.cy = short(cy);
    item.id = WORD(id);
    size_t at = m_words.size();
    m_words.resize(at + sizeof item / sizeof(WORD));
    std::memcpy(&m_words[at], &item, sizeof item);
    AddText(className);
    AddText(text);
    m_words.push_back(0);  // no creation data
    reinterpret_cast<DLGTEMPLATE*>(m_words.data())->cdit++;
}
