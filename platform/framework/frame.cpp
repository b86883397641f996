/*
 * Implements the frame window. It registers its window class, creates the view from the creation
 * context and lays out registered layout parts around the first pane. It keeps the caption in step
 * with the active document and routes commands through the active view, itself and the
 * application. Closing asks the document or application first, and PostNcDestroy deletes the
 * object, so a frame must be allocated with new and not used after its window is destroyed.
 */
#include "platform/framework/frame.h"

#include <algorithm>

#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/document.h"
#include "platform/framework/menu.h"
#include "platform/framework/module.h"
#include "platform/framework/view.h"
#include "platform/framework/window_hooks.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
    ON_COMMAND_EX_RANGE(ID_VIEW_STATUS_BAR, ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_COMMAND_EX_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPaneCmd)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!cs.lpszClass) {
        // m_nIDHelp doubles as the icon resource id; LoadFrame sets it before Create so that the
        // icon is found here.
        HICON icon = m_nIDHelp ? LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDHelp))
                               : nullptr;
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                           HBRUSH(COLOR_WINDOW + 1), icon);
    }
    // The view covers the client area: no background of the frame's own.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect,
                       CWnd* parent, LPCSTR menuName, DWORD exStyle, CCreateContext* context)
{
    HMENU menu = menuName ? LoadMenuA(AfxGetResourceHandle(), menuName) : nullptr;
    m_strTitle = title;
    // rectDefault (CW_USEDEFAULT, CW_USEDEFAULT, 0, 0) lets the system choose the size; otherwise
    // a rectangle of (10, 20, 410, 320) gives 400 by 300.
    int width = rect.right == 0 && rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    int height = rect.bottom == 0 && rect.top == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(exStyle, className, title, style, rect.left, rect.top, width, height,
                  parent->GetSafeHwnd(), menu, context)) {
        // A window that was made took its menu with it (and maybe this object).
        if (menu && !AfxWindowWasAttached())
            DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = id;
    CString strings;
    // The frame string's text before the first newline is the caption, so "App\nDoc" gives "App";
    // the same id names the menu and the accelerator table.
    strings.LoadString(id);
    int newline = strings.Find('\n');
    CString title = newline < 0 ? strings : strings.Left(newline);
    if (!Create(nullptr, title, style, rectDefault, parent, MAKEINTRESOURCEA(id), 0, context))
        return FALSE;
    m_hAccelTable = LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    // A view that cannot be created makes window creation fail through the -1 return.
    if (!OnCreateClient(cs, context))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    // Without a view class in the context, the frame is created with no view.
    if (context && context->m_pNewViewClass)
        return CreateView(context) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    auto* view = dynamic_cast<CView*>(context->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id,
                      context)) {
        // A view that got a window deleted itself when the window went.
        if (!AfxWindowWasAttached())
            delete view;
        return nullptr;
    }
    // The first view created becomes active, and later ones do not replace it.
    if (!m_pViewActive)
        m_pViewActive = view;
    return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    m_pViewActive = view;
    if (notify && view)
        view->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    if (!m_pViewActive) {
        if (auto* view = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST)))
            m_pViewActive = view;
    }
    if (doc) {
        POSITION pos = doc->GetFirstViewPosition();
        while (pos) {
            CView* view = doc->GetNextView(pos);
            // Only views in this frame are initialized, since the document may also be shown in
            // other frames.
            if (view->GetParentFrame() == this)
                view->OnInitialUpdate();
        }
    }
    OnUpdateFrameTitle(TRUE);
    if (makeVisible) {
        CWinApp* app = AfxGetApp();
        // The main window shows itself with the application's m_nCmdShow; other frames pass -1,
        // which ActivateFrame turns into restore or show.
        ActivateFrame(app && app->m_pMainWnd == this ? app->m_nCmdShow : -1);
        if (m_pViewActive)
            m_pViewActive->SetFocus();
    }
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    if (cmdShow == -1)
        cmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(cmdShow);
    BringWindowToTop();
}

void CFrameWnd::AddLayoutPart(CFrameLayoutPart* part)
{
    // A part is registered once, so adding it again has no effect.
    if (std::find(m_layoutParts.begin(), m_layoutParts.end(), part) == m_layoutParts.end())
        m_layoutParts.push_back(part);
}

