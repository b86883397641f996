// The batch dialog's settings and controls, up to the start of a run.
#include "browser/BatchDialog.h"

#include "browser/FolderChecks.h"
#include "browser/FolderPicker.h"
#include "browser/ThumbBrowser.h"
#include "controls/SkinButton.h"
#include "controls/SkinEdit.h"
#include "controls/SkinPanelDialog.h"
#include "platform/framework/app.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/message_box.h"
#include "res/resource.h"
#include "rules/PathText.h"
#include "rules/StartFolder.h"

namespace {

// Shown in the path edit for the next-to-input output type, where OnOutputType also makes the edit
// read-only; CheckStart checks the path only for the other two output types.
const char kSameAsOriginal[] = "<same as original>";
const int kListIconWidth = 16;
// The three size radios and the three output radios, which UpdateControls enables together only
// while no run is going on.
const int kRadios[] = {IDC_BATCH_SIZE_KEEP,   IDC_BATCH_SIZE_FIT,      IDC_BATCH_SIZE_BOTH,
                       IDC_BATCH_OUTPUT_NEXT, IDC_BATCH_OUTPUT_FOLDER, IDC_BATCH_OUTPUT_SUBFOLDER};

// Reads an entry of kBatchSection; with no application object it returns the fallback, so the
// dialog still gets a default path.
CString ProfileString(LPCSTR entry, LPCSTR fallback)
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(kBatchSection, entry, fallback) : CString(fallback);
}

// With no application object nothing is stored.
void WriteProfile(LPCSTR entry, const CString& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kBatchSection, entry, value);
}

}  // namespace

// Each radio group shares one handler, which reads the clicked button through UpdateData. IDOK
// starts a run rather than closing the dialog.
BEGIN_MESSAGE_MAP(CBatchDialog, CSkinDialog)
    ON_BN_CLICKED(IDC_BATCH_CHOOSE_FOLDER, OnChooseOutputFolder)
    ON_BN_CLICKED(IDOK, OnStart)
    ON_BN_CLICKED(IDC_BATCH_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(IDC_BATCH_ADD_FOLDER, OnAddFolder)
    ON_BN_CLICKED(IDC_BATCH_OUTPUT_NEXT, OnOutputType)
    ON_BN_CLICKED(IDC_BATCH_OUTPUT_FOLDER, OnOutputType)
    ON_BN_CLICKED(IDC_BATCH_OUTPUT_SUBFOLDER, OnOutputType)
    ON_BN_CLICKED(IDC_BATCH_SIZE_KEEP, OnSizeType)
    ON_BN_CLICKED(IDC_BATCH_SIZE_FIT, OnSizeType)
    ON_BN_CLICKED(IDC_BATCH_SIZE_BOTH, OnSizeType)
    ON_BN_CLICKED(IDC_BATCH_STOP, OnStop)
    ON_WM_HSCROLL()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_BATCH_REPORT, OnBatchReport)
END_MESSAGE_MAP()

CBatchDialog::CBatchDialog(CWnd* parent) : CSkinDialog(IDD_BATCH, parent)
{
    // Loaded here so that the first exchange, in OnInitDialog, puts the stored settings into the
    // controls.
    m_settings.Load();
}

CBatchDialog::~CBatchDialog()
{
    // The run reads this object's members: it must have ended before they go.
    WaitForEnd();
}

