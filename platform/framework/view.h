// CView: a child window of a frame that shows a document. The frame's
// creation context attaches it to its document; OnDraw paints it (for the
// screen and for printing); OnUpdate hears about document changes.
#pragma once

#include <windows.h>

#include "platform/framework/wnd.h"

class CDocument;
class CFrameWnd;
class CPrintInfo;

class CView : public CWnd {
public:
    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    virtual void OnInitialUpdate();
    // Invalidates the view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);

    // Printing: OnFilePrint asks for the printer (DoPreparePrinting through
    // OnPreparePrinting), then prints each page with OnPrint.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    BOOL DoPreparePrinting(CPrintInfo* info);

    // Routes a command to the view, then to its document.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    afx_msg void OnFilePrint();

    ~CView() override;

    DECLARE_DYNAMIC(CView)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Views live on the heap for their window.
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument = nullptr;

    friend class CDocument;
};

// What a print run is about: the printer's settings, the page range and the
// page being printed.
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_minPage = page; }
    void SetMaxPage(UINT page) { m_maxPage = page; }
    UINT GetMinPage() const { return m_minPage; }
    UINT GetMaxPage() const { return m_maxPage; }
    UINT GetFromPage() const;
    UINT GetToPage() const;

    PRINTDLGA m_pd;
    BOOL m_bDirect = FALSE;      // print without asking
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    CRect m_rectDraw;            // the printable area of the page

private:
    UINT m_minPage = 1, m_maxPage = 0xFFFF;
};
