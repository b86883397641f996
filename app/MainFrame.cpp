#include "MainFrame.h"

#include "CommandIcons.h"
#include "DroppedFiles.h"
#include "FramePlacement.h"
#include "QuickGuideDlg.h"
#include "SplashWindow.h"
#include "VeltraneDoc.h"
#include "controls/CommandBarTheme.h"
#include "controls/DockingPaneTheme.h"
#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/module.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/customize_sheet.h"
#include "platform/toolkit/image_manager.h"
#include "platform/toolkit/menu_bar.h"
#include "platform/toolkit/paint_manager.h"
#include "platform/toolkit/tool_bar.h"
#include "res/resource.h"
#include "rules/SystemFolders.h"

namespace {

const char kFrameSection[] = "Frame";
const char kSettingsSection[] = "Settings";
const char kBarsSection[] = "CommandBars";
const char kDefaultLayout[] = "Default";
const char kNormalLayout[] = "NormalLayout";

const UINT kIndicators[] = {0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// The panes created at start: id, initial size, side.
const struct {
    UINT id;
    int width, height;
    int side;
} kPanes[] = {
    {ID_PANE_PHOTO, 200, 500, DockingPaneLeft},
    {ID_PANE_ADJUST, 200, 250, DockingPaneRight},
    {ID_PANE_BROWSE, 400, 80, DockingPaneBottom},
};

// The help pane, when the layout applied at start did not make it: beside
// the view on the right, wide enough that every help page (the widest are
// the tables of the tone page) fits beside the control's scroll bar.
const int kHelpPaneWidth = 280;

// The quick guide at start: the frame's timer 0 looks every so often
// whether the splash has gone, and then opens the guide.
const UINT_PTR kQuickGuideTimer = 0;
const UINT kQuickGuideDelay = 300;

// Messages a process with raised rights must let through for drops.
const UINT kCopyGlobalData = 0x49;

StoredPlacement ReadStoredPlacement(CWinApp* app)
{
    // Read in order until the first value that is missing.
    StoredPlacement s;
    s.status = int(app->GetProfileInt(kFrameSection, "Status", kPlacementStatusDefault));
    if (s.status == kPlacementStatusDefault)
        return s;
    int* edges[] = {&s.top, &s.left, &s.bottom, &s.right};
    const char* names[] = {"Top", "Left", "Bottom", "Right"};
    for (int i = 0; i < 4; ++i) {
        *edges[i] = int(app->GetProfileInt(kFrameSection, names[i], kPlacementEdgeDefault));
        if (*edges[i] == kPlacementEdgeDefault)
            break;
    }
    return s;
}

ScreenMetrics CurrentScreen()
{
    ScreenMetrics screen;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen.workArea, 0);
    screen.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screen.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    screen.iconWidth = GetSystemMetrics(SM_CXICON);
    screen.iconHeight = GetSystemMetrics(SM_CYICON);
    return screen;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CXTPFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CXTPFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DROPFILES()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_COMMAND(ID_CUSTOMIZE, OnCustomize)
    ON_MESSAGE(WM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
    ON_COMMAND(ID_SHOW_TUTORIAL, OnShowTutorial)
    ON_UPDATE_COMMAND_UI(ID_SHOW_TUTORIAL, OnUpdateShowTutorial)
    ON_COMMAND(ID_SHOW_HELP_PANE, OnShowHelpPane)
    ON_COMMAND(ID_RESET_LAYOUT, OnResetLayout)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_presetPane(nullptr), m_adjustPane(nullptr), m_browsePane(nullptr), m_helpPane(nullptr)
{
}

CMainFrame::~CMainFrame() = default;

CMainFrame* GetMainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    CWinApp* app = AfxGetApp();
    const FramePlacement placement = ChooseFramePlacement(ReadStoredPlacement(app), CurrentScreen());
    app->m_nCmdShow = placement.showCommand;
    if (placement.useRectangle) {
        cs.x = placement.x;
        cs.y = placement.y;
        cs.cx = placement.width;
        cs.cy = placement.height;
    }
    if (!CXTPFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
    cs.style &= ~WS_CAPTION;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // The splash window shows while the frame is built, except on the one
    // system version that asked for none (NT 5.1); a failed query shows it.
    OSVERSIONINFOA version = {sizeof version};
    const BOOL known = GetVersionExA(&version);
    if (!known || !(version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 5 &&
                    version.dwMinorVersion == 1))
        CSplashWindow::ShowSplash(this);
    if (CXTPFrameWnd::OnCreate(cs) == -1)
        return -1;
    // The system adds a caption to every overlapped window it creates; the
    // frame has none of its own.
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    if (!CreateStatusBar() || !CreateCommandBars())
        return -1;
    CreatePanes();
    ApplyLayouts();
    InstallThemes();
    DragAcceptFiles(TRUE);
    AllowDropMessages();
    return 0;
}

BOOL CMainFrame::CreateStatusBar()
{
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kIndicators, int(sizeof kIndicators / sizeof kIndicators[0])))
        return FALSE;
    m_statusBar.SetPaneInfo(0, 0, SBPS_NOBORDERS | SBPS_STRETCH, 400);
    m_statusBar.SetPaneInfo(1, 0, SBPS_NORMAL, 200);
    return TRUE;
}

BOOL CMainFrame::CreateCommandBars()
{
    // A theme for the bars made before the program's own is installed.
    if (!CCommandBarPaintManager::IsSet())
        CCommandBarPaintManager::SetTheme(1);
    if (!InitCommandBars())
        return FALSE;
    CXTPCommandBars* bars = GetCommandBars();
    bars->EnableDocking(xtpFlagAlignAny);
    if (!bars->SetMenu("Menu Bar", IDR_MAINFRAME))
        return FALSE;
    // The menu bar replaces the window's own menu.
    if (HMENU own = ::GetMenu(m_hWnd)) {
        ::SetMenu(m_hWnd, nullptr);
        ::DestroyMenu(own);
    }
    CXTPToolBar* tools = bars->Add("Standard", xtpBarTop);
    if (!tools || !tools->LoadToolBar(IDR_MAINFRAME))
        return FALSE;
    bars->LoadOptions(kBarsSection);
    bars->LoadBarState(kBarsSection);
    return TRUE;
}

void CMainFrame::CreatePanes()
{
    m_paneManager.InstallDockingPanes(this);
    for (const auto& p : kPanes) {
        if (CDockingPane* pane = m_paneManager.CreatePane(p.id, CRect(0, 0, p.width, p.height), p.side))
            pane->SetOptions(DockingPaneNoCloseable | DockingPaneNoHideable);
    }
    for (const auto& p : kPanes)
        m_paneManager.ShowPane(p.id);
}

void CMainFrame::ApplyLayouts()
{
    CWinApp* app = AfxGetApp();
    if (app->GetProfileInt(kSettingsSection, "Layoutsave", 0) == 0) {
        CDockingPaneLayout initial;
        m_paneManager.GetLayout(initial);
        initial.Save(kDefaultLayout);
        app->WriteProfileInt(kSettingsSection, "Layoutsave", 1);
    }
    // The program never stores "NormalLayout"; one stored from elsewhere is
    // applied, and only through it can the help pane exist.
    CDockingPaneLayout normal;
    if (normal.Load(kNormalLayout))
        m_paneManager.SetLayout(normal);
}

void CMainFrame::InstallThemes()
{
    HBITMAP icons = LoadRemappedBitmap(AfxGetResourceHandle(), IDR_MAINFRAME,
                                       CImageManager::Instance().GetMaskColor());
    if (icons) {
        CImageManager::Instance().SetIcons(IDR_MAINFRAME, icons);
        DeleteObject(icons);
    }
    CCommandBarPaintManager::SetCustomTheme(new CCommandBarTheme);
    m_paneManager.SetTheme(new CDockingPaneTheme);
    m_paneManager.SetThemedFloatingFrames(TRUE);
    m_paneManager.GetPaintManager()->ShowCaption(FALSE);
    m_paneManager.RedrawPanes();
}

void CMainFrame::AllowDropMessages()
{
    HMODULE user32 = LoadSystemLibrary("user32.dll");
    if (!user32)
        return;
    typedef BOOL(WINAPI * ChangeFilter)(UINT, DWORD);
    if (auto allow = reinterpret_cast<ChangeFilter>(GetProcAddress(user32, "ChangeWindowMessageFilter"))) {
        const DWORD kAdd = 1;
        allow(WM_DROPFILES, kAdd);
        allow(WM_COPYDATA, kAdd);
        allow(kCopyGlobalData, kAdd);
    }
    FreeLibrary(user32);
}

void CMainFrame::OnClose()
{
    // The batch dialog closes first; its run may still be writing.
    auto* doc = dynamic_cast<CVeltraneDoc*>(GetActiveDocument());
    if (doc && doc->CloseBatchFirst())
        return;
    CWinApp* app = AfxGetApp();
    if (CXTPCommandBars* bars = GetCommandBars()) {
        bars->SaveOptions(kBarsSection);
        bars->SaveBarState(kBarsSection);
    }
    // Only a place the next start would use is kept; any other leaves the
    // stored one as it was.
    WINDOWPLACEMENT placement = {sizeof placement};
    if (::GetWindowPlacement(m_hWnd, &placement)) {
        StoredPlacement s;
        s.status = int(placement.showCmd);
        s.top = placement.rcNormalPosition.top;
        s.left = placement.rcNormalPosition.left;
        s.bottom = placement.rcNormalPosition.bottom;
        s.right = placement.rcNormalPosition.right;
        if (ChooseFramePlacement(s, CurrentScreen()).useRectangle) {
            app->WriteProfileInt(kFrameSection, "Status", s.status);
            app->WriteProfileInt(kFrameSection, "Top", s.top);
            app->WriteProfileInt(kFrameSection, "Left", s.left);
            app->WriteProfileInt(kFrameSection, "Bottom", s.bottom);
            app->WriteProfileInt(kFrameSection, "Right", s.right);
        }
    }
    CXTPFrameWnd::OnClose();
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM action, LPARAM lp)
{
    if (action != DPN_SHOWWINDOW)
        return 0;
    CDockingPane* pane = reinterpret_cast<CDockingPane*>(lp);
    if (!pane || pane->GetChildHwnd())
        return 1;
    CSkinPanelDialog* dialog = nullptr;
    switch (pane->GetID()) {
    case ID_PANE_PHOTO:
        dialog = &m_presetPane;
        break;
    case ID_PANE_ADJUST:
        dialog = &m_adjustPane;
        break;
    case ID_PANE_BROWSE:
        dialog = &m_browsePane;
        break;
    case ID_PANE_HELP:
        dialog = &m_helpPane;
        break;
    default:
        return 1;
    }
    if (!dialog->GetSafeHwnd() && !dialog->Create(this))
        return 1;
    pane->Attach(dialog);
    return 1;
}

void CMainFrame::OnDropFiles(HDROP drop)
{
    CStringArray paths;
    CollectDroppedImages(drop, paths);
    auto* doc = dynamic_cast<CVeltraneDoc*>(GetActiveDocument());
    if (doc && paths.GetSize() > 0)
        doc->OpenDroppedFiles(paths);
}

BOOL CMainFrame::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // The preset grid and the film strip take the first of a burst.
    if (m_wheel.Pass(GetTickCount())) {
        m_presetPane.ForwardMouseWheel(flags, delta, point);
        m_browsePane.ForwardMouseWheel(flags, delta, point.x, point.y);
    }
    return BOOL(Default());
}

