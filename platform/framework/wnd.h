// CWnd: the object that stands for a window. m_hWnd is the window; the
// per-thread window map finds the object for a handle (FromHandle). An object
// that created or subclassed its window owns it: the map points to it until
// the window is destroyed, and destroying the object destroys the window.
// FromHandle of any other window gives a temporary, non-owning view that
// lives until idle time (AfxDeleteTempMaps).
//
// Messages of an owned window arrive at WindowProc, which looks them up in
// the message map (OnWndMsg) and passes unhandled ones to the window's
// previous procedure (DefWindowProc). Handlers call Default() to run that
// procedure on the message being handled. See README.md for the whole path.
#pragma once

#include <windows.h>

#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"

class CDC;
class CFont;
class CMenu;
class CScrollBar;
class CDataExchange;
struct CCreateContext;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // Creation. className null gives the framework's plain window class.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU idOrMenu,
                          LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // Subclassing an existing window: its messages pass through this
    // object's map before its own procedure. FALSE when h already has an
    // owner or this object has a window.
    BOOL SubclassWindow(HWND h);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Gives the window its own procedure back and lets go of it.
    HWND UnsubclassWindow();

    // Objects and handles.
    static CWnd* FromHandle(HWND h);
    // The object that owns h, or null.
    static CWnd* FromHandlePermanent(HWND h);
    static void DeleteTempMap();
    HWND GetSafeHwnd() const { return this ? m_hWnd : nullptr; }
    operator HWND() const { return m_hWnd; }
    // Makes this object the one FromHandle finds for h, without routing the
    // window's messages through it (the window outlives the object); FALSE
    // when this object has a window or h has an owner.
    BOOL Attach(HWND h);
    HWND Detach();

    // Thin wrappers of the Win32 window calls.
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageA(m_hWnd, msg, wp, lp); }
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageA(m_hWnd, msg, wp, lp); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsChild(const CWnd* wnd) const { return ::IsChild(m_hWnd, wnd->GetSafeHwnd()); }

    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
    void InvalidateRgn(HRGN region, BOOL erase = TRUE) { ::InvalidateRgn(m_hWnd, region, erase); }
    void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT r = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, r, region, flags);
    }
    BOOL GetUpdateRect(LPRECT r, BOOL erase = FALSE) { return ::GetUpdateRect(m_hWnd, r, erase); }

    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const { ::MapWindowPoints(m_hWnd, to->GetSafeHwnd(), points, count); }
    void MapWindowPoints(CWnd* to, LPRECT r) const { MapWindowPoints(to, reinterpret_cast<LPPOINT>(r), 2); }
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    BOOL BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }
    // Centres the window over alternate, else over its owner or parent, else
    // over the work area, keeping it on the screen.
    void CenterWindow(CWnd* alternate = nullptr);

    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(LPSTR buffer, int size) const { return ::GetWindowTextA(m_hWnd, buffer, size); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    DWORD GetStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    // Removes then adds style bits; with flags, also SetWindowPos(flags) to
    // apply them (SWP_FRAMECHANGED to recompute the frame). FALSE when
    // nothing changed.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id) { return int(::SetWindowLongPtrA(m_hWnd, GWLP_ID, id)); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL isSigned = TRUE) const { return ::GetDlgItemInt(m_hWnd, id, ok, isSigned); }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendDlgItemMessageA(m_hWnd, id, msg, wp, lp); }
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const { return FromHandle(::GetNextDlgTabItem(m_hWnd, control->GetSafeHwnd(), previous)); }
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const { return FromHandle(::GetNextDlgGroupItem(m_hWnd, control->GetSafeHwnd(), previous)); }

    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent->GetSafeHwnd())); }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
    CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
    CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
    static CWnd* WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // The window's scroll bars (SB_HORZ, SB_VERT), or the scroll-bar
    // controls that GetScrollBarCtrl names in their place.
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    // A scroll-bar control that stands in for the window's own bar, or null.
    virtual CScrollBar* GetScrollBarCtrl(int bar) const;
    void ScrollWindow(int dx, int dy, LPCRECT scroll = nullptr, LPCRECT clip = nullptr) { ::ScrollWindow(m_hWnd, dx, dy, scroll, clip); }

    void DragAcceptFiles(BOOL accept = TRUE) { ::DragAcceptFiles(m_hWnd, accept); }
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK) { return ::MessageBoxA(m_hWnd, text, caption, type); }
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    CMenu* GetSystemMenu(BOOL revert) const;

    // Message handling.
    // Runs the window's previous procedure on the message being handled.
    LRESULT Default();
    // The message being handled on this thread.
    static const MSG* GetCurrentMessage();
    // Messages of the input queue pass here, from the window the message is
    // for up through its parents, before they are dispatched; TRUE stops the
    // message there.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers msg to PreTranslateMessage of msg->hwnd and its parents up to
    // and including stop (null: up to the top-level window).
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
    // Offers the message being handled to child's OnChildNotify; TRUE when
    // the child handled it (result receives its answer).
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);

    // Data exchange between the dialog controls and member variables
    // (save TRUE: controls to members). FALSE when a value was refused; the
    // user has then been told and the control has the focus.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    HWND m_hWnd = nullptr;

    DECLARE_DYNAMIC(CWnd)

