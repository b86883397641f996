// Message maps: each class that handles messages declares a table of entries
// (message, notification code, control-id range, handler signature, handler)
// that ends with a link to its base class's table. Dispatch looks a message
// up in the most derived table first and follows the links; the first
// matching entry handles it.
//
//     class CMyDialog : public CDialog {
//         ...
//         afx_msg void OnSize(UINT type, int cx, int cy);
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//         ON_WM_SIZE()
//         ON_BN_CLICKED(IDC_APPLY, OnApply)
//     END_MESSAGE_MAP()
//
// Each ON_ entry below names the handler prototype it expects; the entry
// casts the handler to that prototype, so a handler of the wrong signature
// does not compile.
#pragma once

#include <windows.h>

#include "platform/framework/geometry.h"

class CCmdTarget;
class CWnd;
class CDC;
class CScrollBar;
class CCmdUI;
class CMenu;

// Marks message handlers in class declarations.
#define afx_msg

// Reflected messages (handled by the control that caused them) are the
// original message number plus this base.
const UINT WM_REFLECT_BASE = 0xBC00;

// Notification codes of commands: a menu item or accelerator, and the
// command-state query of the update machinery.
const int CN_COMMAND = 0;
const UINT CN_UPDATE_COMMAND_UI = UINT(-1);

// WM_CTLCOLOR stands for the seven WM_CTLCOLORxxx messages in map entries;
// the handler gets the kind as CTLCOLOR_MSGBOX (0) to CTLCOLOR_STATIC (6), in
// the order of WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Handler signatures. The name lists the return type, then the arguments.
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_v_v,            // void ()
    AfxSig_b_v,            // BOOL ()
    AfxSig_v_u,            // void (UINT)
    AfxSig_l_wl,           // LRESULT (WPARAM, LPARAM)
    AfxSig_v_nmhdr_pl,     // void (NMHDR*, LRESULT*)
    AfxSig_i_create,       // int (LPCREATESTRUCT)
    AfxSig_b_dc,           // BOOL (CDC*)
    AfxSig_v_u_i_i,        // void (UINT, int, int)
    AfxSig_v_u_pt,         // void (UINT, CPoint)
    AfxSig_b_u_s_pt,       // BOOL (UINT, short, CPoint)
    AfxSig_b_wnd_u_u,      // BOOL (CWnd*, UINT, UINT)
    AfxSig_v_wnd,          // void (CWnd*)
    AfxSig_v_u_u_u,        // void (UINT, UINT, UINT)
    AfxSig_u_v,            // UINT ()
    AfxSig_v_u_wnd_b,      // void (UINT, CWnd*, BOOL)
    AfxSig_v_b,            // void (BOOL)
    AfxSig_v_wnd_pt,       // void (CWnd*, CPoint)
    AfxSig_v_i_draw,       // void (int, LPDRAWITEMSTRUCT)
    AfxSig_v_u_u_scroll,   // void (UINT, UINT, CScrollBar*)
    AfxSig_v_u_u,          // void (UINT, UINT)
    AfxSig_v_drop,         // void (HDROP)
    AfxSig_h_dc_wnd_u,     // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_h_dc_u,         // HBRUSH (CDC*, UINT)
    AfxSig_b_wnd_copy,     // BOOL (CWnd*, COPYDATASTRUCT*)
    AfxSig_v_b_u,          // void (BOOL, UINT)
    AfxSig_v_minmax,       // void (MINMAXINFO*)
    AfxSig_v_b_calc,       // void (BOOL, NCCALCSIZE_PARAMS*)
    AfxSig_v_u_l,          // void (UINT, LPARAM)
    AfxSig_cmdui,          // void (CCmdUI*)
    AfxSig_b_u,            // BOOL (UINT)
    AfxSig_v_menu_u_b,     // void (CMenu*, UINT, BOOL)
};

typedef void (CCmdTarget::*AFX_PMSG)();

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_xxx, WM_COMMAND, WM_NOTIFY, or a reflected number
    UINT nCode;     // notification code (low 16 bits) for commands and notifies
    UINT nID;       // first control or command id
    UINT nLastID;   // last id of a range, else equal to nID
    AfxSig nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

