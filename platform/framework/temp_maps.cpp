/*
 * Frees the temporary wrappers of five handle families in one call: windows, DCs, GDI objects,
 * menus and image lists.
 */
#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/image_list.h"
#include "platform/framework/menu.h"
#include "platform/framework/wnd.h"

void AfxDeleteTempMaps()
{
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
}
