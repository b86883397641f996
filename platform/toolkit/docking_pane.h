// CDockingPane: one pane of a docking-pane manager, known by its id. It has
// a title (the string resource of its id when the manager creates it),
// options, the caption buttons its caption shows and, once the frame
// attaches one, the window that fills its client area. Where the pane is
// (docked, floating, closed) is the manager's layout: ask the manager
// (IsPaneClosed, IsPaneFloating, ShowPane, ClosePane).
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"
#include "platform/framework/wnd.h"
#include "platform/toolkit/docking_caption_button.h"

class CDockingPaneManager;

// Pane options.
const DWORD DockingPaneNoCloseable = 0x1;  // the close button is disabled
const DWORD DockingPaneNoHideable = 0x2;   // the auto-hide button is disabled

class CDockingPane {
public:
    // manager may be null for a pane drawn on its own (tests).
    CDockingPane(CDockingPaneManager* manager, UINT id, LPCSTR title);
    CDockingPane(const CDockingPane&) = delete;
    CDockingPane& operator=(const CDockingPane&) = delete;

    UINT GetID() const { return m_id; }
    const CString& GetTitle() const { return m_title; }
    void SetTitle(LPCSTR title) { m_title = title; }
    DWORD GetOptions() const { return m_options; }
    // Also enables or disables the caption buttons.
    void SetOptions(DWORD options);

    // Makes wnd the pane's content: it becomes a child of the window that
    // shows the pane, fills the pane's client area from then on, and is
    // shown and hidden with the pane. Null detaches the current window.
    void Attach(CWnd* wnd);
    // The attached window, or null.
    HWND GetChildHwnd() const { return m_child; }

    CDockingCaptionButtons& GetCaptionButtons() { return m_buttons; }
    CDockingPaneManager* GetManager() const { return m_manager; }

private:
    friend class CDockingPaneManager;

    CDockingPaneManager* m_manager;
    UINT m_id;
    CString m_title;
    DWORD m_options = 0;
    HWND m_child = nullptr;
    CDockingCaptionButtons m_buttons;
    // The frame has been told (35302, action 1) since the pane last became
    // visible.
    bool m_notified = false;
};
