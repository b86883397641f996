// The batch run: the worker's loop over the files and what the dialog shows
// of it. The worker reads only the copies taken at Start and hands every
// text and picture to the dialog's thread through the report queue.
#include <new>

#include "browser/BatchDialog.h"
#include "browser/FolderChecks.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "platform/framework/message_box.h"
#include "rules/ExportRules.h"
#include "rules/PathText.h"

namespace {

// When a file was last written, zero when there is none: tells whether a
// step wrote its output.
ULONGLONG LastWriteTime(const CString& path)
{
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return 0;
    return (ULONGLONG(status.m_mtime.dwHighDateTime) << 32) | status.m_mtime.dwLowDateTime;
}

}  // namespace

void CBatchDialog::StartRun()
{
    m_waitLabel.ShowWindow(SW_HIDE);
    m_average = 0;
    m_stopRequest = 0;
    EnableCloseBox(FALSE);
    m_batchRunning = TRUE;
    UpdateControls();
    m_run = m_settings;
    m_runFiles.clear();
    for (int i = 0; i < m_files->GetSize(); ++i)
        m_runFiles.push_back((*m_files)[i]);
    m_runTone = m_document ? m_document->GetToneSettings() : ToneSettings();
    CRect panel;
    m_preview.GetClientRect(&panel);
    m_previewSize = {panel.Width(), panel.Height()};
    m_firstFile = 0;
    m_inHand = 0;
    m_failed = 0;
    m_done = 0;
    m_guarded.reset();
    m_warned.clear();
    if (!Start()) {
        Finish("Error");
        AfxMessageBox("Error Batch\nThe batch could not be started.", MB_OK | MB_ICONEXCLAMATION);
    }
}

void CBatchDialog::Finish(const CString& text)
{
    m_waitLabel.ShowWindow(SW_HIDE);
    m_stopRequest = 0;
    EnableCloseBox(TRUE);
    m_batchRunning = FALSE;
    UpdateControls();
    SetLabel(m_progressLabel, text);
    SetLabel(m_timeLabel, CString());
}

void CBatchDialog::EndRun()
{
    Finish(BatchFinishedText(m_failed, m_done));
    if (m_closeWhenDone) {
        m_closeWhenDone = FALSE;
        OnCancel();
    }
}

void CBatchDialog::GoOnAfterDeadWorker()
{
    ++m_failed;
    ++m_done;
    m_firstFile = m_inHand + 1;
    if (m_stopRequest || m_firstFile >= int(m_runFiles.size()) || !Start())
        EndRun();
}

void CBatchDialog::OnStop()
{
    m_stopRequest = 1;
    SetLabel(m_waitLabel, "..Stopping..Wait..");
    m_waitLabel.ShowWindow(SW_SHOW);
    SetLabel(m_progressLabel, "Stopping");
}

void CBatchDialog::OnClose()
{
    if (!m_batchRunning) {
        Default();
        return;
    }
    if (!m_closeWhenDone) {
        m_closeWhenDone = TRUE;
        OnStop();
    }
}

void CBatchDialog::Run()
{
    const int total = int(m_runFiles.size());
    if (m_firstFile == 0 && total > 0)
        PostPreview(m_runFiles[0]);
    if (!m_guarded)
        m_guarded = std::make_unique<BatchInputSet>(m_runFiles);
    for (int i = m_firstFile; i < total; ++i) {
        m_inHand = i;
        const DWORD start = GetTickCount();
        const CString& input = m_runFiles[size_t(i)];
        const CString folder = PrepareOutputFolder(input);
        const BatchOutputName name = BatchOutputFor(m_run, input, folder);
        if (!ProcessFile(input, name, folder))
            ++m_failed;
        ++m_done;
        auto labels = std::make_unique<Report>();
        labels->kind = Report::Labels;
        labels->progress = BatchProgressText(i, total);
        labels->input = "Input: " + name.shownName;
        labels->output = "Output: " + name.fileName;
        m_average = BatchAverage(m_average, GetTickCount() - start);
        labels->time = BatchRemainingText(m_average, total, i);
        Post(std::move(labels));
        if (m_stopRequest) {
            auto saving = std::make_unique<Report>();
            saving->kind = Report::Saving;
            Post(std::move(saving));
            break;
        }
    }
    auto end = std::make_unique<Report>();
    end->kind = Report::Finished;
    Post(std::move(end));
}

