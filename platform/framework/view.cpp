/*
 * Runs a view's life and printing. OnCreate joins the document named by the creation context, the
 * destructor leaves it, and PostNcDestroy deletes the object once its window is gone. Screen
 * painting and printing both reach OnDraw after OnPrepareDC. OnFilePrint drives a print run
 * through the overridable hooks, using CPrintInfo's page range.
 */
#include "platform/framework/view.h"

#include "platform/framework/dc.h"
#include "platform/framework/document.h"
#include "platform/framework/frame.h"
#include "platform/framework/framework_ids.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

CView::~CView()
{
    // Removes this view from its document so the document keeps no pointer to a deleted view.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    // Returns the nearest ancestor that is a CFrameWnd, or null when there is none.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h)))
            return frame;
    }
    return nullptr;
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A class is registered only when the caller named none: double clicks, the arrow cursor and
    // the window colour as background.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                           HBRUSH(COLOR_WINDOW + 1));
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

void CView::PostNcDestroy()
{
    // Views are created with new; the object must not be used after its window is destroyed.
    delete this;
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // With no creation context, or one without a document, the view stays unattached.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    OnDraw(dc);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    // The print dialog is owned by the frame when there is one, otherwise by the view.
    info->m_pd.hwndOwner = GetParentFrame() ? GetParentFrame()->m_hWnd : m_hWnd;
    info->m_pd.nMinPage = WORD(info->GetMinPage());
    info->m_pd.nMaxPage = WORD(info->GetMaxPage());
    if (info->m_bDirect) {
        // The default printer, without asking.
        info->m_pd.Flags |= PD_RETURNDEFAULT | PD_RETURNDC;
        return PrintDlgA(&info->m_pd) && info->m_pd.hDC;
    }
    info->m_pd.Flags |= PD_RETURNDC;
    return PrintDlgA(&info->m_pd) && info->m_pd.hDC;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    CDC dc;
    dc.Attach(info.m_pd.hDC);
    // Clearing the handle keeps ~CPrintInfo from deleting the DC that the CDC now holds.
    info.m_pd.hDC = nullptr;  // the CDC owns it now
    dc.m_bPrinting = TRUE;
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    DOCINFOA doc = {sizeof doc, title, nullptr, nullptr, 0};
    OnBeginPrinting(&dc, &info);
    // When StartDoc fails no page is printed, but OnEndPrinting still runs to match
    // OnBeginPrinting.
    if (StartDocA(dc.m_hDC, &doc) > 0) {
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        // Stops after the last page, when a hook sets m_bContinuePrinting to FALSE, or when
        // StartPage or EndPage fails.
        for (info.m_nCurPage = info.GetFromPage();
             info.m_nCurPage <= info.GetToPage() && info.m_bContinuePrinting; ++info.m_nCurPage) {
            if (StartPage(dc.m_hDC) <= 0)
                break;
            OnPrepareDC(&dc, &info);
            OnPrint(&dc, &info);
            if (EndPage(dc.m_hDC) <= 0)
                break;
        }
        EndDoc(dc.m_hDC);
    }
    OnEndPrinting(&dc, &info);
}

CPrintInfo::CPrintInfo() : m_pd()
{
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintInfo::~CPrintInfo()
{
    // Frees whatever handles the print dialog returned that nobody took over.
    if (m_pd.hDC)
        DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode)
        GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames)
        GlobalFree(m_pd.hDevNames);
}

UINT CPrintInfo::GetFromPage() const
{
    return (m_pd.Flags & PD_PAGENUMS) ? m_pd.nFromPage : m_minPage;
}

// Example: with the defaults (min 1, max 0xFFFF) only page 1 prints; after SetMaxPage(5) pages 1
// to 5 print. Pages picked in the dialog take precedence.
UINT CPrintInfo::GetToPage() const
{
    if (m_pd.Flags & PD_PAGENUMS)
        return m_pd.nToPage;
    // Without a page count the program prints one page.
    return m_maxPage == 0xFFFF ? m_minPage : m_maxPage;
}
