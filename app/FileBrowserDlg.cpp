/*
 * Lays out and runs the file-browser dialog. The thumbnail browser and the folder list are created
 * over two hidden static placeholders and linked to each other, and the browser writes the listed
 * files into m_files. The browser reports through WM_HSCROLL: a BrowserListed code passes the
 * files and folder to the main frame and saves the state, and otherwise a double-click opens the
 * chosen file through the owner view. OnDestroy sets m_closing, which turns the handlers off while
 * the browser is torn down. m_passingWheel keeps a wheel message from being routed twice.
 */
#include "app/FileBrowserDlg.h"

#include <algorithm>

#include "MainFrame.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "controls/SkinButton.h"
#include "platform/framework/app.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/file_dialog.h"
#include "res/resource.h"
#include "rules/StartFolder.h"

namespace {

// The profile section that holds the browser's "init" folder and "offset".
const char kSection[] = "browser";

// Where the favourites live: the application's all-users application-data
// folder; none in a program without the application object.
CString FavouritesFolder()
{
    // Without the application object the browser is built with an empty favourites folder.
    CVeltraneApp* app = GetVeltraneApp();
    return app ? app->GetCommonAppDataFolder() : CString();
}
const int kButtonRow = 26;        // the buttons' row above the browser and the list
const int kCloseMinimumLeft = 440;
const int kMinimumSize = 100;
const COLORREF kTransparent = RGB(255, 0, 255);
// Used as both the default extension and the initial file name of the manual-load dialog.
const char kManualLoadPatterns[] = "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd";

}  // namespace

FileBrowserLayout LayOutFileBrowser(int cx, int cy, int folderWidth, int dialogWidth, int closeWidth)
{
    // Sizes are raised to 100 before anything is placed.
    cx = std::max(cx, kMinimumSize);
    cy = std::max(cy, kMinimumSize);
    // For example, with a dialog 500 wide, a folder list of 260 exceeds 250 and gets no width, so
    // the browser starts at x 0; a list of 200 keeps its width and the browser starts at x 200.
    const int a = folderWidth > dialogWidth / 2.0 ? 0 : folderWidth;
    FileBrowserLayout layout;
    layout.folders = RECT{0, kButtonRow, a, cy};
    layout.browser = RECT{a, kButtonRow, cx, cy};
    // For example, cx 800 with a close button 60 wide gives x 736; cx 400 gives max(336, 440) =
    // 440.
    layout.close = POINT{std::max(cx - closeWidth - 4, kCloseMinimumLeft), 0};
    return layout;
}

CString ManualLoadFilter()
{
    static const char* const kEntries[][2] = {
        {"All Supported Image Files", "*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD"},
        {"PNG Files (*.PNG)", "*.PNG"},
        {"JPEG Files (*.JPG)", "*.JPG"},
        {"Windows BMP Files (*.BMP)", "*.BMP"},
        {"ZSoft PCX Files (*.PCX)", "*.PCX"},
        {"Targa TGA Files (*.TGA)", "*.TGA"},
        {"TIFF Files (*.TIF)", "*.TIF"},
        {"Adobe Photoshop (*.PSD)", "*.PSD"},
        {"Kodak PhotoCD (*.PCD)", "*.PCD"},
        {"All files (*.*)", "*.*"},
    };
    // Every entry after the first is preceded by 22 tabs and two spaces.
    const CString indent = CString('\t', 22) + "  ";
    CString filter;
    for (const auto& entry : kEntries) {
        if (!filter.IsEmpty())
            filter += indent;
        filter += CString(entry[0]) + "|" + entry[1] + "|";
    }
    // The extra "|" closes the list, so the filter ends in "*.*||".
    return filter + "|";
}

BEGIN_MESSAGE_MAP(CFileBrowserDlg, CSkinPanelDialog)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_BROWSER_FOLDER_UP, OnFolderUp)
    ON_BN_CLICKED(IDC_BROWSER_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_BROWSER_ADD_FAVOURITE, OnAddFavourite)
    ON_BN_CLICKED(IDC_BROWSER_MANUAL_LOAD, OnManualLoad)
END_MESSAGE_MAP()

CFileBrowserDlg::CFileBrowserDlg(CWnd* parent)
    : CSkinPanelDialog(IDD_FILE_BROWSER, parent), m_browser(FavouritesFolder())
{
}

