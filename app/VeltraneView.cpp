#include "VeltraneView.h"

#include <algorithm>

#include "MainFrame.h"
#include "VeltraneDoc.h"
#include "controls/MemoryDC.h"
#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/dc.h"
#include "res/resource.h"

namespace {

const int kScrollBarSize = 12;   // the scroll bars' strips at the right and the bottom
const int kFitMargin = 24;       // 12 pixels on each side of a fitted photo
const UINT kFitTimer = 3;        // refit after the last size change
const UINT kFitDelay = 300;
const COLORREF kBackground = RGB(102, 107, 121);
const COLORREF kFrame = RGB(21, 22, 26);
const COLORREF kLabelBand = RGB(68, 120, 183);

}  // namespace

IMPLEMENT_DYNCREATE(CVeltraneView, CView)

BEGIN_MESSAGE_MAP(CVeltraneView, CView)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_ZOOM_ACTUAL, OnZoomActual)
    ON_COMMAND(ID_ZOOM_FIT, OnZoomFit)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_ACTUAL, OnUpdateZoom)
END_MESSAGE_MAP()

CVeltraneView::~CVeltraneView() = default;

CVeltraneDoc* CVeltraneView::GetDocument() const
{
    return dynamic_cast<CVeltraneDoc*>(CView::GetDocument());
}

bool CVeltraneView::HasPhoto() const
{
    CVeltraneDoc* doc = GetDocument();
    return doc && doc->GetSourceDib().IsValid();
}

BOOL CVeltraneView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style &= ~WS_BORDER;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return CView::PreCreateWindow(cs);
}

void CVeltraneView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    UpdateScrollRanges();
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        frame->SetDocument(GetDocument());
}

CRect CVeltraneView::GetDrawableArea() const
{
    CRect client;
    GetClientRect(&client);
    client.right -= kScrollBarSize;
    client.bottom -= kScrollBarSize;
    return client;
}

CPoint CVeltraneView::GetPhotoOrigin() const
{
    const CRect drawable = GetDrawableArea();
    return CPoint((drawable.right - m_zoomedWidth - drawable.left) / 2 - m_scrollX,
                  (drawable.bottom - drawable.top - m_zoomedHeight) / 2 - m_scrollY);
}

CPoint CVeltraneView::ClientToImage(int x, int y) const
{
    const CPoint origin = GetPhotoOrigin();
    return CPoint(Unzoomed(x - origin.x), Unzoomed(y - origin.y));
}

void CVeltraneView::ZoomToFit()
{
    if (!HasPhoto())
        return;
    const CDib32& photo = GetDocument()->GetSourceDib();
    CRect client;
    GetClientRect(&client);
    // A minimised or collapsed window has nothing to fit into; a zoom of 0
    // would stay 0 through every later zoom step.
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    m_zoom = std::min(double(client.Width()) / (photo.GetWidth() + kFitMargin),
                      double(client.Height()) / (photo.GetHeight() + kFitMargin));
    UpdateScrollRanges();
    Invalidate(FALSE);
}

void CVeltraneView::UpdateScrollRanges()
{
    const CRect drawable = GetDrawableArea();
    if (!HasPhoto()) {
        m_rangeX = m_rangeY = 0;
        m_scrollX = m_scrollY = 0;
        return;
    }
    const CDib32& photo = GetDocument()->GetSourceDib();
    m_zoomedWidth = Zoomed(photo.GetWidth());
    m_zoomedHeight = Zoomed(photo.GetHeight());
    m_rangeX = std::max(0, (m_zoomedWidth - drawable.Width()) / 2);
    m_rangeY = std::max(0, (m_zoomedHeight - drawable.Height()) / 2);
    m_scrollX = std::clamp(m_scrollX, -m_rangeX, m_rangeX);
    m_scrollY = std::clamp(m_scrollY, -m_rangeY, m_rangeY);
    UpdateVisibleRegion();
    ReportVisibleRect();
}

void CVeltraneView::UpdateVisibleRegion()
{
    CVeltraneDoc* doc = GetDocument();
    if (!doc)
        return;
    CWaitCursor wait;
    doc->ClearProcessed();
    if (!HasPhoto())
        return;
    const CRect drawable = GetDrawableArea();
    const CPoint topLeft = ClientToImage(drawable.left, drawable.top);
    const CPoint bottomRight = ClientToImage(drawable.right, drawable.bottom);
    doc->SetVisibleRegionAndProcess(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, m_zoom);
}

void CVeltraneView::ReportVisibleRect()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!HasPhoto() || !frame)
        return;
    const CDib32& photo = GetDocument()->GetSourceDib();
    const CRect drawable = GetDrawableArea();
    const CPoint topLeft = ClientToImage(drawable.left, drawable.top);
    const CPoint bottomRight = ClientToImage(drawable.right, drawable.bottom);
    const double w = photo.GetWidth(), h = photo.GetHeight();
    frame->SetNavigatorRect(this, topLeft.x / w, topLeft.y / h, bottomRight.x / w, bottomRight.y / h);
}

