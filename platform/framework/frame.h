// CFrameWnd: a top-level window that holds a view (and the program's bars)
// and routes commands: the active view (then its document and template)
// first, then the frame, then the application. LoadFrame takes the caption,
// menu, accelerators and icon from one resource id.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/frame_layout.h"
#include "platform/framework/framework_ids.h"
#include "platform/framework/owned_window_order.h"
#include "platform/framework/wnd.h"

class CCmdUI;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

// What a frame needs to create its view for a document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame style: the document's title goes into the caption.
#define FWS_ADDTOTITLE 0x00008000L
// Sent to a window and its descendants at idle time to update command states.
#define WM_IDLEUPDATECMDUI 0x0363
// Sent to a view when the frame makes it visible the first time.
#define WM_INITIALUPDATE 0x0364

class CFrameWnd : public CWnd {
public:
    static const CRect rectDefault;

    // Creates the frame with the string, menu, accelerators and icon of
    // resource id; context, when given, creates the view.
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // Gives the views their first update, then shows the frame.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void ActivateFrame(int cmdShow = -1);
    // Lets each layout part take its room from the client area, in the
    // order they were added, and places the view over what remains.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Parts are not owned; a part removes itself before it goes.
    void AddLayoutPart(CFrameLayoutPart* part);
    void RemoveLayoutPart(CFrameLayoutPart* part);
    // Caption "document - application" with FWS_ADDTOTITLE.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;

    DECLARE_DYNCREATE(CFrameWnd)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Frames live on the heap for their window; the main frame's end ends
    // the message loop.
    void PostNcDestroy() override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    // The caption, and the owned windows back in front of the frame.
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    // A modal dialog's loop has emptied its queue: the idle work of the
    // application's loop (command states, temporary objects) runs here too.
    afx_msg LRESULT OnEnterIdle(WPARAM reason, LPARAM);
    // Shows or hides the child bar of the command's id (the status bar,
    // 59393) and lays the frame out again; FALSE when there is none.
    afx_msg BOOL OnBarCheck(UINT id);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* ui);
    // The caps, num and scroll lock indicators: enabled while the key is on.
    afx_msg void OnUpdateKeyIndicator(CCmdUI* ui);
    // ID_NEXT_PANE and ID_PREV_PANE: the focus moves to the next or previous
    // of the view and the layout parts' pane windows, round.
    afx_msg BOOL OnNextPaneCmd(UINT id);
    DECLARE_MESSAGE_MAP()

    CView* m_pViewActive = nullptr;
    CString m_strTitle;

private:
    std::vector<CFrameLayoutPart*> m_layoutParts;
    bool m_inRecalcLayout = false;
    COwnedWindowOrder m_ownedWindows;
};
