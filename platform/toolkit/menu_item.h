// Reading one item of a menu: what the command bars build their controls
// and lists from.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

struct CMenuItem {
    UINT id = 0;
    CString text;  // with its '&' marks and the shortcut after a tab
    HMENU subMenu = nullptr;
    bool separator = false;
    UINT state = 0;  // MFS_ bits
};

// Item `position` of menu; FALSE when there is none.
BOOL ReadMenuItem(HMENU menu, int position, CMenuItem& item);

// Calls visit(id, text) for every command item of menu and its sub-menus,
// in menu order, until it answers true (then true).
template <typename Visit>
bool WalkMenuCommands(HMENU menu, Visit visit)
{
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        CMenuItem item;
        if (!ReadMenuItem(menu, i, item) || item.separator)
            continue;
        if (item.subMenu) {
            if (WalkMenuCommands(item.subMenu, visit))
                return true;
        } else if (visit(item.id, static_cast<LPCSTR>(item.text))) {
            return true;
        }
    }
    return false;
}
