// CVeltraneDoc: the one document of the program. It holds the open photo at
// full size, the working bitmaps and the two tone processors that render the
// part of the photo shown in the view (the visible region and its half-size
// quick preview), the tone settings, the before/after split flag, and the
// name of the help page last shown. It counts as modified while the user's
// changes to the open photo's rendering are not exported, and every save of
// the framework opens the export instead of writing a document file. The
// project file (".tsy") holds one 32-bit marker and nothing else.
//
// The tone settings are shared with the batch worker thread: the UI thread
// writes them under a lock, and every run works on a copy taken under that
// lock, so a slider moved during a batch never changes a file half-way.
#pragma once

#include <windows.h>

#include <mutex>

#include "Dib32.h"
#include "RasterImage.h"
#include "ToneProcessor.h"
#include "ToneSetup.h"
#include "browser/BatchStep.h"
#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/document.h"
#include "rules/ToneSettings.h"

class CCmdUI;
class CMainFrame;
class CVeltraneView;

// The project file's one value.
const int kProjectMarker = 1234321;

class CVeltraneDoc : public CDocument, public IBatchStep {
public:
    CVeltraneDoc();
    ~CVeltraneDoc() override;

    // Framework overridables.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR path) override;
    // Opens the file the user named on the command line: a file named as a
    // photo (IsPhotoName) as a photo (OpenImage), anything else as a project
    // file, as OnOpenDocument does, except that a path that cannot be opened
    // at all (no such file, a folder, too long, no right to read it) gets the
    // message for a file that is not a project, instead of failing without
    // a word.
    BOOL OpenCommandLineFile(LPCSTR path);
    // What a close or an open could lose: the photo's rendering as the user
    // changed it since the photo was opened or last exported (its tone
    // settings as a preset stores them, or its turn). A change taken back
    // leaves nothing to lose. Without a photo the save question is never
    // asked.
    BOOL IsModified() override;
    void OnCloseDocument() override;
    // Opens the export; TRUE only when a file was written, so a cancelled or
    // failed export stops the close, new or open that asked for the save.
    BOOL DoSave(LPCSTR path, BOOL replace = TRUE) override;

    // Photo and views.
    CDib32& GetSourceDib() { return m_source; }
    const CString& GetSourcePath() const { return m_sourcePath; }
    // Fits the first view to the photo, then updates all views.
    void RefreshViews(int unused = 0);
    void RedrawViews();
    void FocusView();
    void CloseBrowserPane();
    void ClearProcessed() { m_processed = 0; }
    void SetProcessed() { m_processed = 1; }
    BOOL IsProcessed() const { return m_processed; }
    BOOL IsSplit() const { return m_split; }
    BOOL IsQuickPreview() const { return m_quickPreviewShown; }
    double GetViewScale() const { return m_viewScale; }
    const CDib32& GetVisibleDib() const { return m_visible; }
    const CDib32& GetVisibleSourceDib() const { return m_visibleSource; }
    const CDib32& GetQuickPreviewDib() const { return m_quickPreview; }
    const CDib32& GetQuickPreviewSourceDib() const { return m_quickPreviewSource; }
    void SetHelpPage(LPCSTR page);
    const CString& GetHelpPage() const { return m_helpPage; }
    void OpenDroppedFiles(const CStringArray& paths);
    void OnSampleLink(LPCSTR name);

    // Tone settings: a copy taken under the lock, and a write under it. The
    // UI thread may change them between any two reads, so a rendering takes
    // one copy and keeps to it; the read is virtual so that a stand-in can
    // play that other thread.
    ToneSettings GetToneSettings() const override;
    void SetToneSettings(const ToneSettings& settings);

    // Opening a photo: 1 when it was loaded, 0 when not. A file that cannot
    // be opened is named to the user in a message (one too large for memory
    // gets the out-of-memory message), and the film strip goes back to the
    // photo that is open. Virtual for the panes' callers, whose calls tests
    // record.
    virtual int OpenImage(LPCSTR path);

    // Tone set-up and processing runs.
    void ApplySettings(CToneProcessor& processor, double scale, int withProgress);
    void SetVisibleRegion(int left, int top, int right, int bottom, double scale);
    void SetVisibleRegionAndProcess(int left, int top, int right, int bottom, double scale);
    void ProcessVisible();
    void ProcessQuickPreview();
    // The whole photo tone-mapped at scale 1 into result, a 24-bit image
    // (empty when the photo is); the engine writes its output straight into
    // the image that the export saves.
    void ProcessFullSize(CRasterImage& result);
    static void ComposeSplit(BYTE* destination, const BYTE* source, int width, int height);