template <typename C, typename F>
using AfxMember = F C::*;

// Handler conversions used by the entries. The handler is first cast to the
// entry's prototype (the compile-time check), then stored in the common type.
template <typename F, typename W>
AFX_PMSG AfxWndHandler(F W::*handler)
{
    // W is always CWnd; as a template parameter it defers the conversion to
    // the maps, where CWnd is complete.
    return static_cast<AFX_PMSG>(reinterpret_cast<void (W::*)()>(handler));
}
template <typename F>
AFX_PMSG AfxCmdHandler(F CCmdTarget::*handler)
{
    return reinterpret_cast<AFX_PMSG>(handler);
}

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;  \
                                                       \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                              \
    {                                                                            \
        typedef theClass ThisClass;                                              \
        typedef baseClass TheBaseClass;                                          \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                \
        {0, 0, 0, 0, AfxSig_end, nullptr}};                              \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                     \
    }

// A window message entry with the handler cast to prototype P.
#define AFX_WND_ENTRY(msg, sig, P, fn) \
    {msg, 0, 0, 0, sig, AfxWndHandler(static_cast<AfxMember<CWnd, P>>(&ThisClass::fn))},
#define AFX_CMD_ENTRY(msg, code, id, last, sig, P, fn) \
    {msg, UINT(WORD(code)), UINT(id), UINT(last), sig, AfxCmdHandler(static_cast<AfxMember<CCmdTarget, P>>(&ThisClass::fn))},

