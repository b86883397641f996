#include "MainFrame.h"

#include <commctrl.h>

#include "VeltraneDoc.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
END_MESSAGE_MAP()

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetDocument(CVeltraneDoc*) {}

void CMainFrame::SetCurrentFile(const CString&) {}

void CMainFrame::UpdateNavigator() {}

void CMainFrame::SetNavigatorRect(CVeltraneView*, double, double, double, double) {}

void CMainFrame::UpdateHistogram() {}

void CMainFrame::ShowHelpTopic(const CString&) {}

void CMainFrame::OnSampleLink(const CString& name)
{
    auto* doc = dynamic_cast<CVeltraneDoc*>(GetActiveDocument());
    if (!doc)
        return;
    CString lower(name);
    lower.MakeLower();
    doc->OnSampleLink(lower);
}

void CMainFrame::SetStatusText(const CString& text)
{
    HWND statusBar = ::GetDlgItem(m_hWnd, IDW_STATUS_BAR);
    if (!statusBar)
        return;
    ::SendMessageA(statusBar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    ::UpdateWindow(statusBar);
}
