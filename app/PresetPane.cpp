/*
 * Runs the preset pane: OnInitDialog builds the navigator and the grid over their placeholder
 * statics and fills the grid through LoadPresets, which lists every .prs file of the preset folder
 * with its JPEG preview. A pick in the grid arrives as a horizontal scroll whose position is the
 * item index handed to ApplyPreset; that reads the file over the document's tone settings, clamps
 * them, and makes the adjust pane, the visible rendering and the views follow. Saving and deleting
 * write or remove the .prs and .jpg pair and then reload the grid. The file, batch and export
 * buttons only forward commands to the main window.
 */
#include "PresetPane.h"

#include <algorithm>

#include "MainFrame.h"
#include "AdjustSliders.h"
#include "NameDlg.h"
#include "UserContentFolder.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "browser/PresetFile.h"
#include "browser/PresetPreview.h"
#include "imaging/RasterImage.h"
#include "controls/SkinButton.h"
#include "platform/framework/app.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/message_box.h"
#include "res/resource.h"

namespace {

const char kProductFolder[] = "Veltrane";
const char kPresetFolder[] = "Presets";
// Offered as the name for a save before any preset was applied, and in place of a current name
// that starts with a digit.
const char kNewPreset[] = "new preset";
// One second, in milliseconds, between finding the folder empty and asking about it.
const UINT kEmptyFolderDelay = 1000;

bool FileExists(const CString& path)
{
    // Any attributes, of a file or a folder, count as existing.
    return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPresetPane, CSkinPanelDialog)
    ON_BN_CLICKED(IDC_PRESET_OPEN_FILES, OnOpenFiles)
    ON_BN_CLICKED(IDC_PRESET_OPEN_FOLDER, OnOpenFolder)
    ON_BN_CLICKED(IDC_PRESET_BATCH, OnBatch)
    ON_BN_CLICKED(IDC_PRESET_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_PRESET_ADD, OnAddPreset)
    ON_BN_CLICKED(IDC_PRESET_DELETE, OnDeletePreset)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CPresetPane::CPresetPane(CWnd* parent)
    : CSkinPanelDialog(IDD_PRESET_PANE, parent), m_currentPreset(kNewPreset)
{
}

CPresetPane::~CPresetPane() = default;

void CPresetPane::DoDataExchange(CDataExchange* dx)
{
    CSkinPanelDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PRESET_GRID_FRAME, m_gridFrame);
    DDX_Control(dx, IDC_PRESET_CAPTION, m_caption);
    DDX_Control(dx, IDC_NAVIGATOR_FRAME, m_navigatorFrame);
}

namespace {

// The program's content folder, at the content version the program keeps.
std::unique_ptr<CUserContentFolder> ProgramContentFolder()
{
    const CVeltraneApp* app = GetVeltraneApp();
    // Without the application object the content version 1 is used.
    return std::make_unique<CUserContentFolder>(kProductFolder, app ? app->GetContentVersion() : 1);
}

}  // namespace

void CPresetPane::RemoveLeftoverFiles()
{
    // Static, so it builds the folder itself instead of going through the overridable
    // NewContentFolder.
    RemoveLeftoverPresetFiles(ProgramContentFolder()->GetSubFolderPath(kPresetFolder));
}

std::unique_ptr<CUserContentFolder> CPresetPane::NewContentFolder() const
{
    return ProgramContentFolder();
}

BOOL CPresetPane::AskPresetName(CString& name)
{
    // m_caption is left empty, so the dialog keeps its template's title; the offered name is
    // replaced only when the user presses OK.
    CNameDlg dialog(this);
    dialog.m_name = name;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    name = dialog.m_name;
    return TRUE;
}

BOOL CPresetPane::OnInitDialog()
{
    CSkinPanelDialog::OnInitDialog();
    // Both children are placed over the placeholder statics bound in DoDataExchange.
    m_navigator.CreateOver(this, &m_navigatorFrame);
    // List mode with one column of 60-pixel rows and a frame, all set before the grid window is
    // created.
    m_grid.SetListMode(TRUE);
    m_grid.SetRowHeight(60);
    m_grid.SetColumns(1);
    m_grid.SetFrame(TRUE);
    m_grid.CreateOver(this, &m_gridFrame);
    // The accent and highlight marks are set only when the control is a skin button.
    if (auto* exportButton = dynamic_cast<CSkinButton*>(FindControl(IDC_PRESET_EXPORT))) {
        exportButton->m_accent = TRUE;
        exportButton->m_highlight = TRUE;
    }
    LoadPresets();
    return TRUE;
}