void CVeltraneView::ScrollTo(int x, int y, BOOL redrawNow)
{
    m_scrollX = std::clamp(x, -m_rangeX, m_rangeX);
    m_scrollY = std::clamp(y, -m_rangeY, m_rangeY);
    ReportVisibleRect();
    if (redrawNow)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else
        Invalidate(FALSE);
}

void CVeltraneView::CenterOn(double fx, double fy)
{
    if (!GetSafeHwnd())
        return;
    if (CVeltraneDoc* doc = GetDocument())
        doc->ClearProcessed();
    if (!HasPhoto())
        return;
    ScrollTo(int(m_zoomedWidth * fx), int(m_zoomedHeight * fy), TRUE);
}

void CVeltraneView::Reprocess()
{
    UpdateVisibleRegion();
    Invalidate(FALSE);
}

CWnd* CVeltraneView::ShowProgress()
{
    CRect area;
    GetClientRect(&area);
    area.left += 1;
    area.right -= 16;
    area.bottom -= 20;
    if (!m_progress.GetSafeHwnd() && !m_progress.Create(area, this))
        return nullptr;
    m_progress.Move(area);
    m_progress.SetProgress(0);
    m_progress.Show(SW_SHOW);
    return &m_progress;
}

void CVeltraneView::HideProgress()
{
    if (m_progress.GetSafeHwnd())
        m_progress.Show(SW_HIDE);
}

double* CVeltraneView::GetProgressTarget()
{
    return m_progress.GetFractionTarget();
}

void CVeltraneView::CloseBrowserPane()
{
    // The file-browser pane is the view's only pane; none is open.
}

void CVeltraneView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (!GetSafeHwnd())
        return;
    UpdateScrollRanges();
    SetTimer(kFitTimer, kFitDelay);
}

void CVeltraneView::OnTimer(UINT id)
{
    if (id == kFitTimer) {
        KillTimer(kFitTimer);
        ZoomToFit();
        return;
    }
    CView::OnTimer(id);
}

BOOL CVeltraneView::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

void CVeltraneView::ApplyZoom()
{
    UpdateScrollRanges();
    Invalidate(FALSE);
}

void CVeltraneView::OnZoomIn()
{
    if (m_zoom < 16.0)
        m_zoom *= 1.5;
    ApplyZoom();
}

void CVeltraneView::OnZoomOut()
{
    if (m_zoom > 0.1)
        m_zoom *= 0.6666666666666666;
    ApplyZoom();
}

void CVeltraneView::OnZoomActual()
{
    m_zoom = 1.0;
    ApplyZoom();
}

void CVeltraneView::OnZoomFit()
{
    ZoomToFit();
}

void CVeltraneView::OnUpdateZoom(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void CVeltraneView::DrawLabel(CDC* dc, LPCSTR text, CPoint at, const CRect& drawable)
{
    CRect band(at.x, at.y, drawable.right, drawable.bottom);
    band.DeflateRect(1, 1);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkColor(kLabelBand);
    dc->SetBkMode(OPAQUE);
    dc->DrawText(text, int(strlen(text)), &band, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void CVeltraneView::OnDraw(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    // Painted off screen and copied in one go; a printer is drawn on directly.
    CMemoryDC memory(target, &client);
    CDC* dc = &memory;
    dc->FillSolidRect(&client, kBackground);
    dc->Draw3dRect(&client, kFrame, kFrame);
    CVeltraneDoc* doc = GetDocument();
    if (!HasPhoto())
        return;
    const CDib32& photo = doc->GetSourceDib();
    if (Zoomed(photo.GetWidth()) != m_zoomedWidth || Zoomed(photo.GetHeight()) != m_zoomedHeight)
        UpdateScrollRanges();
    const CRect drawable = GetDrawableArea();
    dc->FillSolidRect(&drawable, kBackground);
    dc->Draw3dRect(&drawable, kFrame, kFrame);
    const CPoint origin = GetPhotoOrigin();
    if (doc->IsProcessed() && doc->GetVisibleDib().IsValid()) {
        const CPoint at(std::max(origin.x, 0), std::max(origin.y, 0));
        const CDib32& visible = doc->GetVisibleDib();
        if (doc->IsQuickPreview() && doc->GetQuickPreviewDib().IsValid()) {
            doc->GetQuickPreviewDib().StretchDraw(dc, at.x, at.y, visible.GetWidth(), visible.GetHeight());
            DrawLabel(dc, " WORKING ", at, drawable);
        } else {
            visible.Draw(dc, at.x, at.y);
        }
        return;
    }
    photo.StretchDrawFast(dc->m_hDC, origin.x, origin.y, origin.x + m_zoomedWidth,
                          origin.y + m_zoomedHeight);
    DrawLabel(dc, " Original ", CPoint(std::max(origin.x, 0), std::max(origin.y, 0)), drawable);
}
