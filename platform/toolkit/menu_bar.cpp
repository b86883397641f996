/*
 * A menu bar whose titles are built from a menu resource. It keeps the loaded menu alive, because
 * popup titles were given its sub-menu handles, and destroys it on reload or destruction. Clicks
 * and the key-menu command both start a CMenuTracker loop over the titles, and the command id that
 * loop returns is executed through the command bars.
 */
#include "platform/toolkit/menu_bar.h"

#include "platform/framework/module.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/menu_item.h"
#include "platform/toolkit/menu_tracker.h"

CXTPMenuBar::CXTPMenuBar() : CXTPCommandBar(xtpBarTypeMenuBar) {}

CXTPMenuBar::~CXTPMenuBar()
{
    if (m_menu)
        ::DestroyMenu(m_menu);
}

BOOL CXTPMenuBar::LoadMenuBar(UINT id)
{
    // The menu is loaded before anything is cleared, so a missing resource leaves the current bar
    // untouched.
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    if (!menu)
        return FALSE;
    // The controls are removed before the old menu is destroyed, because popup controls hold
    // handles to its sub-menus.
    RemoveAllControls();
    if (m_menu)
        ::DestroyMenu(m_menu);
    m_menu = menu;
    m_barId = id;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        CMenuItem item;
        // Separators and unreadable items add no title, so control indices can differ from menu
        // positions.
        if (!ReadMenuItem(menu, i, item) || item.separator)
            continue;
        // Sub-menus become popup titles with id 0; plain top-level items become buttons that carry
        // their command id.
        if (item.subMenu)
            AddControl(xtpControlPopup, 0, item.text)->SetSubMenu(item.subMenu);
        else
            AddControl(xtpControlButton, item.id, item.text);
    }
    RecalcFrame();
    return TRUE;
}

void CXTPMenuBar::TrackTitle(int index, bool keyboard)
{
    CXTPControl* title = GetControl(index);
    if (!title)
        return;
    // A title without a sub-menu runs like a button instead of starting a tracker.
    if (title->GetType() != xtpControlPopup) {
        ExecuteControl(title);
        return;
    }
    CMenuTracker tracker(m_commandBars, GetCommandTarget(), this);
    // Passing true opens the title at once; the tracker's loop returns the chosen id, or 0 if
    // nothing was chosen.
    UINT id = tracker.TrackMenuBar(index, true, keyboard);
    if (id && m_commandBars)
        m_commandBars->ExecuteCommand(id);
}

void CXTPMenuBar::OnControlPressed(int index)
{
    TrackTitle(index, false);
}

BOOL CXTPMenuBar::OnKeyMenu(UINT key)
{
    // Returning FALSE lets the caller fall back to the default handling.
    if (!m_hWnd || !IsWindowVisible() || GetControlCount() == 0)
        return FALSE;
    int index = 0;
    bool open = false;
    // Key 0 selects title 0 without opening it. A letter is upper-cased and compared with each
    // title's mnemonic, and the first match wins; for example, 'f' matches a title whose mnemonic
    // is 'F'.
    if (key != 0) {
        WCHAR wide = WCHAR(key);
        CharUpperBuffW(&wide, 1);
        index = -1;
        for (int i = 0; i < GetControlCount() && index < 0; ++i)
            if (GetControl(i)->GetMnemonic() == wide)
                index = i;
        if (index < 0)
            return FALSE;
        open = true;
    }
    CMenuTracker tracker(m_commandBars, GetCommandTarget(), this);
    // Keyboard mode is always passed here, so an opened title has its first item selected.
    UINT id = tracker.TrackMenuBar(index, open, true);
    if (id && m_commandBars)
        m_commandBars->ExecuteCommand(id);
    return TRUE;
}