void CFrameWnd::RemoveLayoutPart(CFrameLayoutPart* part)
{
    m_layoutParts.erase(std::remove(m_layoutParts.begin(), m_layoutParts.end(), part),
                        m_layoutParts.end());
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving a part's window may size the frame's children again; one pass
    // at a time.
    if (m_inRecalcLayout || !m_hWnd)
        return;
    m_inRecalcLayout = true;
    CRect remaining;
    GetClientRect(&remaining);
    // Each part takes its room from what remains, in registration order, and the view pane gets
    // the rest. For example, an 800 by 600 client with one part taking 20 pixels off the bottom
    // leaves the pane 800 by 580.
    for (CFrameLayoutPart* part : m_layoutParts) {
        part->LayoutInFrame(remaining);
        // A part that takes more than remains would leave a negative size, so the size is clamped
        // to zero.
        if (remaining.right < remaining.left)
            remaining.right = remaining.left;
        if (remaining.bottom < remaining.top)
            remaining.bottom = remaining.top;
    }
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->MoveWindow(&remaining);
    m_inRecalcLayout = false;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CString title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    // With FWS_ADDTOTITLE and a titled document the caption reads e.g. "Report - App"; otherwise
    // it is the frame's own title.
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc && !doc->GetTitle().IsEmpty())
        title = doc->GetTitle() + " - " + m_strTitle;
    CString current;
    GetWindowText(current);
    // Setting the text only when it changes avoids redrawing the caption on every idle pass.
    if (current != title)
        SetWindowText(title);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The view (and through it the document and its template), the frame,
    // then the application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable)
        return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg);
    return FALSE;
}

void CFrameWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    // A FALSE from the document leaves the frame open.
    if (doc && !doc->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The frame's own document has been asked already; ask the others.
        if (!doc && !app->SaveAllModified())
            return;
        // The handle is kept because the call may delete this object; only the handle is tested
        // afterwards.
        HWND self = m_hWnd;
        app->CloseAllDocuments(FALSE);  // may destroy (and delete) this frame
        if (!::IsWindow(self))
            return;
    } else if (doc) {
        // The document closes its frames itself, this one included, so DestroyWindow is not called
        // here.
        doc->OnCloseDocument();
        return;
    }
    // Reached by a frame that has no document and is not the main window, or by the main window
    // when it is still alive after its documents closed.
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Clearing m_pMainWnd before quitting leaves the application no pointer to the frame
        // deleted below.
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    delete this;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized frame has no client area to lay out.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* old)
{
    if (m_pViewActive)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(old);
}

BOOL CFrameWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    CWinApp* app = AfxGetApp();
    // While the application's wait count is above zero, the cursor over the frame is the wait
    // cursor.
    if (app && app->m_nWaitCursorCount > 0) {
        ::SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu)
{
    CWnd::OnInitMenuPopup(popup, index, systemMenu);
    // Runs the command-update handlers for the popup's items before it opens; the system menu is
    // left alone.
    if (!systemMenu)
        AfxUpdateMenuCommands(popup, this, TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    OnUpdateFrameTitle(TRUE);
    m_ownedWindows.OnIdle(m_hWnd);
    return 0;
}

LRESULT CFrameWnd::OnEnterIdle(WPARAM reason, LPARAM)
{
    CWinApp* app = AfxGetApp();
    if (reason == MSGF_DIALOGBOX && app) {
        // While a dialog box is in its modal loop, the application's idle work is run here, with
        // counts 0 and 1.
        app->OnIdle(0);
        app->OnIdle(1);
    }
    return 0;
}

BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CWnd* bar = GetDlgItem(int(id));
    // Returning FALSE lets the command keep routing when no child has this id.
    if (!bar)
        return FALSE;
    bar->ShowWindow(bar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui)
{
    CWnd* bar = GetDlgItem(int(ui->m_nID));
    if (!bar) {
        // Without a bar, another handler may set the item's state.
        ui->ContinueRouting();
        return;
    }
    ui->SetCheck(bar->IsWindowVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* ui)
{
    int key = ui->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
              : ui->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                              : VK_SCROLL;
    // The low bit of GetKeyState is the key's toggle state, so the indicator is enabled while
    // Caps, Num or Scroll Lock is on.
    ui->Enable(::GetKeyState(key) & 1);
}

BOOL CFrameWnd::OnNextPaneCmd(UINT id)
{
    // The view pane comes first, then each part's panes in registration order.
    std::vector<HWND> order;
    if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST))
        order.push_back(view->GetSafeHwnd());
    for (CFrameLayoutPart* part : m_layoutParts)
        part->GetPaneWindows(order);
    if (order.empty())
        return TRUE;
    HWND focus = ::GetFocus();
    std::size_t current = order.size();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (focus && (focus == order[i] || ::IsChild(order[i], focus)))
            current = i;
    std::size_t next;
    // Focus outside all panes moves to the first pane. Otherwise, with three panes and focus in
    // pane 0, next gives 1 and previous gives (0 + 3 - 1) % 3 = 2.
    if (current == order.size())
        next = 0;
    else if (id == ID_NEXT_PANE)
        next = (current + 1) % order.size();
    else
        next = (current + order.size() - 1) % order.size();
    ::SetFocus(order[next]);
    return TRUE;
}