    // Export: the save dialog, then the full-size run and the write. TRUE
    // when a file was written.
    BOOL ExportImage();
    // The full-size run written to path; size mode ExportHalfSize or
    // ExportThirdSize reduces a JPEG. A failed write is reported to the user;
    // once written, the photo's rendering counts as saved (IsModified).
    BOOL ExportTo(LPCSTR path, int sizeMode);
    // One batch step, on the batch worker thread: loads input, fits it for
    // BatchFitted, tone-maps it with a copy of the current settings at its
    // own scale, writes output (and for BatchFullAndFitted a fitted copy). Touches
    // no window and no working bitmap of the document. ImageOk when every
    // file was written, else the first failure (ImageOutOfMemory for a
    // photo too large for memory).
    int BatchProcessFile(LPCSTR input, LPCSTR output, int width, int height, int sizeMode);
    // The same with the given settings (a run's copy taken at its start).
    int BatchProcessFile(LPCSTR input, LPCSTR output, int width, int height, int sizeMode,
                         const ToneSettings& settings) override;
    // The input files of the batch dialog, kept between its uses.
    CStringArray& GetBatchFiles() { return m_batchFiles; }

    // Commands.
    afx_msg void OnExport();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* ui);
    afx_msg void OnSplitView();
    afx_msg void OnUpdateSplitView(CCmdUI* ui);
    afx_msg void OnRotateLeft();
    afx_msg void OnRotateRight();
    // Opens the batch dialog on the batch list (command 32814).
    afx_msg void OnBatch();
    // The main window is closing: when the batch dialog is open it is asked
    // to close first (a run stops after its file in hand) and TRUE comes
    // back; the main window's close is posted again once the dialog has
    // gone.
    BOOL CloseBatchFirst();

    DECLARE_DYNCREATE(CVeltraneDoc)

protected:
    // Asks for the export's path and filter (1-based); FALSE when cancelled.
    virtual BOOL ChooseExportFile(CString& path, int& filterIndex);
    // Tells the user that path could not be written.
    virtual void ReportExportFailure(LPCSTR path);

    DECLARE_MESSAGE_MAP()

private:
    CVeltraneView* GetFirstView() const;
    // Reads the project marker: refits the view, or shows the message for a
    // file that is not a project file and returns FALSE.
    BOOL LoadProject(CArchive& ar);
    // OnOpenDocument; reportUnopened: a file that cannot be opened gets the
    // message too.
    BOOL OpenProject(LPCSTR path, BOOL reportUnopened);
    static void ReportNotAProject();
    // After a failed open: the strip and the status bar show the photo the
    // document holds, then the user is told (result: the reader's failure).
    void ReportUnopened(CMainFrame* frame, const CString& path, int result);
    void Rotate(int degrees);
    // The photo's name and its size as it now stands, in the status bar.
    void ShowPhotoStatus(CMainFrame* frame) const;
    // Stores the values a UI-thread run derived, for the adjust pane and
    // for a later run of a tone mode that derives none.
    void StoreDerived(const ToneRunValues& run);
    // The photo's rendering as it now stands is the one opened or exported.
    void MarkRenderingSaved();

    double m_viewScale = 1.0;
    int m_processed = 0;
    int m_split = 0;
    CDib32 m_visible;
    CDib32 m_quickPreview;
    CDib32 m_source;
    CDib32 m_visibleSource;
    CDib32 m_quickPreviewSource;
    CToneProcessor m_visibleProcessor;
    CToneProcessor m_quickPreviewProcessor;
    CString m_sourcePath;
    ToneSettings m_settings;
    // The settings the photo was opened or last exported with, and the
    // quarter turns clockwise (0 to 3) it has been given since.
    ToneSettings m_savedSettings;
    int m_quarterTurns = 0;
    mutable std::mutex m_settingsLock;
    CString m_helpPage;
    int m_quickPreviewShown = 0;
    CStringArray m_batchFiles;
    // The open batch dialog, and whether the main window waits for it to
    // close.
    CWnd* m_batchDialog = nullptr;
    BOOL m_closeAfterBatch = FALSE;
};