void CMainFrame::OnCustomize()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return;
    CXTPCustomizeSheet sheet(bars);
    sheet.AddOptionsPage();
    sheet.AddCategories(IDR_MAINFRAME);
    CString title;
    title.LoadString(IDS_ALL_COMMANDS);
    sheet.AddAllCommandsCategory(title);
    title.LoadString(IDS_BUILT_IN_MENUS);
    sheet.AddBuiltInMenusCategory(IDR_MAINFRAME, title);
    title.LoadString(IDS_NEW_MENU);
    sheet.AddNewMenuCategory(title);
    sheet.DoModal();
}

void CMainFrame::SetDocument(CVeltraneDoc* doc)
{
    m_presetPane.SetDocument(doc);
    m_adjustPane.SetDocument(doc);
    m_browsePane.SetDocument(doc);
}

void CMainFrame::SetInputFiles(CStringArray* files, const CString& current)
{
    m_presetPane.SetFileList(files, current);
}

void CMainFrame::GetInputFiles(CStringArray& out)
{
    out.Append(m_presetPane.GetFileList());
}

void CMainFrame::RefreshFilmStrip()
{
    if (!m_browsePane.GetSafeHwnd())
        return;
    m_browsePane.SetFileList(m_presetPane.GetFileList(), m_presetPane.IsCurrentFileChanged());
    // The open photo stays highlighted wherever the new list holds it.
    auto* doc = dynamic_cast<CVeltraneDoc*>(GetActiveDocument());
    if (doc && !doc->GetSourcePath().IsEmpty())
        m_browsePane.SelectFile(doc->GetSourcePath());
    m_browsePane.InvalidateStrip(FALSE);
}

