// CRecentFileList: the most recently opened files, newest first, kept in
// the registry profile and shown in place of the menu item ID_FILE_MRU_FILE1.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/cstring.h"

class CCmdUI;

class CRecentFileList {
public:
    // Entries are stored as entryFormat ("File%d", from 1) in section.
    CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size);

    int GetSize() const { return m_size; }
    // Entry i, empty when there is none.
    const CString& operator[](int i) const { return m_paths.at(size_t(i)); }
    // Puts path first; an entry naming the same file (any case) moves up.
    void Add(LPCSTR path);
    void Remove(int i);
    void ReadList();
    void WriteList();
    // Replaces the placeholder item of ui's menu by one item per entry
    // ("&1 name"); an empty list leaves the placeholder, disabled.
    void UpdateMenu(CCmdUI* ui);

private:
    UINT m_start;
    CString m_section, m_entryFormat;
    int m_size;
    std::vector<CString> m_paths;
};
