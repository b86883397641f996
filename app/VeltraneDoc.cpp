#include "VeltraneDoc.h"

#include <cstring>
#include <new>

#include "MainFrame.h"
#include "PhotoLoader.h"
#include "RasterImage.h"
#include "VeltraneView.h"
#include "browser/BatchDialog.h"
#include "browser/PresetFile.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "platform/framework/framework_ids.h"
#include "platform/framework/message_box.h"
#include "res/resource.h"
#include "rules/ExportRules.h"
#include "rules/SystemFolders.h"

IMPLEMENT_DYNCREATE(CVeltraneDoc, CDocument)

BEGIN_MESSAGE_MAP(CVeltraneDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, OnExport)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_SPLIT_VIEW, OnSplitView)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_VIEW, OnUpdateSplitView)
    ON_COMMAND(ID_ROTATE_LEFT, OnRotateLeft)
    ON_COMMAND(ID_ROTATE_RIGHT, OnRotateRight)
    ON_COMMAND(ID_BATCH, OnBatch)
END_MESSAGE_MAP()

CVeltraneDoc::CVeltraneDoc() = default;

CVeltraneDoc::~CVeltraneDoc() = default;

CVeltraneView* CVeltraneDoc::GetFirstView() const
{
    POSITION position = GetFirstViewPosition();
    return dynamic_cast<CVeltraneView*>(GetNextView(position));
}

ToneSettings CVeltraneDoc::GetToneSettings() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}

void CVeltraneDoc::SetToneSettings(const ToneSettings& settings)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_settings = settings;
}

void CVeltraneDoc::StoreDerived(const ToneRunValues& run)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_settings.engineMode = run.engineMode;
    m_settings.scaledRadius = run.scaledRadius;
}

// Lifecycle and the project file.

BOOL CVeltraneDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateNavigator();
    m_strPathName.Empty();
    return TRUE;
}

BOOL CVeltraneDoc::OnOpenDocument(LPCSTR path)
{
    // The framework's opens (recent files) fail silently on a file that is gone.
    return OpenProject(path, FALSE);
}

BOOL CVeltraneDoc::OpenCommandLineFile(LPCSTR path)
{
    if (IsPhotoName(path))
        return OpenImage(path);
    return OpenProject(path, TRUE);
}

BOOL CVeltraneDoc::IsModified()
{
    if (!m_source.IsValid())
        return FALSE;
    if (m_quarterTurns != 0)
        return TRUE;
    BYTE now[kPresetFileSize], saved[kPresetFileSize];
    EncodePresetRecord(GetToneSettings(), now);
    EncodePresetRecord(m_savedSettings, saved);
    return std::memcmp(now, saved, sizeof now) != 0;
}

void CVeltraneDoc::MarkRenderingSaved()
{
    m_savedSettings = GetToneSettings();
    m_quarterTurns = 0;
}

BOOL CVeltraneDoc::OpenProject(LPCSTR path, BOOL reportUnopened)
{
    // A file that is not a project file (an empty one included) fails the
    // open after its message and leaves the document as it was. A project
    // holds nothing of the photo: the photo's changes stay as they were,
    // exported or not.
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        if (reportUnopened)
            ReportNotAProject();
        return FALSE;
    }
    BOOL project = FALSE;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_pDocument = this;
        if (file.GetLength() != 0)
            project = LoadProject(ar);
        else
            ReportNotAProject();
        ar.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    return project;
}

void CVeltraneDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << kProjectMarker;
    else
        LoadProject(ar);
}

BOOL CVeltraneDoc::LoadProject(CArchive& ar)
{
    CWaitCursor wait;
    int marker = 0;
    ar >> marker;
    if (marker != kProjectMarker) {
        ReportNotAProject();
        return FALSE;
    }
    RefreshViews(0);
    return TRUE;
}

void CVeltraneDoc::ReportNotAProject()
{
    AfxMessageBox("Error opening file\nThis isn't Veltrane Project file", MB_OK);
}

void CVeltraneDoc::OnCloseDocument()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetDocument(nullptr);
    CDocument::OnCloseDocument();
}

BOOL CVeltraneDoc::DoSave(LPCSTR, BOOL)
{
    // Without a photo there is nothing to lose, so the close or open goes on;
    // otherwise it goes on only when the export wrote its file.
    if (!m_source.IsValid())
        return TRUE;
    return ExportImage();
}

// Views and panes.

void CVeltraneDoc::RefreshViews(int)
{
    if (CVeltraneView* view = GetFirstView())
        view->ZoomToFit();
    UpdateAllViews(nullptr);
}

