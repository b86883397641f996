// CCmdUI: one user-interface element of a command (a menu item, a toolbar
// button, ...) while its state is being updated. Command targets answer with
// ON_UPDATE_COMMAND_UI handlers that call Enable, SetCheck and SetText; a
// command that nobody handles is disabled.
#pragma once

#include <windows.h>

#include "platform/framework/cmd_target.h"

class CMenu;
class CWnd;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    // Lets the command's next target in the route see the update as well.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks target (and its route) for the state; with disableIfNoHandler a
    // command that has no handler at all is disabled.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;        // position in the menu
    CMenu* m_pMenu = nullptr; // the menu being updated, or null
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr; // the window being updated when not a menu
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// ON_UPDATE_COMMAND_UI(id, fn): void fn(CCmdUI*).
#define ON_UPDATE_COMMAND_UI(id, fn) \
    AFX_CMD_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AfxSig_cmdui, void(CCmdUI*), fn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, last, fn) \
    AFX_CMD_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, last, AfxSig_cmdui, void(CCmdUI*), fn)

// Updates every item of popup menu (WM_INITMENUPOPUP) through target's route.
void AfxUpdateMenuCommands(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler);