// The radio groups exchange the index of the checked button counted from the group's first button.
// The format index follows the order of the combo's items, filled in OnInitDialog.
void CBatchDialog::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BATCH_WAIT_LABEL, m_waitLabel);
    DDX_Control(dx, IDC_BATCH_FORMAT, m_formatCombo);
    DDX_Control(dx, IDC_BATCH_FORMAT_CAPTION, m_formatCaption);
    DDX_Control(dx, IDC_BATCH_TIME_LABEL, m_timeLabel);
    DDX_Control(dx, IDC_BATCH_PROGRESS_LABEL, m_progressLabel);
    DDX_Control(dx, IDC_BATCH_OUTPUT_LABEL, m_outputLabel);
    DDX_Control(dx, IDC_BATCH_INPUT_LABEL, m_inputLabel);
    DDX_Control(dx, IDC_BATCH_PREVIEW_FRAME, m_previewFrame);
    DDX_Control(dx, IDC_BATCH_LIST_FRAME, m_listFrame);
    DDX_Control(dx, IDC_BATCH_PROGRESS_CAPTION, m_progressCaption);
    DDX_Control(dx, IDC_BATCH_NAME_CAPTION, m_nameCaption);
    DDX_Control(dx, IDC_BATCH_SIZE_CAPTION, m_sizeCaption);
    DDX_Control(dx, IDC_BATCH_OUTPUT_CAPTION, m_outputCaption);
    DDX_Control(dx, IDC_BATCH_LIST_CAPTION, m_listCaption);
    DDX_Radio(dx, IDC_BATCH_OUTPUT_NEXT, m_settings.outputType);
    DDX_Radio(dx, IDC_BATCH_SIZE_KEEP, m_settings.sizeType);
    DDX_Text(dx, IDC_BATCH_WIDTH, m_settings.width);
    DDX_Text(dx, IDC_BATCH_HEIGHT, m_settings.height);
    DDX_Text(dx, IDC_BATCH_PREFIX, m_settings.prefix);
    DDX_Text(dx, IDC_BATCH_SUFFIX, m_settings.suffix);
    DDX_Text(dx, IDC_BATCH_PATH, m_settings.path);
    DDX_Check(dx, IDC_BATCH_KEEP_FILES, m_settings.keepFiles);
    DDX_CBIndex(dx, IDC_BATCH_FORMAT, m_settings.format);
}

// The base call runs the first exchange while the format combo is still empty, so the stored
// format is selected by hand once the three items are in.
BOOL CBatchDialog::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    for (LPCSTR item : {"*.jpg", "*.png", "*.tif"})
        m_formatCombo.AddString(item);
    m_formatCombo.SetCurSel(m_settings.format);
    m_list.LoadImages(IDB_BATCH_LIST_ICONS, kListIconWidth);
    CRect frame;
    m_listFrame.GetWindowRect(&frame);
    // The item list takes the frame control's place and the frame's width.
    m_list.CreateInPlaceOf(this, &m_listFrame, frame.Width());
    m_preview.CreateOver(this, &m_previewFrame);
    // The end of the worker's thread arrives as WM_BATCH_REPORT, the same message as the worker's
    // reports.
    SetEndNotice(m_hWnd, WM_BATCH_REPORT);
    RefreshList();
    // Fills the path for the loaded output type and sets the controls' states.
    OnOutputType();
    return TRUE;
}

BOOL CBatchDialog::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape are swallowed so neither one closes the dialog by itself.
    if (CSkinPanelDialog::IsEnterOrEscape(msg))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}

void CBatchDialog::RefreshList()
{
    m_list.RemoveAll();
    // With no file list the dialog shows an empty list and a count of 0.
    const int count = m_files ? int(m_files->GetSize()) : 0;
    for (int i = 0; i < count; ++i) {
        const CString& path = (*m_files)[i];
        // The item's data is the file's index in m_files.
        m_list.AddItem(FileNameOf(path), path, DWORD(i));
    }
    CString caption;
    caption.Format("%d files in Batch", count);
    m_listCaption.SetWindowText(caption);
    m_listCaption.Invalidate(TRUE);
    m_list.Invalidate(TRUE);
}

