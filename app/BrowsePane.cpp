#include "BrowsePane.h"

#include "VeltraneDoc.h"
#include "res/resource.h"

namespace {

// The strip's code for a chosen cell.
const UINT kChosen = 8;

}  // namespace

BEGIN_MESSAGE_MAP(CBrowsePane, CSkinPanelDialog)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CBrowsePane::CBrowsePane(CWnd* parent) : CSkinPanelDialog(IDD_BROWSE_PANE, parent) {}

CBrowsePane::~CBrowsePane() = default;

BOOL CBrowsePane::OnInitDialog()
{
    CSkinPanelDialog::OnInitDialog();
    RECT client;
    GetClientRect(&client);
    m_strip.Create(client, this);
    return TRUE;
}

void CBrowsePane::OnSize(UINT type, int cx, int cy)
{
    if (m_strip.GetSafeHwnd())
        m_strip.MoveWindow(0, 0, cx, cy);
    CSkinPanelDialog::OnSize(type, cx, cy);
}

void CBrowsePane::OnHScroll(UINT code, UINT, CScrollBar*)
{
    if (code == kChosen && m_document) {
        const CString path = m_strip.GetSelectedPath();
        if (!path.IsEmpty())
            m_document->OpenImage(path);
    }
    Default();
}

void CBrowsePane::SetFileList(const CStringArray& files, BOOL reset)
{
    if (reset)
        m_strip.ResetSelection();
    m_strip.SetFileList(files);
}

void CBrowsePane::SelectFile(const CString& path)
{
    // The strip never highlights a file other than the open photo: not the
    // one a click chose when it failed to open, nor the last photo when the
    // new one came from elsewhere.
    if (m_strip.SelectFile(path))
        m_strip.ShowSelected();
    else
        m_strip.ClearSelection();
}

int CBrowsePane::ForwardMouseWheel(UINT keys, short delta, int screenX, int screenY)
{
    if (!GetSafeHwnd() || !IsWindowVisible())
        return 0;
    m_strip.HandleMouseWheel(keys, delta, screenX, screenY);
    return 1;
}

void CBrowsePane::InvalidateStrip(BOOL dimmed)
{
    m_strip.SetDimmed(dimmed);
}
