/*
 * An MFC frame that owns one command-bars object, created by InitCommandBars once the window
 * exists and deleted in OnDestroy. Several hooks feed the bars: command routing claims the bars'
 * own commands, Alt key-downs and the key-menu system command go to their menu handling, idle
 * updates refresh bar states, and setting or colour changes refresh colours, metrics and layout
 * before a full redraw.
 */
#include "platform/toolkit/frame_wnd.h"

#include "platform/framework/cmd_ui.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/paint_manager.h"

IMPLEMENT_DYNCREATE(CXTPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CXTPFrameWnd, CFrameWnd)
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChange)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSettingChange)
END_MESSAGE_MAP()

CXTPFrameWnd::~CXTPFrameWnd()
{
    // OnDestroy nulls the pointer after deleting it, so when OnDestroy has run this delete does
    // nothing.
    delete m_commandBars;
}

BOOL CXTPFrameWnd::InitCommandBars()
{
    // Needs a window handle, so it must be called after creation, and it refuses a second creation
    // so the owned object is never replaced.
    if (m_commandBars || !m_hWnd)
        return FALSE;
    m_commandBars = CXTPCommandBars::CreateCommandBars();
    // A failed attach deletes the object and resets the pointer, leaving the frame uninitialised
    // so the call can be tried again.
    if (!m_commandBars->AttachFrame(this)) {
        delete m_commandBars;
        m_commandBars = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CXTPFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The items of the list of bars are the command bars' own.
    if (m_commandBars && m_commandBars->IsToolkitCommand(id)) {
        if (code == CN_COMMAND) {
            // A null handlerInfo marks a real dispatch rather than a query for a handler, so the
            // command runs only then; in both cases TRUE tells the router the id is handled.
            if (!handlerInfo)
                m_commandBars->ExecuteCommand(id);
            return TRUE;
        }
        // Update requests for these ids are claimed without touching the CCmdUI, so the frame's
        // own handlers never set their state.
        if (code == int(CN_UPDATE_COMMAND_UI))
            return TRUE;
    }
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CXTPFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Only Alt chords other than the Alt key itself, Alt+F4 and Alt+Space are translated; those
    // three go on to the system.
    if (msg->message == WM_SYSKEYDOWN && m_commandBars && (HIWORD(msg->lParam) & KF_ALTDOWN) &&
        msg->wParam != VK_MENU && msg->wParam != VK_F4 && msg->wParam != VK_SPACE) {
        BYTE keys[256] = {};
        WCHAR text[4] = {};
        ::GetKeyboardState(keys);
        // With Alt and Ctrl cleared, ToUnicode yields the key's plain character in the current
        // layout instead of a control or AltGr character.
        keys[VK_MENU] = keys[VK_LMENU] = keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
        // Bits 16 to 23 of lParam are the scan code; only a result of exactly one character is
        // offered to the bars, so dead keys and multi-character results fall through.
        if (::ToUnicode(UINT(msg->wParam), (HIWORD(msg->lParam) & 0xFF), keys, text, 4, 0) == 1 &&
            m_commandBars->OnKeyMenu(text[0]))
            return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

void CXTPFrameWnd::OnSysCommand(UINT id, LPARAM lp)
{
    // The low four bits of a system command are used by the system, hence the mask; lp carries the
    // menu character, 0 for plain Alt or F10.
    if ((id & 0xFFF0) == SC_KEYMENU && m_commandBars && m_commandBars->OnKeyMenu(UINT(lp)))
        return;
    CFrameWnd::OnSysCommand(id, lp);
}

LRESULT CXTPFrameWnd::OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp)
{
    // The base idle update runs first, and then the bars refresh their own command states.
    CFrameWnd::OnIdleUpdateCmdUI(wp, lp);
    if (m_commandBars)
        m_commandBars->UpdateCommandBars();
    return 0;
}

LRESULT CXTPFrameWnd::OnSettingChange(WPARAM, LPARAM)
{
    // Colours are refreshed before metrics, layout is recomputed after them, and then the frame
    // and all its children are invalidated and erased.
    CColorManager::Instance().RefreshColors();
    XTPPaintManager()->RefreshMetrics();
    if (m_commandBars)
        m_commandBars->RecalcFrameLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    // Default also lets the base window procedure handle the message.
    return Default();
}

void CXTPFrameWnd::OnDestroy()
{
    // The bars' windows go before the frame's.
    delete m_commandBars;
    // Nulling the pointer keeps the destructor's delete harmless and stops later handlers from
    // reaching freed bars.
    m_commandBars = nullptr;
    CFrameWnd::OnDestroy();
}
