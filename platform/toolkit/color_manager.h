// CColorManager: the toolkit's global table of 57 colours read by index.
// Entries 0 to 27 are the system colours of those numbers (GetSysColor), 51
// the system's COLOR_BTNFACE and 52 its COLOR_BTNSHADOW; the entries between
// are the toolkit's own mixes of them (see color_table.h for what each
// entry means). Paint managers copy this table into their own and change
// their copy; this table follows the system only.
#pragma once

#include <windows.h>

const int kToolkitColorCount = 57;

class CColorManager {
public:
    // The process's one colour manager.
    static CColorManager& Instance();

    // Entry index; black for an index outside 0 to 56.
    COLORREF GetColor(int index) const;
    // Reads the system colours again (after WM_SYSCOLORCHANGE).
    void RefreshColors();

private:
    CColorManager();

    COLORREF m_colors[kToolkitColorCount];
};

// CColorManager::Instance().GetColor(index).
COLORREF GetToolkitColor(int index);