void CPresetPane::LoadPresets()
{
    // The grid is emptied first, so an empty listing leaves nothing from the previous fill.
    m_grid.RemoveAll();
    CStringArray files;
    NewContentFolder()->ListFiles(kPresetFolder, "prs", files);
    // The question is scheduled only once the pane has a window; either way the empty grid selects
    // nothing.
    if (files.GetSize() == 0) {
        if (GetSafeHwnd())
            SetTimer(kEmptyFolderTimer, kEmptyFolderDelay, nullptr);
        m_grid.SelectIndex(-1);
        return;
    }
    CRasterImage preview;
    for (int i = 0; i < files.GetSize(); ++i) {
        // A preset whose preview cannot be read is still listed, with an empty image rather than
        // the previous preset's preview.
        if (preview.Load(PresetPreviewPath(files[i]), FileTypeJpeg) != ImageOk)
            preview.FreePixels();
        m_grid.AddItem(preview, PresetDisplayName(files[i]), files[i]);
    }
    m_grid.SelectIndex(0);
}

CString CPresetPane::ApplyPreset(int index)
{
    if (!GetSafeHwnd() || index < 0)
        return CString();
    const CString path = m_grid.GetItemPath(index);
    if (path.IsEmpty() || !m_document)
        return CString();
    CWaitCursor wait;
    // The file is read into a copy of the document's settings, so the document changes only after
    // a successful read.
    ToneSettings settings = m_document->GetToneSettings();
    const PresetReadResult result = ReadPresetFile(path, settings);
    if (result != PresetReadResult::Ok) {
        const CString message = PresetReadMessage(result, path);
        if (!message.IsEmpty())
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        // A failed read still returns the path and leaves m_currentPreset as it was; an empty
        // message shows no box.
        return path;
    }
    // What the sliders show is what renders.
    ClampToSliders(settings);
    // Order matters: the settings first, then the adjust pane reloads from them, then the visible
    // rendering and the views.
    m_document->SetToneSettings(settings);
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateAdjustPane();
    m_document->ProcessVisible();
    m_document->UpdateAllViews(nullptr);
    m_currentPreset = PresetNameOfPath(path);
    return path;
}

BOOL CPresetPane::WritePreset(const CString& path)
{
    return m_document && WritePresetFile(path, m_document->GetToneSettings());
}

