// CWnd's side of message dispatch: the map lookup, the one switch that
// decodes wParam/lParam for each handler signature, and the default handlers.
#include "platform/framework/dc.h"
#include "platform/framework/menu.h"
#include "platform/framework/wnd.h"

namespace {

// Handler of signature F, from an entry's stored pointer.
template <typename F>
F CWnd::*As(AFX_PMSG pfn)
{
    // Turns an entry's stored pointer back into a member pointer of type F; the entry's nSig must
    // name the handler's real signature, since the call goes through that type.
    return reinterpret_cast<F CWnd::*>(static_cast<void (CWnd::*)()>(pfn));
}

// Low word x, high word y, each sign-extended: lp 0xFFFE000A gives (10, -2).
CPoint PointOf(LPARAM lp)
{
    // Signed: points left of or above the window are negative.
    return CPoint(short(LOWORD(lp)), short(HIWORD(lp)));
}

}  // namespace

// The base map holds only the four messages that controls send their parent, so their default
// handlers can reflect them back; every other message finds no entry here, and WindowProc hands it
// to DefWindowProc.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

BOOL CWnd::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // Commands are routed by OnCommand; a routed command answers 1, an unrouted one returns FALSE
    // so WindowProc runs the previous procedure.
    if (message == WM_COMMAND) {
        if (!OnCommand(wp, lp))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    // OnNotify writes its own answer into result.
    if (message == WM_NOTIFY)
        return OnNotify(wp, lp, result);
    UINT key = message;
    // Every message from WM_CTLCOLORMSGBOX through WM_CTLCOLORSTATIC shares the one key
    // WM_CTLCOLOR; the real message still goes to DispatchEntry, which derives the control kind
    // from it.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        key = WM_CTLCOLOR;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), key, 0, 0);
    if (!entry)
        return FALSE;
    *result = DispatchEntry(entry, message, wp, lp);
    return TRUE;
}