protected:
    // Overridables.
    virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);
    // Dispatches through the message map; FALSE when no entry handles it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
    // A message this control sent its parent, offered back to the control
    // first (reflection). The default looks it up among the map's reflected
    // entries; TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    // Runs when the object takes its window: on subclassing, and at creation
    // before the first message arrives (dialogs: when the dialog and its
    // controls exist, before WM_INITDIALOG).
    virtual void PreSubclassWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // Runs after the window is gone and the object has let go of it; an
    // object that lives on the heap for its window's sake deletes itself here.
    virtual void PostNcDestroy();
    virtual void DoDataExchange(CDataExchange* dx);

    // Default handlers for the ON_WM_ entries: each runs Default(). Those of
    // the messages controls send their parent first offer the message back
    // to the control (OnCtlColor, OnDrawItem, OnHScroll, OnVScroll).
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT id);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnCancelMode();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    afx_msg BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnSysCommand(UINT id, LPARAM lp);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);

    DECLARE_MESSAGE_MAP()

protected:
    // The procedure the window had before this object took it, as ANSI
    // callers reach it and as Unicode callers (the typed characters) do.
    WNDPROC m_pfnSuper = nullptr;
    WNDPROC m_pfnSuperW = nullptr;
    // Set by dialogs: PreSubclassWindow waits until the dialog is complete.
    bool m_deferPreSubclass = false;

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
    friend void AfxAttachCreatedWindow(CWnd*, HWND);

private:
    // Puts the framework's procedures in front of the window's own.
    void InstallWndProc();
    // Whether the window still runs the framework's procedure.
    bool HasOwnWndProc() const;
    LRESULT DispatchEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wp, LPARAM lp);
    // Called after WM_NCDESTROY: lets go of the window, then PostNcDestroy.
    void OnFinalDestroy();
};

// The window procedure of every window owned by a CWnd, in two entries:
// AfxWndProcW, the one the window holds, takes the typed-character messages
// (WM_CHAR, WM_SYSCHAR, WM_DEADCHAR, WM_SYSDEADCHAR, WM_IME_CHAR) in UTF-16,
// as the handlers and the previous procedure get them; every other message
// goes on to AfxWndProc in its ANSI form.
LRESULT CALLBACK AfxWndProc(HWND h, UINT message, WPARAM wp, LPARAM lp);
LRESULT CALLBACK AfxWndProcW(HWND h, UINT message, WPARAM wp, LPARAM lp);

// Registers (once) a window class with DefWindowProc as its procedure and
// returns its name; windows of it get their behaviour from their CWnd.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
