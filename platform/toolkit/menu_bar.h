// CXTPMenuBar: the frame's menu bar, a command bar of titles built from a
// menu resource; each title opens its sub-menu as a popup bar. It opens by
// mouse, and by keyboard through the frame's key-menu command: Alt or F10
// selects the first title, Alt with a letter opens the title whose
// mnemonic it is (CMenuTracker handles the keys from there).
#pragma once

#include <windows.h>

#include "platform/toolkit/command_bar.h"

class CXTPMenuBar : public CXTPCommandBar {
public:
    CXTPMenuBar();
    ~CXTPMenuBar() override;

    // Replaces the titles by the top-level items of menu resource id.
    BOOL LoadMenuBar(UINT id);
    HMENU GetMenu() const { return m_menu; }

    // Opens title `index` as if clicked (keyboard: its first item selected).
    void TrackTitle(int index, bool keyboard);
    // The key-menu command: key 0 for Alt or F10, else a mnemonic letter.
    // FALSE when the bar is hidden or no title has that mnemonic.
    BOOL OnKeyMenu(UINT key);

protected:
    void OnControlPressed(int index) override;

private:
    HMENU m_menu = nullptr;
};
