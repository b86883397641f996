/*
 * Reads an item's type, id, text, sub-menu and state with one GetMenuItemInfo call by position.
 */
#include "platform/toolkit/menu_item.h"

BOOL ReadMenuItem(HMENU menu, int position, CMenuItem& item)
{
    char text[256] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU | MIIM_STATE;
    info.dwTypeData = text;
    // The length passed is one less than the buffer, so the zero-filled last byte always remains a
    // terminator.
    info.cch = sizeof text - 1;
    if (!::GetMenuItemInfoA(menu, UINT(position), TRUE, &info))
        return FALSE;
    item.id = info.wID;
    item.text = text;
    item.subMenu = info.hSubMenu;
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.state = info.fState;
    return TRUE;
}