// Window messages. Each line gives the handler's prototype.
#define ON_WM_PAINT() AFX_WND_ENTRY(WM_PAINT, AfxSig_v_v, void(), OnPaint)                         // void OnPaint()
#define ON_WM_ERASEBKGND() AFX_WND_ENTRY(WM_ERASEBKGND, AfxSig_b_dc, BOOL(CDC*), OnEraseBkgnd)      // BOOL OnEraseBkgnd(CDC*)
#define ON_WM_SIZE() AFX_WND_ENTRY(WM_SIZE, AfxSig_v_u_i_i, void(UINT, int, int), OnSize)          // void OnSize(UINT type, int cx, int cy)
#define ON_WM_TIMER() AFX_WND_ENTRY(WM_TIMER, AfxSig_v_u, void(UINT), OnTimer)                     // void OnTimer(UINT id)
#define ON_WM_CREATE() AFX_WND_ENTRY(WM_CREATE, AfxSig_i_create, int(LPCREATESTRUCT), OnCreate)    // int OnCreate(LPCREATESTRUCT)
#define ON_WM_DESTROY() AFX_WND_ENTRY(WM_DESTROY, AfxSig_v_v, void(), OnDestroy)                   // void OnDestroy()
#define ON_WM_CLOSE() AFX_WND_ENTRY(WM_CLOSE, AfxSig_v_v, void(), OnClose)                         // void OnClose()
// Mouse: void OnXxx(UINT keyFlags, CPoint point), point in client coordinates.
#define ON_WM_MOUSEMOVE() AFX_WND_ENTRY(WM_MOUSEMOVE, AfxSig_v_u_pt, void(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WND_ENTRY(WM_LBUTTONDOWN, AfxSig_v_u_pt, void(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WND_ENTRY(WM_LBUTTONUP, AfxSig_v_u_pt, void(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WND_ENTRY(WM_LBUTTONDBLCLK, AfxSig_v_u_pt, void(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WND_ENTRY(WM_RBUTTONDOWN, AfxSig_v_u_pt, void(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WND_ENTRY(WM_RBUTTONUP, AfxSig_v_u_pt, void(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WND_ENTRY(WM_RBUTTONDBLCLK, AfxSig_v_u_pt, void(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WND_ENTRY(WM_MBUTTONDOWN, AfxSig_v_u_pt, void(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WND_ENTRY(WM_MBUTTONUP, AfxSig_v_u_pt, void(UINT, CPoint), OnMButtonUp)
#define ON_WM_MOUSELEAVE() AFX_WND_ENTRY(WM_MOUSELEAVE, AfxSig_v_v, void(), OnMouseLeave)          // void OnMouseLeave()
// BOOL OnMouseWheel(UINT keyFlags, short delta, CPoint point), point in screen coordinates.
#define ON_WM_MOUSEWHEEL() AFX_WND_ENTRY(WM_MOUSEWHEEL, AfxSig_b_u_s_pt, BOOL(UINT, short, CPoint), OnMouseWheel)
// BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
#define ON_WM_SETCURSOR() AFX_WND_ENTRY(WM_SETCURSOR, AfxSig_b_wnd_u_u, BOOL(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_SETFOCUS() AFX_WND_ENTRY(WM_SETFOCUS, AfxSig_v_wnd, void(CWnd*), OnSetFocus)         // void OnSetFocus(CWnd* old)
#define ON_WM_KILLFOCUS() AFX_WND_ENTRY(WM_KILLFOCUS, AfxSig_v_wnd, void(CWnd*), OnKillFocus)      // void OnKillFocus(CWnd* next)
// Keys: void OnXxx(UINT key, UINT repeatCount, UINT flags), flags the high word of lParam.
#define ON_WM_KEYDOWN() AFX_WND_ENTRY(WM_KEYDOWN, AfxSig_v_u_u_u, void(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_WND_ENTRY(WM_KEYUP, AfxSig_v_u_u_u, void(UINT, UINT, UINT), OnKeyUp)
// void OnChar(UINT ch, UINT repeat, UINT flags): ch is a UTF-16 code unit.
#define ON_WM_CHAR() AFX_WND_ENTRY(WM_CHAR, AfxSig_v_u_u_u, void(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() AFX_WND_ENTRY(WM_SYSKEYDOWN, AfxSig_v_u_u_u, void(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_GETDLGCODE() AFX_WND_ENTRY(WM_GETDLGCODE, AfxSig_u_v, UINT(), OnGetDlgCode)          // UINT OnGetDlgCode()
// void OnActivate(UINT state, CWnd* other, BOOL minimized)
#define ON_WM_ACTIVATE() AFX_WND_ENTRY(WM_ACTIVATE, AfxSig_v_u_wnd_b, void(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ENABLE() AFX_WND_ENTRY(WM_ENABLE, AfxSig_v_b, void(BOOL), OnEnable)                  // void OnEnable(BOOL enable)
#define ON_WM_CANCELMODE() AFX_WND_ENTRY(WM_CANCELMODE, AfxSig_v_v, void(), OnCancelMode)         // void OnCancelMode()
// void OnContextMenu(CWnd* wnd, CPoint screenPoint)
#define ON_WM_CONTEXTMENU() AFX_WND_ENTRY(WM_CONTEXTMENU, AfxSig_v_wnd_pt, void(CWnd*, CPoint), OnContextMenu)
// void OnDrawItem(int controlId, LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM() AFX_WND_ENTRY(WM_DRAWITEM, AfxSig_v_i_draw, void(int, LPDRAWITEMSTRUCT), OnDrawItem)
// void OnXScroll(UINT code, UINT pos, CScrollBar* bar); bar is null for the window's own scroll bar.
#define ON_WM_HSCROLL() AFX_WND_ENTRY(WM_HSCROLL, AfxSig_v_u_u_scroll, void(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_WND_ENTRY(WM_VSCROLL, AfxSig_v_u_u_scroll, void(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_DROPFILES() AFX_WND_ENTRY(WM_DROPFILES, AfxSig_v_drop, void(HDROP), OnDropFiles)     // void OnDropFiles(HDROP)
// HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind), kind one of CTLCOLOR_xxx; for all WM_CTLCOLORxxx.
#define ON_WM_CTLCOLOR() AFX_WND_ENTRY(WM_CTLCOLOR, AfxSig_h_dc_wnd_u, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)
// BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT*)
#define ON_WM_COPYDATA() AFX_WND_ENTRY(WM_COPYDATA, AfxSig_b_wnd_copy, BOOL(CWnd*, COPYDATASTRUCT*), OnCopyData)
// void OnShowWindow(BOOL show, UINT status)
#define ON_WM_SHOWWINDOW() AFX_WND_ENTRY(WM_SHOWWINDOW, AfxSig_v_b_u, void(BOOL, UINT), OnShowWindow)
#define ON_WM_GETMINMAXINFO() AFX_WND_ENTRY(WM_GETMINMAXINFO, AfxSig_v_minmax, void(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_NCPAINT() AFX_WND_ENTRY(WM_NCPAINT, AfxSig_v_v, void(), OnNcPaint)                   // void OnNcPaint()
// void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS*)
#define ON_WM_NCCALCSIZE() AFX_WND_ENTRY(WM_NCCALCSIZE, AfxSig_v_b_calc, void(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
// void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu)
#define ON_WM_INITMENUPOPUP() AFX_WND_ENTRY(WM_INITMENUPOPUP, AfxSig_v_menu_u_b, void(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_SYSCOMMAND() AFX_WND_ENTRY(WM_SYSCOMMAND, AfxSig_v_u_l, void(UINT, LPARAM), OnSysCommand) // void OnSysCommand(UINT id, LPARAM)