void CVeltraneDoc::RedrawViews()
{
    if (CVeltraneView* view = GetFirstView())
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CVeltraneDoc::FocusView()
{
    if (CVeltraneView* view = GetFirstView())
        view->SetFocus();
}

void CVeltraneDoc::CloseBrowserPane()
{
    if (CVeltraneView* view = GetFirstView())
        view->CloseBrowserPane();
}

void CVeltraneDoc::SetHelpPage(LPCSTR page)
{
    m_helpPage = CString(page) + ".htm";
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowHelpTopic(m_helpPage);
}

void CVeltraneDoc::OpenDroppedFiles(const CStringArray& paths)
{
    if (!paths.IsEmpty())
        OpenImage(paths[0]);
}

void CVeltraneDoc::OnSampleLink(LPCSTR name)
{
    if (CString(name) != "loadimage")
        return;
    OpenImage(GetProgramFolder() + "\\Samples\\backdrop.jpg");
}

// Opening a photo.

namespace {

// The framework's own message for memory that ran out.
void ReportOutOfMemory()
{
    CMemoryException memory(FALSE);
    memory.ReportError(MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

int CVeltraneDoc::OpenImage(LPCSTR path)
{
    const CString photoPath(path);  // path may point into a string this call replaces
    CMainFrame* frame = GetMainFrame();
    if (frame)
        frame->SetDocument(this);
    CloseBrowserPane();
    CWaitCursor wait;
    // A photo whose decoding, bitmap or first rendering does not fit in
    // memory fails to open with the program's out-of-memory message, and
    // the program goes on.
    try {
        CRasterImage image;
        const int loaded = LoadPhoto(photoPath, image);
        if (loaded != ImageOk) {
            ReportUnopened(frame, photoPath, loaded);
            return 0;
        }
        m_source.FromRGB(image.GetPixels(), int(image.GetWidth()), int(image.GetHeight()));
        m_sourcePath = photoPath;
        image.FreePixels();
        MarkRenderingSaved();
        if (frame) {
            frame->SetCurrentFile(m_sourcePath);
            frame->UpdateNavigator();
        }
        RefreshViews(0);
        UpdateAllViews(nullptr);
    } catch (const std::bad_alloc&) {
        ReportUnopened(frame, photoPath, ImageOutOfMemory);
        return 0;
    } catch (CMemoryException* e) {
        e->Delete();
        ReportUnopened(frame, photoPath, ImageOutOfMemory);
        return 0;
    }
    ShowPhotoStatus(frame);
    return 1;
}

void CVeltraneDoc::ReportUnopened(CMainFrame* frame, const CString& path, int result)
{
    // A click in the film strip has highlighted the file that failed; the
    // strip goes back to the photo that is open. Memory that ran out after
    // the new photo was read leaves that photo, or none when its bitmap
    // could not be made.
    if (!m_source.IsValid())
        m_sourcePath.Empty();
    if (frame) {
        frame->SetCurrentFile(m_sourcePath);
        if (m_source.IsValid())
            ShowPhotoStatus(frame);
    }
    if (result == ImageOutOfMemory)
        ReportOutOfMemory();
    else
        AfxMessageBox("Could not open the image\n" + path, MB_OK | MB_ICONEXCLAMATION);
}

void CVeltraneDoc::ShowPhotoStatus(CMainFrame* frame) const
{
    if (frame)
        frame->SetStatusText(PhotoStatusText(m_sourcePath, m_source.GetWidth(), m_source.GetHeight()));
}

// Commands.

void CVeltraneDoc::OnExport()
{
    ExportImage();
}

void CVeltraneDoc::OnUpdateAlwaysEnabled(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void CVeltraneDoc::OnSplitView()
{
    m_split = !m_split;
    ProcessVisible();
    UpdateAllViews(nullptr);
}

void CVeltraneDoc::OnUpdateSplitView(CCmdUI* ui)
{
    ui->SetCheck(m_split);
}

void CVeltraneDoc::OnBatch()
{
    CBatchDialog dialog(nullptr);
    // "Keep files" keeps the previous batch's list; otherwise, or when that
    // list is empty, the batch takes the files listed last.
    if (!dialog.GetSettings().keepFiles || m_batchFiles.GetSize() == 0) {
        m_batchFiles.RemoveAll();
        if (CMainFrame* frame = GetMainFrame())
            frame->GetInputFiles(m_batchFiles);
    }
    dialog.m_files = &m_batchFiles;
    dialog.m_document = this;
    m_batchDialog = &dialog;
    dialog.DoModal();
    m_batchDialog = nullptr;
    if (m_closeAfterBatch) {
        m_closeAfterBatch = FALSE;
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_CLOSE);
    }
}

BOOL CVeltraneDoc::CloseBatchFirst()
{
    if (!m_batchDialog || !m_batchDialog->GetSafeHwnd())
        return FALSE;
    m_closeAfterBatch = TRUE;
    m_batchDialog->SendMessage(WM_CLOSE);
    return TRUE;
}

void CVeltraneDoc::OnRotateLeft()
{
    Rotate(270);
}

void CVeltraneDoc::OnRotateRight()
{
    Rotate(90);
}

void CVeltraneDoc::Rotate(int degrees)
{
    if (!m_source.IsValid())
        return;
    CWaitCursor wait;
    CRasterImage image;
    if (image.Create(m_source.GetWidth(), m_source.GetHeight(), 24) != ImageOk)
        return;
    m_source.ToRGB(image.GetPixels(), m_source.GetWidth(), m_source.GetHeight());
    if (image.Rotate(degrees) != ImageOk)
        return;
    m_source.FromRGB(image.GetPixels(), int(image.GetWidth()), int(image.GetHeight()));
    m_quarterTurns = (m_quarterTurns + degrees / 90) % 4;
    // The navigator shows the turned photo before the view reports the part
    // of it that it shows.
    CMainFrame* frame = GetMainFrame();
    if (frame)
        frame->UpdateNavigator();
    if (CVeltraneView* view = GetFirstView())
        view->UpdateVisibleRegion();
    RefreshViews(0);
    UpdateAllViews(nullptr);
    // Width and height have swapped.
    ShowPhotoStatus(frame);
}