CString CBatchDialog::PrepareOutputFolder(const CString& input)
{
    const CString folder = BatchOutputFolder(m_run, input);
    if (m_run.outputType != BatchSubFolder)
        return folder;
    const int code = MakeFolderPath(folder, FALSE);
    if (code == FolderPathValid)
        return folder;
    bool known = false;
    for (const CString& w : m_warned)
        known = known || w == folder;
    if (!known) {
        m_warned.push_back(folder);
        auto warning = std::make_unique<Report>();
        warning->kind = Report::FolderWarning;
        warning->folder = folder;
        warning->code = code;
        Post(std::move(warning));
    }
    return FolderOf(input);
}

BOOL CBatchDialog::ProcessFile(const CString& input, const BatchOutputName& name, const CString& folder)
{
    BatchInputSet& guarded = *m_guarded;
    if (!m_document)
        return FALSE;
    // Never over an input of the run (a link or alias included) or over an
    // output it has written before (two inputs whose outputs share a name),
    // never outside the output folder; the reduced copy of size type 2 as
    // well.
    const bool reduced = m_run.sizeType == BatchFullAndFitted;
    const CString reducedPath = ReducedCopyPath(name.path);
    if (!IsDirectlyIn(name.path, folder) || guarded.Holds(name.path) || (reduced && guarded.Holds(reducedPath)))
        return FALSE;
    const ULONGLONG writtenBefore = LastWriteTime(name.path);
    int result;
    try {
        result = m_document->BatchProcessFile(input, name.path, m_run.width, m_run.height, m_run.sizeType,
                                              m_runTone);
    } catch (const std::bad_alloc&) {
        result = ImageOutOfMemory;
    } catch (CException* e) {
        e->Delete();
        result = ImageOutOfMemory;
    }
    PostPreview(name.path);
    // A step that failed after writing its output (on the reduced copy)
    // still wrote it: what the step changed is held too.
    if (result == ImageOk || LastWriteTime(name.path) != writtenBefore)
        guarded.Add(name.path);
    if (result != ImageOk)
        return FALSE;
    if (reduced)
        guarded.Add(reducedPath);
    return TRUE;
}

void CBatchDialog::PostPreview(const CString& path)
{

    auto preview = std::make_unique<Report>();
    preview->kind = Report::Preview;
    preview->picture = std::make_unique<CRasterImage>();
    try {
        if (!CPreviewWnd::LoadFitted(path, m_previewSize.cx, m_previewSize.cy, *preview->picture))
            return;
    } catch (const std::bad_alloc&) {
        return;
    } catch (CException* e) {
        e->Delete();
        return;
    }
    Post(std::move(preview));
}

void CBatchDialog::Post(std::unique_ptr<Report> report)
{
    {
        std::lock_guard<std::mutex> lock(m_reportLock);
        m_reports.push_back(std::move(report));
    }
    PostMessage(WM_BATCH_REPORT);
}

LRESULT CBatchDialog::OnBatchReport(WPARAM, LPARAM)
{
    // One at a time: a warning's message box dispatches later reports
    // before this loop goes on, and they must still be shown in order.
    for (;;) {
        std::unique_ptr<Report> report;
        {
            std::lock_guard<std::mutex> lock(m_reportLock);
            if (m_reports.empty())
                break;
            report = std::move(m_reports.front());
            m_reports.pop_front();
        }
        ShowReport(*report);
    }
    // What a worker queued before it died has been shown.
    if (m_batchRunning && HasDied())
        GoOnAfterDeadWorker();
    return 0;
}

void CBatchDialog::ShowReport(Report& report)
{
    switch (report.kind) {
    case Report::Labels:
        // "Stopping" stays until the file in hand is done.
        if (!m_stopRequest)
            SetLabel(m_progressLabel, report.progress);
        SetLabel(m_inputLabel, report.input);
        SetLabel(m_outputLabel, report.output);
        SetLabel(m_timeLabel, report.time);
        break;
    case Report::Preview:
        m_preview.TakeImage(*report.picture);
        break;
    case Report::FolderWarning:
        WarnFolder(report.folder, report.code);
        break;
    case Report::Saving:
        SetLabel(m_progressLabel, "Saving last file...");
        SetLabel(m_waitLabel, "..Saving..");
        m_waitLabel.ShowWindow(SW_SHOW);
        break;
    case Report::Finished:
        EndRun();
        break;
    }
}
