/*
 * Registers the window class behind every HTML control, once per process; ClassProc then attaches
 * a CHtmlViewWindow to each new window.
 */
#include "htmlview.h"

#include "html_view_window.h"

BOOL HtmlViewInitialize(HINSTANCE instance)
{
    WNDCLASSEXA existing = {sizeof existing};
    // A class already registered counts as success.
    if (GetClassInfoExA(instance, HTMLVIEW_CLASS, &existing))
        return TRUE;
    WNDCLASSEXA windowClass = {sizeof windowClass};
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = CHtmlViewWindow::ClassProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = HTMLVIEW_CLASS;
    return RegisterClassExA(&windowClass) != 0;
}