// Any message: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) \
    {UINT(msg), 0, 0, 0, AfxSig_l_wl, AfxWndHandler(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::fn))},

// Commands (menu items, accelerators, button clicks): void fn().
#define ON_COMMAND(id, fn) AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSig_v_v, void(), fn)
// A range of commands: void fn(UINT id).
#define ON_COMMAND_RANGE(id, last, fn) AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, last, AfxSig_v_u, void(UINT), fn)
// A range of commands whose handler may decline one: BOOL fn(UINT id),
// FALSE lets the command go on to the next target.
#define ON_COMMAND_EX_RANGE(id, last, fn) AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, last, AfxSig_b_u, BOOL(UINT), fn)
// A control notification sent through WM_COMMAND: void fn().
#define ON_CONTROL(code, id, fn) AFX_CMD_ENTRY(WM_COMMAND, code, id, id, AfxSig_v_v, void(), fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
// A WM_NOTIFY notification: void fn(NMHDR*, LRESULT* result).
#define ON_NOTIFY(code, id, fn) AFX_CMD_ENTRY(WM_NOTIFY, code, id, id, AfxSig_v_nmhdr_pl, void(NMHDR*, LRESULT*), fn)

// Reflected to the control that sent them. ON_CONTROL_REFLECT handles the
// notification (the parent does not see it); the _EX form returns TRUE to do
// the same or FALSE to let the parent handle it as well.
#define ON_CONTROL_REFLECT(code, fn) AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, AfxSig_v_v, void(), fn)
#define ON_CONTROL_REFLECT_EX(code, fn) AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, AfxSig_b_v, BOOL(), fn)
#define ON_NOTIFY_REFLECT(code, fn) AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, AfxSig_v_nmhdr_pl, void(NMHDR*, LRESULT*), fn)
#define ON_BN_CLICKED_REFLECT(fn) ON_CONTROL_REFLECT(BN_CLICKED, fn)
// HBRUSH CtlColor(CDC* dc, UINT kind); a null brush leaves the request to the parent.
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_h_dc_u, AfxWndHandler(static_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(&ThisClass::CtlColor))},
// void HScroll(UINT code, UINT pos) / VScroll, for scroll messages the control sent its parent.
#define ON_WM_HSCROLL_REFLECT() \
    {WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, AfxSig_v_u_u, AfxWndHandler(static_cast<void (CWnd::*)(UINT, UINT)>(&ThisClass::HScroll))},
#define ON_WM_VSCROLL_REFLECT() \
    {WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, AfxSig_v_u_u, AfxWndHandler(static_cast<void (CWnd::*)(UINT, UINT)>(&ThisClass::VScroll))},
