/*
 * Holds an HTML view control that fills the pane's client area. OnInitDialog creates the control
 * with inline placeholder text and then loads index.htm. OnSize keeps the control sized to the
 * pane. LoadPage resolves names through HelpPanePagePath and falls back to the index. OnHyperlink
 * passes clicks through AnswerHelpLink and carries out the remaining actions.
 */
#include "HelpPane.h"

#include "HelpLinks.h"
#include "htmlview.h"
#include "platform/framework/app.h"
#include "platform/framework/framework_ids.h"
#include "platform/framework/module.h"
#include "res/resource.h"
#include "rules/SystemFolders.h"

namespace {

const char kMissingPage[] = "<body>Missing Help file</body>";

}  // namespace

BEGIN_MESSAGE_MAP(CHelpPane, CSkinPanelDialog)
    ON_WM_SIZE()
    ON_NOTIFY(HTMLVIEW_LINKCLICKED, IDC_HTML_VIEW, OnHyperlink)
END_MESSAGE_MAP()

CHelpPane::CHelpPane(CWnd* parent) : CSkinPanelDialog(IDD_HELP_PANE, parent) {}

CHelpPane::~CHelpPane() = default;

BOOL CHelpPane::OnInitDialog()
{
    CSkinPanelDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    // The control brings its own window object; the pane keeps its handle,
    // which goes with the pane's window.
    m_html = ::CreateWindowExA(0, HTMLVIEW_CLASS, kMissingPage, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0,
                               client.Width(), client.Height(), m_hWnd, HMENU(UINT_PTR(IDC_HTML_VIEW)),
                               AfxGetInstanceHandle(), nullptr);
    LoadPage("index.htm");
    return TRUE;
}

void CHelpPane::OnSize(UINT type, int cx, int cy)
{
    CSkinPanelDialog::OnSize(type, cx, cy);
    // Checking the handle covers WM_SIZE messages that arrive before OnInitDialog has created the
    // control.
    if (m_html && ::IsWindow(m_html))
        ::MoveWindow(m_html, 0, 0, cx, cy, TRUE);
}

void CHelpPane::LoadPage(const CString& page)
{
    if (!GetSafeHwnd() || !m_html)
        return;
    const CString path = HelpPanePagePath(GetProgramFolder(), page);
    if (::SendMessageA(m_html, HTMLVIEW_LOADFILE, 0, LPARAM(LPCSTR(path))))
        return;
    // A page the control cannot read or refuses (nested too deeply to lay
    // out) gives way to the index, as a missing page does.
    const CString index = HelpPanePagePath(GetProgramFolder(), "index.htm");
    // When the failed path already is the index, loading it again would fail the same way, so the
    // second load is skipped.
    if (index != path)
        ::SendMessageA(m_html, HTMLVIEW_LOADFILE, 0, LPARAM(LPCSTR(index)));
}

void CHelpPane::OnHyperlink(NMHDR* notification, LRESULT*)
{
    auto* link = reinterpret_cast<HTMLVIEW_LINK*>(notification);
    CWnd* main = AfxGetMainWnd();
    // Opening files and saving are sent synchronously, with the pane's handle as lParam. The quick
    // guide is posted instead, so it opens after this notification has returned.
    switch (AnswerHelpLink(link, HelpPaneLinkAction)) {
    case HelpLinkAction::OpenFiles:
        if (main)
            main->SendMessage(WM_COMMAND, ID_OPEN_FILES, LPARAM(m_hWnd));
        break;
    case HelpLinkAction::SaveAs:
        if (main)
            main->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, LPARAM(m_hWnd));
        break;
    case HelpLinkAction::ShowQuickGuide:
        if (main)
            main->PostMessage(WM_COMMAND, ID_SHOW_TUTORIAL, 0);
        break;
    case HelpLinkAction::LoadPage:
        LoadPage(link->linkText);
        break;
    default:
        break;
    }
}