void CMainFrame::InvalidateFilmStrip(BOOL dimmed)
{
    if (m_browsePane.GetSafeHwnd())
        m_browsePane.InvalidateStrip(dimmed);
}

void CMainFrame::SetCurrentFile(const CString& path)
{
    if (m_browsePane.GetSafeHwnd())
        m_browsePane.SelectFile(path);
}

void CMainFrame::UpdateNavigator()
{
    if (m_presetPane.GetSafeHwnd())
        m_presetPane.UpdateNavigator();
}

void CMainFrame::SetNavigatorRect(CVeltraneView* view, double left, double top, double right, double bottom)
{
    m_presetPane.SetNavigatorView(view, left, top, right, bottom);
}

void CMainFrame::UpdateAdjustPane()
{
    if (m_adjustPane.GetSafeHwnd())
        m_adjustPane.LoadSliders();
}

void CMainFrame::UpdateHistogram()
{
    if (m_adjustPane.GetSafeHwnd())
        m_adjustPane.UpdateHistogram();
}

void CMainFrame::ShowHelpTopic(const CString& page)
{
    if (m_paneManager.FindPane(ID_PANE_HELP) && !m_paneManager.IsPaneClosed(ID_PANE_HELP))
        m_helpPane.LoadPage(page);
}

void CMainFrame::OnShowTutorial()
{
    CQuickGuideDlg::ShowQuickGuide(this);
}