CFileBrowserDlg::~CFileBrowserDlg()
{
    // If the window still exists it is destroyed here, so OnDestroy sets m_closing and tears down
    // the browser while the members are still alive.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CFileBrowserDlg::CreateInPlace(CWnd* parent, CWnd* placeholder)
{
    CRect r;
    // The placeholder's rectangle is taken in the parent's client coordinates before the dialog
    // exists, and the new dialog is then moved onto it.
    placeholder->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    if (!Create(parent))
        return FALSE;
    MoveWindow(&r, TRUE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CFileBrowserDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinPanelDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BROWSER_FOLDERS, m_folderPlace);
    DDX_Control(dx, IDC_BROWSER_THUMBS, m_browserPlace);
}

BOOL CFileBrowserDlg::OnInitDialog()
{
    CWinApp* app = AfxGetApp();
    // The remembered start folder is read from the "browser" section's "init" entry.
    m_currentFolder = RememberedStartFolder(kSection, "init");
    CSkinPanelDialog::OnInitDialog();
    // The accent and images are applied only when the close control is a CSkinButton.
    if (auto* close = dynamic_cast<CSkinButton*>(FindControl(IDC_BROWSER_CLOSE))) {
        close->m_accent = TRUE;
        close->m_highlight = TRUE;
        close->SetImages(IDB_BROWSER_CLOSE, 16, kTransparent);
        close->SetImageIndex(0);
    }
    m_browser.CreateOver(this, &m_browserPlace, 0);
    m_folderList.CreateOver(this, &m_folderPlace, 0);
    // The placeholders stay hidden under the real controls. OnSize still reads m_folderPlace's
    // width, and the shown code never moves it, so the folder list keeps its template width.
    m_browserPlace.ShowWindow(SW_HIDE);
    m_folderPlace.ShowWindow(SW_HIDE);
    // The cross links and the file output are set before SetFolder lists the starting folder.
    m_browser.m_folderList = &m_folderList;
    m_folderList.m_browser = &m_browser;
    m_browser.m_fileOutput = &m_files;
    m_browser.LoadIcons();
    m_browser.SetFolder(m_currentFolder, FALSE);
    m_folderList.LoadStars();
    m_folderList.SetPath(m_currentFolder);
    // The saved scroll offset is restored after the folder is listed; it is 0 when none was
    // stored.
    m_browser.m_scrollOffset = int(app->GetProfileInt(kSection, "offset", 0));
    // The open photo is highlighted where the listing holds it: a place in
    // the grid kept from an earlier listing would name whatever file stands
    // there now.
    CVeltraneDoc* doc = m_owner ? m_owner->GetDocument() : nullptr;
    // An empty path is passed when there is no owner or no document.
    m_browser.SelectItem(doc ? doc->GetSourcePath() : CString());
    return TRUE;
}

void CFileBrowserDlg::GetSelectedFiles(CStringArray* files)
{
    m_browser.GetSelectedFiles(*files);
}

void CFileBrowserDlg::OnSize(UINT type, int cx, int cy)
{
    CSkinPanelDialog::OnSize(type, cx, cy);
    // Sizes that arrive before OnInitDialog has created the browser are ignored.
    if (!m_browser.GetSafeHwnd())
        return;
    CRect place, client, close;
    m_folderPlace.GetClientRect(&place);
    GetClientRect(&client);
    CWnd* button = GetControl(IDC_BROWSER_CLOSE);
    if (button) {
        button->GetWindowRect(&close);
        ScreenToClient(&close);
    }
    const FileBrowserLayout layout = LayOutFileBrowser(cx, cy, place.Width(), client.Width(), close.Width());
    const RECT& b = layout.browser;
    const RECT& f = layout.folders;
    m_browser.MoveWindow(b.left, b.top, b.right - b.left, b.bottom - b.top);
    m_folderList.MoveWindow(f.left, f.top, f.right - f.left, f.bottom - f.top);
    if (button)
        button->SetWindowPos(nullptr, layout.close.x, layout.close.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CFileBrowserDlg::SaveState()
{
    CWinApp* app = AfxGetApp();
    // The browser's own current folder is saved, not m_currentFolder, so the folder the user moved
    // to is the one remembered.
    app->WriteProfileString(kSection, "init", m_browser.m_currentFolder);
    app->WriteProfileInt(kSection, "offset", m_browser.m_scrollOffset);
}

void CFileBrowserDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // The base always gets the notification first; the dialog adds nothing while closing.
    CSkinPanelDialog::OnHScroll(code, position, bar);
    if (m_closing)
        return;
    // Each listing hands the frame the new file list and folder and saves the state.
    if (code == BrowserListed) {
        if (CMainFrame* frame = GetMainFrame())
            frame->SetInputFiles(&m_files, m_browser.m_currentFolder);
        SaveState();
    } else if (m_browser.m_doubleClick) {
        OpenChosen();
    }
}

void CFileBrowserDlg::OpenChosen()
{
    SaveState();
    // The owner is asked only when the browser has a current item; it gets an empty path here,
    // whereas OnManualLoad passes the chosen one.
    if (m_browser.GetCurrentItem() >= 0 && m_owner)
        m_owner->OnBrowserPaneOpen(CString());
}

void CFileBrowserDlg::OnTimer(UINT id)
{
    // The skinned base's timer after a resize: the thumbnails take the new
    // cell size.
    KillTimer(id);
    if (!m_closing && m_browser.GetSafeHwnd())
        m_browser.LoadIcons();
    CSkinPanelDialog::OnTimer(id);
}

void CFileBrowserDlg::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (!m_closing) {
        switch (key) {
        case VK_PRIOR: m_browser.PageUp(); break;
        case VK_NEXT: m_browser.PageDown(); break;
        case VK_END: m_browser.ScrollEnd(); break;
        case VK_HOME: m_browser.ScrollHome(); break;
        case VK_F5:
            // F5 relists the folder and repaints both the browser and the dialog.
            m_browser.Refresh();
            m_browser.Invalidate(FALSE);
            Invalidate(TRUE);
            break;
        default: break;
        }
    }
    // The base gets every key, including while closing.
    CSkinPanelDialog::OnKeyDown(key, repeat, flags);
}

void CFileBrowserDlg::Route(short delta, UINT flags, int x, int y)
{
    CPoint p(x, y);
    ScreenToClient(&p);
    // A pointer at or left of the dialog's left edge scrolls nothing.
    if (p.x <= 0)
        return;
    // The folder list's own width: a list the layout hid takes no wheel.
    CRect list;
    if (m_folderList.GetSafeHwnd())
        m_folderList.GetClientRect(&list);
    // For example, with a folder list 180 wide, client x 100 scrolls the list and x 300 scrolls
    // the browser; a list with no width sends every wheel message to the browser.
    if (p.x > list.Width())
        m_browser.HandleMouseWheel(flags, delta, x, y);
    else
        m_folderList.HandleMouseWheel(flags, delta, x, y);
}

BOOL CFileBrowserDlg::RouteMouseWheel(UINT flags, short delta, int x, int y)
{
    if (!m_closing && !m_passingWheel)
        Route(delta, flags, x, y);
    // Returns TRUE whether or not the message was routed.
    return TRUE;
}

BOOL CFileBrowserDlg::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (!m_closing && !m_passingWheel)
        Route(delta, flags, point.x, point.y);
    // The default handling passes the message up to the view, which hands
    // it back here: it must not scroll a second time.
    m_passingWheel = TRUE;
    Default();
    m_passingWheel = FALSE;
    return TRUE;
}

