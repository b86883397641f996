// CBatchDialog: the modal dialog that exports a list of image files with
// the document's current tone settings, one output file per input, on a
// worker thread of its own while the dialog stays responsive.
//
// The file list is the opener's (the document's batch list): the dialog
// shows it, and its add-folder and remove-all buttons change it. A run
// works on copies of the list, the settings and the tone settings taken at
// Start. The worker never touches a window: it queues what the dialog is to
// show (labels, the preview picture, a folder warning, the end of the run)
// and posts a message, and the dialog shows them on its own thread.
//
// A worker that dies (its file's step threw or its thread was ended) costs
// that file only: the file counts as not written and a new worker goes on
// with the next. A close of the dialog while a run goes on (the window
// manager's, or the program's end) stops the run after the file in hand,
// and the dialog closes once the run has ended.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "browser/BatchRules.h"
#include "browser/BatchStep.h"
#include "browser/PreviewWnd.h"
#include "browser/WorkerThread.h"
#include "controls/CaptionLabel.h"
#include "controls/ItemList.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinDialog.h"
#include "platform/framework/arrays.h"
#include "platform/framework/controls.h"

// The message the worker posts when it has queued something to show.
const UINT WM_BATCH_REPORT = WM_APP + 0x289;

class CBatchDialog : public CSkinDialog, public CWorkerThread {
public:
    // Reads the settings from the profile; the opener sets the file list
    // and the per-file step (the document) before DoModal.
    explicit CBatchDialog(CWnd* parent);
    ~CBatchDialog() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    // Refills the item list from the file list and writes its size above it.
    void RefreshList();
    // Enables the controls by the running flag and the settings.
    void UpdateControls();

    BOOL IsBatchRunning() const { return m_batchRunning; }
    const BatchSettings& GetSettings() const { return m_settings; }
    const CPreviewWnd& GetPreview() const { return m_preview; }

    // What the opener hands over.
    CStringArray* m_files = nullptr;
    IBatchStep* m_document = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;
    void Run() override;

    afx_msg void OnStart();
    afx_msg void OnStop();
    afx_msg void OnOutputType();
    afx_msg void OnSizeType();
    afx_msg void OnChooseOutputFolder();
    afx_msg void OnAddFolder();
    afx_msg void OnRemoveAll();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    // Shows what the worker queued; also the notice that the worker's thread
    // ended, after which a worker that died is seen to.
    afx_msg LRESULT OnBatchReport(WPARAM, LPARAM);
    // While a run goes on: a stop, and the close when the run has ended.
    afx_msg void OnClose();
    // Stores the settings as the last exchange left them; a run still going
    // on stops after its file in hand.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Asks for a folder (virtual for tests, which answer it): TRUE and the
    // folder when one was accepted.
    virtual BOOL PickFolder(const char* prompt, const CString& initial, CString& folder);

private:
    // One thing the worker asks the dialog to show.
    struct Report {
        enum Kind { Labels, Preview, FolderWarning, Saving, Finished } kind;
        CString progress, input, output, time;  // Labels
        std::unique_ptr<CRasterImage> picture;  // Preview
        CString folder;                         // FolderWarning
        int code = 0;                           // FolderWarning: the folder check's result
    };

    // The checks of Start; FALSE (after the message) when the run may not start.
    BOOL CheckStart();
    void StartRun();
    // Back to idle with the end label.
    void Finish(const CString& text);
    // The end of a run: its count of files not written, then the close that
    // was asked for while it went on.
    void EndRun();
    // The worker died in the file in hand: that file is not written, and the
    // run goes on with the next one or ends.
    void GoOnAfterDeadWorker();
    // Worker side: queue and post.
    void Post(std::unique_ptr<Report> report);
    void PostPreview(const CString& path);
    // Worker side: the folder an output goes to, the sub-folder made when
    // missing (or the input's folder, with a warning queued once per folder).
    CString PrepareOutputFolder(const CString& input);
    // Worker side: one file; TRUE when its output was written, which then
    // joins the files guarded from the rest of the run.
    BOOL ProcessFile(const CString& input, const BatchOutputName& name, const CString& folder);
    void ShowReport(Report& report);
    void SetLabel(CStatic& label, const CString& text);

    BOOL m_batchRunning = FALSE;
    CStatic m_waitLabel;
    CSkinComboBox m_formatCombo;
    CCaptionLabel m_formatCaption;
    CStatic m_timeLabel;
    CStatic m_progressLabel;
    CStatic m_outputLabel;
    CStatic m_inputLabel;
    CCaptionLabel m_previewFrame;
    CCaptionLabel m_listFrame;
    CCaptionLabel m_progressCaption;
    CCaptionLabel m_nameCaption;
    CCaptionLabel m_sizeCaption;
    CCaptionLabel m_outputCaption;
    CCaptionLabel m_listCaption;
    BatchSettings m_settings;
    int m_average = 0;
    CItemList m_list;
    CPreviewWnd m_preview;
    std::atomic<int> m_stopRequest{0};
    // Asked to close while the run went on.
    BOOL m_closeWhenDone = FALSE;

    // The run's own copies, taken at Start on the UI thread.
    BatchSettings m_run;
    std::vector<CString> m_runFiles;
    ToneSettings m_runTone;
    SIZE m_previewSize = {0, 0};
    // What the run's workers carry from one to the next: where a worker
    // starts, the file in hand, the counts of files done and not written,
    // the files not to write over and the folders already warned about.
    int m_firstFile = 0;
    std::atomic<int> m_inHand{0};
    std::atomic<int> m_failed{0};
    std::atomic<int> m_done{0};
    std::unique_ptr<BatchInputSet> m_guarded;
    std::vector<CString> m_warned;

    std::mutex m_reportLock;
    std::deque<std::unique_ptr<Report>> m_reports;
};