void CMainFrame::OnUpdateShowTutorial(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
}

void CMainFrame::OnShowHelpPane()
{
    // Created here when the layout applied at start did not hold it; it
    // may be closed, unlike the three panes made at start.
    if (!m_paneManager.FindPane(ID_PANE_HELP) &&
        !m_paneManager.CreatePane(ID_PANE_HELP, CRect(0, 0, kHelpPaneWidth, 0), DockingPaneRight))
        return;
    m_paneManager.ShowPane(ID_PANE_HELP);
}

void CMainFrame::OnResetLayout()
{
    CDockingPaneLayout initial;
    if (initial.Load(kDefaultLayout))
        m_paneManager.SetLayout(initial);
}

void CMainFrame::ShowQuickGuideAtStart()
{
    SetTimer(kQuickGuideTimer, kQuickGuideDelay);
}

void CMainFrame::OnTimer(UINT id)
{
    if (id != kQuickGuideTimer) {
        CXTPFrameWnd::OnTimer(id);
        return;
    }
    // The guide comes once the splash has gone, so that neither covers
    // the other.
    if (CSplashWindow::GetShown())
        return;
    KillTimer(kQuickGuideTimer);
    OnShowTutorial();
}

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
    if (!m_statusBar.GetSafeHwnd())
        return;
    m_statusBar.SetPaneText(1, text);
    m_statusBar.UpdateWindow();
}
