// CCmdTarget: the base of every object with a message map. It routes commands
// (WM_COMMAND from menus, accelerators and controls, and WM_NOTIFY) to the
// handlers of its map; windows add window messages on top (CWnd).
#pragma once

#include <windows.h>

#include "platform/framework/message_map.h"
#include "platform/framework/runtime_class.h"

// Filled instead of calling the handler when OnCmdMsg is asked only whether
// a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// The extra argument of OnCmdMsg for WM_NOTIFY.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Handles command id with code: CN_COMMAND or a control notification for
    // WM_COMMAND, MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY for WM_NOTIFY,
    // MAKELONG(code, WM_REFLECT_BASE + msg) for reflected ones. With
    // handlerInfo the handler is only looked up. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    DECLARE_DYNAMIC(CCmdTarget)

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry of the map chain for message/code/id, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                                    UINT id);
};
