#include "QuickGuideDlg.h"

#include <algorithm>

#include "HelpLinks.h"
#include "MainFrame.h"
#include "controls/DialogFrame.h"
#include "htmlview.h"
#include "platform/framework/app.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/module.h"
#include "res/resource.h"
#include "rules/SystemFolders.h"

namespace {

const char kMissingPage[] = "<body>Missing Help file</body>";
const char kSettings[] = "Settings";
const char kShowAtStart[] = "TutorialStart";

const UINT_PTR kBlinkTimer = 0;
const UINT_PTR kCloseTimer = 1;
const UINT kTimerPeriod = 200;
// Blink ticks: the caption is highlighted on the odd ones and the timer
// ends after the sixth, unhighlighted.
const int kBlinkTicks = 5;

// The shrunk window: its height, and where its buttons and check box go.
const int kShrunkHeight = 72;
const int kShrunkButtonTop = 40;
// Restored: the buttons' top above the window's bottom edge.
const int kButtonRowFromBottom = 32;
// The check box sits this much lower than the buttons.
const int kCheckBoxDrop = 5;

const int kRightInset = 225;
const int kBottomInset = 40;

}  // namespace

CQuickGuideDlg* CQuickGuideDlg::s_open = nullptr;

BEGIN_MESSAGE_MAP(CQuickGuideDlg, CSkinDialog)
    ON_BN_CLICKED(IDC_GUIDE_SHOW_AT_START, OnShowAtStart)
    ON_BN_CLICKED(IDC_GUIDE_SHRINK, OnShrink)
    ON_WM_TIMER()
    ON_NOTIFY(HTMLVIEW_LINKCLICKED, IDC_HTML_VIEW, OnLinkClicked)
END_MESSAGE_MAP()

CPoint QuickGuidePosition(const CRect& guide, const CRect& parent)
{
    // Placed this way the guide never passes the parent's right or bottom
    // edge; only a parent too small for it pushes it past them.
    return CPoint(std::max(parent.left, parent.right - guide.Width() - kRightInset),
                  std::max(parent.top, parent.bottom - guide.Height() - kBottomInset));
}

CQuickGuideDlg::CQuickGuideDlg(CWnd* parent) : CSkinDialog(IDD_QUICK_GUIDE, parent)
{
    m_destroyOnClose = TRUE;
}

CQuickGuideDlg::~CQuickGuideDlg()
{
    if (s_open == this)
        s_open = nullptr;
}

void CQuickGuideDlg::ShowQuickGuide(CWnd* parent)
{
    if (s_open) {
        if (::IsWindow(s_open->GetSafeHwnd()))
            s_open->RestoreAndBlink();
        return;
    }
    auto* guide = new CQuickGuideDlg(parent);
    s_open = guide;
    if (!guide->Create(IDD_QUICK_GUIDE, parent)) {
        // A window that was made and then destroyed has deleted its object
        // already (PostNcDestroy); one that never came about has not.
        if (s_open == guide)
            delete guide;
        return;
    }
    guide->ShowWindow(SW_SHOW);
    guide->UpdateWindow();
}

int CQuickGuideDlg::GetShowAtStart()
{
    return int(AfxGetApp()->GetProfileInt(kSettings, kShowAtStart, 1));
}

void CQuickGuideDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_GUIDE_HTML_FRAME, m_htmlFrame);
    DDX_Check(dx, IDC_GUIDE_SHOW_AT_START, m_showAtStart);
}

BOOL CQuickGuideDlg::OnInitDialog()
{
    m_showAtStart = GetShowAtStart();
    CRect area;
    GetDlgItem(IDC_GUIDE_HTML_FRAME)->GetWindowRect(&area);
    ScreenToClient(&area);
    CSkinDialog::OnInitDialog();

    // The skinned layout takes every child that reaches into the lowest 68
    // pixels for a bottom-bar control and centres it on the bar, which would
    // put most of the tall page frame below the window. The page area goes
    // below the caption like the other children instead, and ends above the
    // bottom bar with the margin it has at the top.
    CRect client;
    GetClientRect(&client);
    const int margin = area.top;
    area.OffsetRect(0, kDialogCaptionHeight);
    area.bottom = std::min(area.bottom, client.bottom - kDialogBottomBarHeight - margin);
    m_htmlFrame.MoveWindow(&area);
    m_html = ::CreateWindowExA(0, HTMLVIEW_CLASS, kMissingPage, WS_CHILD | WS_VISIBLE | WS_BORDER, area.left,
                               area.top, area.Width(), area.Height(), m_hWnd, HMENU(UINT_PTR(IDC_HTML_VIEW)),
                               AfxGetInstanceHandle(), nullptr);
    LoadPage("tutorial1.htm");

    if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) {
        CRect guide, parent;
        GetWindowRect(&guide);
        m_pParentWnd->GetWindowRect(&parent);
        const CPoint at = QuickGuidePosition(guide, parent);
        SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    return TRUE;
}