// Decodes wp and lp by the entry's signature, calls the handler and turns its return into the
// message's answer; handlers returning void answer 0.
LRESULT CWnd::DispatchEntry(const AFX_MSGMAP_ENTRY* e, UINT message, WPARAM wp, LPARAM lp)
{
    switch (e->nSig) {
    case AfxSig_v_v:
        (this->*As<void()>(e->pfn))();
        return 0;
    case AfxSig_b_v:
        return (this->*As<BOOL()>(e->pfn))();
    case AfxSig_v_u:
        (this->*As<void(UINT)>(e->pfn))(UINT(wp));
        return 0;
    case AfxSig_l_wl:
        return (this->*As<LRESULT(WPARAM, LPARAM)>(e->pfn))(wp, lp);
    case AfxSig_i_create:
        return (this->*As<int(LPCREATESTRUCT)>(e->pfn))(reinterpret_cast<LPCREATESTRUCT>(lp));
    case AfxSig_b_dc:
        return (this->*As<BOOL(CDC*)>(e->pfn))(CDC::FromHandle(HDC(wp)));
    case AfxSig_v_u_i_i:
        (this->*As<void(UINT, int, int)>(e->pfn))(UINT(wp), short(LOWORD(lp)), short(HIWORD(lp)));
        return 0;
    case AfxSig_v_u_pt:
        (this->*As<void(UINT, CPoint)>(e->pfn))(UINT(wp), PointOf(lp));
        return 0;
    case AfxSig_b_u_s_pt:
        // Wheel: key flags in the low word of wp, signed delta in the high word (one notch is 120
        // or -120), point in lp.
        return (this->*As<BOOL(UINT, short, CPoint)>(e->pfn))(LOWORD(wp), short(HIWORD(wp)),
                                                              PointOf(lp));
    case AfxSig_b_wnd_u_u:
        // Cursor: wp is the window under the cursor, lp holds the hit-test code (low) and the
        // mouse message (high).
        return (this->*As<BOOL(CWnd*, UINT, UINT)>(e->pfn))(FromHandle(HWND(wp)), LOWORD(lp),
                                                            HIWORD(lp));
    case AfxSig_v_wnd:
        (this->*As<void(CWnd*)>(e->pfn))(FromHandle(HWND(wp)));
        return 0;
    case AfxSig_v_u_u_u:
        (this->*As<void(UINT, UINT, UINT)>(e->pfn))(UINT(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case AfxSig_u_v:
        return (this->*As<UINT()>(e->pfn))();
    case AfxSig_v_u_wnd_b:
        (this->*As<void(UINT, CWnd*, BOOL)>(e->pfn))(LOWORD(wp), FromHandle(HWND(lp)),
                                                     HIWORD(wp) != 0);
        return 0;
    case AfxSig_v_b:
        (this->*As<void(BOOL)>(e->pfn))(BOOL(wp));
        return 0;
    case AfxSig_v_wnd_pt:
        (this->*As<void(CWnd*, CPoint)>(e->pfn))(FromHandle(HWND(wp)), PointOf(lp));
        return 0;
    case AfxSig_v_i_draw:
        (this->*As<void(int, LPDRAWITEMSTRUCT)>(e->pfn))(int(wp),
                                                         reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
        // WM_DRAWITEM answers TRUE once a handler has drawn the item.
        return TRUE;
    case AfxSig_v_u_u_scroll:
        (this->*As<void(UINT, UINT, CScrollBar*)>(e->pfn))(
            LOWORD(wp), HIWORD(wp), reinterpret_cast<CScrollBar*>(FromHandle(HWND(lp))));
        return 0;
    case AfxSig_v_u_u:
        (this->*As<void(UINT, UINT)>(e->pfn))(LOWORD(wp), HIWORD(wp));
        return 0;
    case AfxSig_v_drop:
        (this->*As<void(HDROP)>(e->pfn))(HDROP(wp));
        return 0;
    case AfxSig_h_dc_wnd_u:
        // Kind is the offset from WM_CTLCOLORMSGBOX: WM_CTLCOLOREDIT gives 1, WM_CTLCOLORSTATIC
        // gives 6; the brush handle is the answer.
        return LRESULT((this->*As<HBRUSH(CDC*, CWnd*, UINT)>(e->pfn))(
            CDC::FromHandle(HDC(wp)), FromHandle(HWND(lp)), message - WM_CTLCOLORMSGBOX));
    // Same kind offset, for handlers that take no window (the reflected colour entries).
    case AfxSig_h_dc_u:
        return LRESULT((this->*As<HBRUSH(CDC*, UINT)>(e->pfn))(CDC::FromHandle(HDC(wp)),
                                                               message - WM_CTLCOLORMSGBOX));
    case AfxSig_b_wnd_copy:
        return (this->*As<BOOL(CWnd*, COPYDATASTRUCT*)>(e->pfn))(
            FromHandle(HWND(wp)), reinterpret_cast<COPYDATASTRUCT*>(lp));
    case AfxSig_v_b_u:
        (this->*As<void(BOOL, UINT)>(e->pfn))(BOOL(wp), UINT(lp));
        return 0;
    case AfxSig_v_minmax:
        (this->*As<void(MINMAXINFO*)>(e->pfn))(reinterpret_cast<MINMAXINFO*>(lp));
        return 0;
    case AfxSig_v_b_calc:
        (this->*As<void(BOOL, NCCALCSIZE_PARAMS*)>(e->pfn))(
            BOOL(wp), reinterpret_cast<NCCALCSIZE_PARAMS*>(lp));
        return 0;
    case AfxSig_v_u_l:
        (this->*As<void(UINT, LPARAM)>(e->pfn))(UINT(wp), lp);
        return 0;
    case AfxSig_v_menu_u_b:
        (this->*As<void(CMenu*, UINT, BOOL)>(e->pfn))(CMenu::FromHandle(HMENU(wp)), LOWORD(lp),
                                                      HIWORD(lp) != 0);
        return 0;
    // These signatures are not decoded here and answer 0.
    case AfxSig_v_nmhdr_pl:
    case AfxSig_cmdui:
    case AfxSig_b_u:
    case AfxSig_end:
        break;
    }
    return 0;
}

BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp)
{
    // A command packs the id in the low word of wp, the notification code in the high word, and
    // the sending control in lp.
    UINT id = LOWORD(wp);
    HWND control = HWND(lp);
    int code = HIWORD(wp);
    if (!control)
        code = CN_COMMAND;  // a menu item (0) or an accelerator (1)
    else if (ReflectLastMsg(control))
        return TRUE;
    // Routed by id and code through OnCmdMsg; a control's command reaches it only when the control
    // did not take it back.
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    // The sending control sees its own notification first; its answer goes straight into result.
    if (ReflectLastMsg(header->hwndFrom, result))
        return TRUE;
    AFX_NOTIFY notify = {result, header};
    // The code is keyed as MAKELONG(code, WM_NOTIFY), so entries match on both the sender's id and
    // the notification code; notify gives the handler the header and the answer slot.
    return OnCmdMsg(UINT(header->idFrom), int(MAKELONG(header->code, WM_NOTIFY)), &notify,
                    nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    return ReflectChildNotify(message, wp, lp, result);
}

// Runs on the child: looks for map entries keyed at WM_REFLECT_BASE plus the parent's message; a
// null result gets a scratch slot so handlers can always write one.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    LRESULT ignored = 0;
    if (!result)
        result = &ignored;
    switch (message) {
    case WM_COMMAND:
        // The qualified call skips any OnCmdMsg override, so reflected commands never wander into
        // other command targets; id 0 and the notification code keyed with the reflected
        // WM_COMMAND.
        return CCmdTarget::OnCmdMsg(0, int(MAKELONG(HIWORD(wp), WM_REFLECT_BASE + WM_COMMAND)),
                                    nullptr, nullptr);
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lp);
        AFX_NOTIFY notify = {result, header};
        return CCmdTarget::OnCmdMsg(0, int(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)),
                                    &notify, nullptr);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // A null brush from the control leaves the request to the parent.
        const AFX_MSGMAP_ENTRY* e =
            FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        if (!e)
            return FALSE;
        // DispatchEntry receives the real WM_CTLCOLOR* message so the kind offset is right.
        LRESULT brush = DispatchEntry(e, message, wp, lp);
        if (!brush)
            return FALSE;
        *result = brush;
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
        // Reflected scroll and draw entries use the ordinary decoding under the shifted key.
        return OnWndMsg(WM_REFLECT_BASE + message, wp, lp, result);
    default:
        return FALSE;
    }
}

// The child's brush wins when the child reflected the request; otherwise the previous procedure
// chooses.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT)
{
    LRESULT brush = 0;
    if (ReflectLastMsg(wnd->GetSafeHwnd(), &brush))
        return HBRUSH(brush);
    return HBRUSH(Default());
}

void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    // Items of menus (id 0) are not controls and are not reflected.
    if (id != 0 && ReflectLastMsg(item->hwndItem))
        return;
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    // The window's own scroll bars (no control) are not reflected.
    if (bar && ReflectLastMsg(reinterpret_cast<CWnd*>(bar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar)
{
    // Same rule as OnHScroll: only scroll-bar controls are offered the message back.
    if (bar && ReflectLastMsg(reinterpret_cast<CWnd*>(bar)->m_hWnd))
        return;
    Default();
}

// Every default below replays the message held for this thread through Default(), with its
// original wParam and lParam: arguments a derived handler changes before calling the base are not
// passed on.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT) { Default(); }
// The previous procedure's answer decides creation: 0 goes on, -1 makes CreateWindowEx fail.
int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return UINT(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return BOOL(Default()); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