void CFileBrowserDlg::OnDestroy()
{
    // Destroying the browser's window waits for its loader while pumping
    // messages: nothing that reaches the dialog meanwhile may act.
    m_closing = TRUE;
    // The browser is destroyed before the base's OnDestroy, with m_closing already set, so
    // messages pumped while it waits find every handler inert.
    if (m_browser.GetSafeHwnd())
        m_browser.DestroyWindow();
    CSkinPanelDialog::OnDestroy();
}

void CFileBrowserDlg::OnFolderUp()
{
    if (!m_closing)
        m_browser.GoUp();
}

void CFileBrowserDlg::OnCloseButton()
{
    if (!m_closing && m_owner)
        m_owner->CloseBrowserPaneLater();
}

void CFileBrowserDlg::OnAddFavourite()
{
    if (!m_closing)
        m_browser.AddFavourite(m_browser.m_currentFolder, POINT{0, 0});
}

BOOL CFileBrowserDlg::ChooseImageFile(const CString& folder, CString& path)
{
    CFileDialog dialog(TRUE, kManualLoadPatterns, kManualLoadPatterns, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       ManualLoadFilter(), this);
    dialog.m_ofn.lpstrTitle = "Load image file";
    // With an empty folder, no initial directory is given and the file dialog chooses its own.
    dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<LPCSTR>(folder);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

void CFileBrowserDlg::OnManualLoad()
{
    if (m_closing)
        return;
    CWinApp* app = AfxGetApp();
    CString path;
    // The start folder is shared with the "Document" section's "Path2" entry.
    if (!ChooseImageFile(RememberedStartFolder("Document", "Path2"), path))
        return;
    // Only the folder part is saved; for example, "C:\Photos\a.jpg" saves "C:\Photos", and a name
    // with no backslash gives ReverseFind -1, so an empty folder is saved.
    app->WriteProfileString("Document", "Path2", path.Left(std::max(path.ReverseFind('\\'), 0)));
    SaveState();
    // The chosen path goes to the owner, which closes the pane after this handler returns.
    if (m_owner)
        m_owner->OnBrowserPaneOpen(path);
}