void CQuickGuideDlg::PostNcDestroy()
{
    CSkinDialog::PostNcDestroy();
    delete this;
}

void CQuickGuideDlg::OnOK()
{
    if (UpdateData(TRUE))
        DestroyWindow();
}

void CQuickGuideDlg::OnCancel()
{
    DestroyWindow();
}

void CQuickGuideDlg::LoadPage(const CString& page)
{
    const CString path = QuickGuidePagePath(GetProgramFolder(), page);
    if (!m_html || path.IsEmpty())
        return;
    ::SendMessageA(m_html, HTMLVIEW_LOADFILE, 0, LPARAM(LPCSTR(path)));
}

void CQuickGuideDlg::RestoreAndBlink()
{
    if (m_shrunk)
        OnShrink();
    m_blinkCount = 0;
    SetTimer(kBlinkTimer, kTimerPeriod);
}

void CQuickGuideDlg::OnTimer(UINT id)
{
    if (id == kCloseTimer) {
        KillTimer(kCloseTimer);
        CSkinDialog::OnTimer(id);
        OnOK();  // the window and this object are gone after it
        return;
    }
    ++m_blinkCount;
    SetCaptionHighlight(m_blinkCount % 2 == 1);
    if (m_blinkCount > kBlinkTicks)
        KillTimer(kBlinkTimer);
    Default();
}

void CQuickGuideDlg::OnShowAtStart()
{
    UpdateData(TRUE);
    AfxGetApp()->WriteProfileInt(kSettings, kShowAtStart, m_showAtStart);
}

void CQuickGuideDlg::MoveButtonRow(int y)
{
    const struct {
        int id;
        int top;
    } kRow[] = {
        {IDC_GUIDE_SHRINK, y},
        {IDCANCEL, y},
        {IDC_GUIDE_SHOW_AT_START, y + kCheckBoxDrop},
    };
    for (const auto& c : kRow) {
        CWnd* control = GetControl(c.id);
        if (!control)
            continue;
        CRect r;
        control->GetWindowRect(&r);
        ScreenToClient(&r);
        control->MoveWindow(r.left, c.top, r.Width(), r.Height(), TRUE);
    }
}

void CQuickGuideDlg::OnShrink()
{
    CRect window;
    GetWindowRect(&window);
    CWnd* shrink = GetControl(IDC_GUIDE_SHRINK);
    if (!m_shrunk) {
        m_savedWidth = window.Width();
        m_savedHeight = window.Height();
        m_shrunk = TRUE;
        if (shrink)
            shrink->SetWindowText("Restore");
        MoveButtonRow(kShrunkButtonTop);
        ::ShowWindow(m_html, SW_HIDE);
        m_htmlFrame.ShowWindow(SW_HIDE);
        SetWindowPos(nullptr, window.left, window.bottom - kShrunkHeight, m_savedWidth, kShrunkHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        m_shrunk = FALSE;
        SetWindowPos(nullptr, window.left, window.bottom - m_savedHeight, m_savedWidth, m_savedHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (shrink)
            shrink->SetWindowText("Minimize");
        ::ShowWindow(m_html, SW_SHOW);
        MoveButtonRow(m_savedHeight - kButtonRowFromBottom);
    }
    Invalidate(TRUE);
}

void CQuickGuideDlg::OnLinkClicked(NMHDR* notification, LRESULT*)
{
    auto* link = reinterpret_cast<HTMLVIEW_LINK*>(notification);
    switch (AnswerHelpLink(link, QuickGuideLinkAction)) {
    case HelpLinkAction::SampleLink:
        if (CMainFrame* frame = GetMainFrame())
            frame->OnSampleLink(link->linkText);
        break;
    case HelpLinkAction::Close:
        SetTimer(kCloseTimer, kTimerPeriod);
        break;
    case HelpLinkAction::LoadPage:
        LoadPage(link->linkText);
        break;
    default:
        break;
    }
}