void CBatchDialog::UpdateControls()
{
    // Every control below depends on this flag, and the Stop button is the reverse: shown only
    // while running.
    const BOOL idle = !m_batchRunning;
    if (auto* choose = dynamic_cast<CSkinButton*>(FindControl(IDC_BATCH_CHOOSE_FOLDER))) {
        choose->m_highlight = TRUE;
        // The folder button is also disabled for next-to-input output, which needs no folder.
        EnableControl(IDC_BATCH_CHOOSE_FOLDER, idle && m_settings.outputType != BatchNextToInput);
    }
    for (int id : {IDC_BATCH_WIDTH, IDC_BATCH_HEIGHT}) {
        if (auto* edit = dynamic_cast<CSkinEdit*>(FindControl(id)))
            edit->SetEditable(idle && m_settings.sizeType > 0);
    }
    for (int id : {IDC_BATCH_PREFIX, IDC_BATCH_SUFFIX}) {
        if (auto* edit = dynamic_cast<CSkinEdit*>(FindControl(id)))
            edit->SetEditable(idle);
    }
    m_formatCombo.EnableWindow(idle);
    for (int id : kRadios)
        EnableControl(id, idle);
    m_list.EnableWindow(idle);
    ShowControl(IDC_BATCH_STOP, m_batchRunning ? SW_SHOW : SW_HIDE);
    for (int id : {IDOK, IDCANCEL, IDC_BATCH_REMOVE_ALL, IDC_BATCH_ADD_FOLDER})
        EnableControl(id, idle);
}

// Whatever path was typed is replaced by the one stored for the new type. The sub-folder type
// defaults to "Processed\\". The one-folder type defaults to an empty path, which CheckStart
// refuses until a folder is chosen.
void CBatchDialog::OnOutputType()
{
    UpdateData(TRUE);
    switch (m_settings.outputType) {
    case BatchSubFolder:
        m_settings.path = ProfileString("SubFolder", "Processed\\");
        break;
    case BatchOneFolder:
        m_settings.path = ProfileString("TempOut", "");
        break;
    default:
        m_settings.path = kSameAsOriginal;
        break;
    }
    if (auto* edit = dynamic_cast<CSkinEdit*>(FindControl(IDC_BATCH_PATH)))
        edit->SetEditable(m_settings.outputType != BatchNextToInput);
    // Pushes the new path back into its edit before the states are refreshed.
    UpdateData(FALSE);
    UpdateControls();
}

void CBatchDialog::OnSizeType()
{
    UpdateData(TRUE);
    UpdateControls();
}

BOOL CBatchDialog::PickFolder(const char* prompt, const CString& initial, CString& folder)
{
    CFolderPicker picker("Select Directory", prompt, initial, nullptr);
    // Any result of Browse other than 1 leaves folder untouched.
    if (picker.Browse() != 1)
        return FALSE;
    folder = picker.GetFolder();
    return TRUE;
}

void CBatchDialog::OnChooseOutputFolder()
{
    // Read first so that the UpdateData(FALSE) below, which rewrites every bound control, keeps
    // other edits made since the last exchange.
    UpdateData(TRUE);
    CString folder;
    if (!PickFolder("Output Folder", RememberedStartFolder(kBatchSection, "TempOut"), folder))
        return;
    // The picked folder is remembered at once, even if no run follows.
    WriteProfile("TempOut", folder);
    m_settings.path = folder;
    UpdateData(FALSE);
}

void CBatchDialog::OnAddFolder()
{
    if (m_batchRunning || !m_files)
        return;
    CString folder;
    if (!PickFolder("Input Images", RememberedStartFolder(kBatchSection, "addfolder"), folder))
        return;
    // Count before the listing, e.g. 3 files and a folder adding 2 gives before = 3, so
    // (*m_files)[3], the first new file, is selected below.
    const int before = int(m_files->GetSize());
    WriteProfile("addfolder", folder);
    {
        // A browser without a window and without favourites only lists.
        CThumbBrowser lister{CString()};
        // The lister appends the folder's files straight into the opener's list.
        lister.m_fileOutput = m_files;
        lister.ListFolderFiles(folder);
    }
    RefreshList();
    // When the folder added nothing, the selection is left as it was.
    if (m_files->GetSize() > before)
        m_list.SelectItem(CString(), (*m_files)[before], 0);
}

