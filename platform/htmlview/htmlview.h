// The HTML display control: child windows of the class HTMLVIEW_CLASS that
// show an HTML page. Until a page file is loaded a window shows its own
// window text as HTML. HTMLVIEW_LOADFILE loads a file; a click on a link is
// sent to the parent as WM_NOTIFY with HTMLVIEW_LINKCLICKED. The control is
// registered once per process with HtmlViewInitialize.
#pragma once

#include <windows.h>

#define HTMLVIEW_CLASS "QHTM_Window_Class_001"

// wParam 0, lParam the full path (LPCSTR, UTF-8) of an HTML file in UTF-8:
// loads and shows it, scrolled to the top, with its images and style sheets
// read from the file's folder. Returns TRUE when the file was read and is
// shown; when it cannot be read, FALSE and the window keeps what it showed.
// A page nested deeper than any real page (elements or tables) is refused
// before it is laid out: FALSE, and the window shows nothing.
#define HTMLVIEW_LOADFILE 1026

// WM_NOTIFY code of a link click; lParam points to an HTMLVIEW_LINK.
#define HTMLVIEW_LINKCLICKED 1

struct HTMLVIEW_LINK {
    NMHDR hdr;          // the control's window, id and HTMLVIEW_LINKCLICKED
    LPCSTR linkText;    // the link as written in the page (href); null when empty
    LRESULT result;     // 0 on sending; the parent sets 1 to let the control
                        // open a web ("http:", "https:") or mail ("mailto:")
                        // link itself through the shell
};

// Registers the window class for instance (a global class, so dialogs of any
// module can hold the control). TRUE when the class is registered, also when
// it was already.
BOOL HtmlViewInitialize(HINSTANCE instance);