void CPresetPane::OnAddPreset()
{
    if (!m_document || !m_document->GetVisibleDib().IsValid())
        return;
    CString name = m_currentPreset;
    // A current name beginning with a digit is not offered; kNewPreset is offered instead.
    if (!name.IsEmpty() && name[0] >= '0' && name[0] <= '9')
        name = kNewPreset;
    if (!AskPresetName(name))
        return;
    const CString folder = NewContentFolder()->GetSyncedFolder(kPresetFolder);
    // The chosen name becomes current even when the checks below refuse it, so the next save
    // offers it again.
    m_currentPreset = name;
    // An empty synced folder means none was found; otherwise CheckPresetName gives the problem
    // text, empty when the name can be used.
    const CString problem = folder.IsEmpty() ? CString("Preset manager\nThe preset folder could not be found.")
                                             : CheckPresetName(name, folder);
    if (!problem.IsEmpty()) {
        AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString previewPath = folder + "\\" + name + ".jpg";
    const CString presetPath = folder + "\\" + name + ".prs";
    // Either file being there means a preset of that name: its preview is
    // not replaced without the question either.
    if (FileExists(presetPath) || FileExists(previewPath)) {
        const CString question =
            "Style already Exist\nDo you want to overwrite the existing style: '" + name + "' ?";
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    // After a failed write the grid is reloaded all the same.
    if (!WritePreset(presetPath)) {
        AfxMessageBox("Preset manager\nThe preset could not be written to " + presetPath + ".",
                      MB_OK | MB_ICONEXCLAMATION);
        LoadPresets();
        return;
    }
    // A preview that cannot be written is reported, but the preset file stays and is listed.
    if (SavePresetPreview(m_document->GetVisibleDib(), previewPath) != ImageOk)
        AfxMessageBox("Preset manager\nThe preset's preview could not be written to " + previewPath + ".",
                      MB_OK | MB_ICONEXCLAMATION);
    LoadPresets();
    // The reload rebuilt the grid, so the new preset is found again by its path.
    m_grid.SelectByPath(presetPath);
}

void CPresetPane::OnDeletePreset()
{
    // The selected index is mapped through ItemAt before its path is read; a negative result means
    // nothing to delete.
    const int index = m_grid.ItemAt(m_grid.GetSelectedIndex());
    if (index < 0)
        return;
    const CString path = m_grid.GetItemPath(index);
    if (path.IsEmpty())
        return;
    const CString question =
        "Delete Style\nDo you want to delete the  style: '" + PresetTitle(path) + "' ?";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ::DeleteFileA(path.Left(path.GetLength() - 3) + "jpg");
    ::DeleteFileA(path);
    // The preview deleted above is the path with its last three characters, the prs extension,
    // replaced by jpg; the grid reloads whatever the deletions returned.
    LoadPresets();
}

void CPresetPane::OnHScroll(UINT, UINT position, CScrollBar* bar)
{
    // Only a scroll from the grid applies a preset, with its position as the index; scrolls from
    // any other bar get the default handling.
    if (bar && m_grid.GetSafeHwnd() && reinterpret_cast<CWnd*>(bar)->m_hWnd == m_grid.m_hWnd) {
        ApplyPreset(int(position));
        return;
    }
    Default();
}

void CPresetPane::OnTimer(UINT id)
{
    // The base kills the timer and repaints; the question may start it again.
    CSkinPanelDialog::OnTimer(id);
    // Other timers stop here once the base has handled them.
    if (id != kEmptyFolderTimer)
        return;
    const int answer = AfxMessageBox(
        "Preset manager\nFor some reason your local presets are empty.\nPress YES to reload the default presets",
        MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    // If the folder is still empty after this call, LoadPresets schedules the question again.
    NewContentFolder()->GetContentFolder(kPresetFolder, TRUE);
    LoadPresets();
}

void CPresetPane::OnSize(UINT type, int cx, int cy)
{
    CSkinPanelDialog::OnSize(type, cx, cy);
    // Sizes that arrive before the controls exist are ignored.
    if (!m_caption.GetSafeHwnd())
        return;
    // Below 100 x 100 the layout is worked out as if the pane were that size.
    cx = std::max(cx, 100);
    cy = std::max(cy, 100);
    auto rectOf = [&](CWnd* wnd) {
        CRect rect;
        wnd->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    };
    auto place = [&](CWnd* wnd, int left, int top, int width, int height) {
        if (wnd && wnd->GetSafeHwnd())
            wnd->SetWindowPos(nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // The grid and the navigator take the width, keeping their left margin
    // on the right too; the grid takes the height down to 10 pixels above
    // the bottom.
    if (m_grid.GetSafeHwnd()) {
        const CRect grid = rectOf(&m_grid);
        // Example: a grid at left 8 and top 120 in a 300 x 500 pane gets width 300 - 16 = 284 and
        // height 500 - 120 - 10 = 370.
        place(&m_grid, grid.left, grid.top, cx - 2 * grid.left, cy - grid.top - 10);
    }
    if (m_navigator.GetSafeHwnd()) {
        const CRect navigator = rectOf(&m_navigator);
        place(&m_navigator, navigator.left, navigator.top, cx - 2 * navigator.left, navigator.Height());
    }
    // The buttons right of the caption stay inside the pane whatever the
    // dialog units come to: they end where the grid ends, and the caption
    // ends before them.
    CWnd* add = GetControl(IDC_PRESET_ADD);
    CWnd* remove = GetControl(IDC_PRESET_DELETE);
    if (!add || !remove)
        return;
    const CRect caption = rectOf(&m_caption);
    const CRect addRect = rectOf(add), removeRect = rectOf(remove);
    // The gap between the two buttons as laid out is kept; overlapping buttons give a gap of 0.
    const int gap = std::max(0, int(removeRect.left - addRect.right));
    // The right edge mirrors the caption's left margin: a caption at 8 in a 300-wide pane makes
    // the delete button end at 292.
    const int right = cx - caption.left;
    place(remove, right - removeRect.Width(), removeRect.top, removeRect.Width(), removeRect.Height());
    const int addLeft = right - removeRect.Width() - gap - addRect.Width();
    place(add, addLeft, addRect.top, addRect.Width(), addRect.Height());
    // The caption ends one gap before the add button and never gets a negative width.
    place(&m_caption, caption.left, caption.top, std::max(0, addLeft - gap - caption.left), caption.Height());
}

void CPresetPane::SendToMainWindow(UINT command)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, command, LPARAM(m_hWnd));
}

void CPresetPane::OnOpenFiles()
{
    SendToMainWindow(ID_OPEN_FILES);
    // The command is sent, not posted, so the focus returns to the view only after the main window
    // has handled it.
    if (m_document)
        m_document->FocusView();
}

void CPresetPane::OnOpenFolder()
{
    SendToMainWindow(ID_OPEN_FOLDER);
    if (m_document)
        m_document->FocusView();
}

void CPresetPane::OnBatch()
{
    SendToMainWindow(ID_BATCH);
}

void CPresetPane::OnExport()
{
    SendToMainWindow(ID_FILE_SAVE);
}

void CPresetPane::SetFileList(const CStringArray* files, const CString& current)
{
    // 1 when the name differs from the previous one, compared case-sensitively; since the stored
    // name starts empty, the first non-empty name counts as a change.
    m_currentFileChanged = current.Compare(m_currentFile) != 0 ? 1 : 0;
    m_currentFile = current;
    // The list is replaced, not merged; a null list leaves it empty.
    m_files.RemoveAll();
    if (files)
        m_files.Append(*files);
}

void CPresetPane::UpdateNavigator()
{
    // The navigator gets the full-size source photo, not the visible rendering.
    if (m_document)
        m_navigator.SetImage(&m_document->GetSourceDib());
}

void CPresetPane::SetNavigatorView(CVeltraneView* view, double left, double top, double right, double bottom)
{
    m_navigator.SetVisibleRect(view, left, top, right, bottom);
}

int CPresetPane::ForwardMouseWheel(UINT flags, short delta, CPoint point)
{
    // 0 tells the main frame the wheel was not taken.
    if (!GetSafeHwnd() || !IsWindowVisible())
        return 0;
    m_grid.HandleMouseWheel(flags, delta, point.x, point.y);
    return 1;
}