void CBatchDialog::OnRemoveAll()
{
    if (m_batchRunning || !m_files)
        return;
    m_files->RemoveAll();
    RefreshList();
}

void CBatchDialog::OnHScroll(UINT code, UINT, CScrollBar*)
{
    // Only scroll code 8 reloads the preview from the selected item; every code still goes to the
    // default handling.
    if (code == 8)
        m_preview.ShowFile(m_list.GetSelectedPath());
    Default();
}

void CBatchDialog::OnCancel()
{
    // Cancel is ignored while a run goes on; the run must be stopped first.
    if (m_batchRunning)
        return;
    // Reads the controls so that OnDestroy's Save stores what was typed, even on cancel.
    UpdateData(TRUE);
    EndDialog(IDCANCEL);
}

void CBatchDialog::OnDestroy()
{
    // Nothing is written once the dialog has gone but the file in hand.
    m_stopRequest = 1;
    // Saves the settings as the last exchange left them, after a cancel or a start alike.
    m_settings.Save();
    CSkinDialog::OnDestroy();
}

void CBatchDialog::OnStart()
{
    // CheckStart shows its own messages; a refused start leaves the dialog idle.
    if (m_batchRunning || !CheckStart())
        return;
    // The output folder a run writes into, typed or picked, is the one the
    // dialog offers next time.
    if (m_settings.outputType == BatchOneFolder)
        WriteProfile("TempOut", m_settings.path);
    StartRun();
}

BOOL CBatchDialog::CheckStart()
{
    // A width or height that is not a whole number has been reported; the
    // run does not start with half-read settings.
    if (!UpdateData(TRUE))
        return FALSE;
    if (!m_files || m_files->GetSize() == 0) {
        AfxMessageBox("Error Input Files\nNo input files defined", MB_OK);
        return FALSE;
    }
    // These labels are set before the checks, so a refusal leaves "Error" and an accepted start
    // leaves them for the run to overwrite.
    SetLabel(m_progressLabel, "Starting.");
    SetLabel(m_timeLabel, "(Validating Data)");
    auto refuse = [this](LPCSTR message) {
        // A null message shows no box; only the progress label turns to "Error".
        if (message)
            AfxMessageBox(message, MB_OK);
        SetLabel(m_progressLabel, "Error");
        return FALSE;
    };
    if (!IsValidNamePart(m_settings.prefix) || !IsValidNamePart(m_settings.suffix))
        return refuse("Error Name\nThe prefix and the suffix can not hold \\ / : * ? \" < > |, "
                      "control characters or \"..\".");
    // Width and height are checked only when the size type resizes; with keep they may hold
    // anything.
    if (m_settings.sizeType > 0 && !IsValidBatchSize(m_settings.width, m_settings.height)) {
        CString message;
        message.Format("Error Size\nThe width and the height must be whole numbers from 0 to %d.", kBatchMaxSide);
        return refuse(message);
    }
    if (m_settings.outputType == BatchOneFolder) {
        if (m_settings.path.IsEmpty())
            return refuse("Error Output Folder\nNo output folder defined");
        // Any nonzero result of the folder check refuses the start.
        if (CheckOutputFolder(m_settings.path) != 0)
            return refuse(nullptr);
    } else if (m_settings.outputType == BatchSubFolder) {
        // An empty sub-path is refused with no message of its own.
        if (m_settings.path.IsEmpty())
            return refuse(nullptr);
        if (!IsValidSubPath(m_settings.path))
            return refuse("Error Sub-path\nSome of the characters in the sub path are invalid.");
    }
    return TRUE;
}

void CBatchDialog::SetLabel(CStatic& label, const CString& text)
{
    // A label not yet bound to a window, or whose window is gone, is skipped rather than written.
    if (label.GetSafeHwnd())
        label.SetWindowText(text);
}
