#include "platform/framework/cmd_target.h"

#include "platform/framework/cmd_ui.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message,
                                                     UINT code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    UINT message = WM_COMMAND;
    UINT notifyCode = LOWORD(code);
    if (UINT(code) != CN_UPDATE_COMMAND_UI && HIWORD(code))
        message = HIWORD(code);
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message, notifyCode, id);
    if (!e)
        return FALSE;
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        handlerInfo->pmf = e->pfn;
        return TRUE;
    }
    switch (e->nSig) {
    case AfxSig_v_v:
        (this->*e->pfn)();
        return TRUE;
    case AfxSig_b_v:
        return (this->*reinterpret_cast<BOOL (CCmdTarget::*)()>(e->pfn))();
    case AfxSig_v_u:
        (this->*reinterpret_cast<void (CCmdTarget::*)(UINT)>(e->pfn))(id);
        return TRUE;
    case AfxSig_b_u:
        return (this->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT)>(e->pfn))(id);
    case AfxSig_cmdui: {
        CCmdUI* ui = static_cast<CCmdUI*>(extra);
        ui->m_bContinueRouting = FALSE;
        (this->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(ui);
        return !ui->m_bContinueRouting;
    }
    case AfxSig_v_nmhdr_pl: {
        AFX_NOTIFY* notify = static_cast<AFX_NOTIFY*>(extra);
        (this->*reinterpret_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(
            notify->pNMHDR, notify->pResult);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
