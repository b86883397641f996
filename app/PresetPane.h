// CPresetPane: the dialog of docking pane 253 "Фото". Top to bottom: the
// navigator, the buttons that open files, export and start a batch (sent
// to the main window as commands), the caption "Пресеты" with the buttons
// that save and delete a preset, and the preset grid. Choosing a preset in
// the grid reads its file into the document's tone settings; the adjust
// pane and the view follow. Presets live in the "Presets" sub-folder of the
// per-user content folder, seeded from the program's own.
//
// The pane also keeps the input files (the image files listed last) that
// the main frame hands to the film strip and the batch.
#pragma once

#include <windows.h>

#include <memory>

#include "NavigatorWnd.h"
#include "browser/PresetGrid.h"
#include "controls/CaptionLabel.h"
#include "controls/SkinPanelDialog.h"
#include "platform/framework/arrays.h"
#include "platform/framework/controls.h"
#include "platform/framework/cstring.h"

class CUserContentFolder;
class CVeltraneView;

class CPresetPane : public CSkinPanelDialog {
public:
    // The timer of the question asked when the preset folder is empty.
    static const UINT_PTR kEmptyFolderTimer = 10;

    explicit CPresetPane(CWnd* parent = nullptr);
    ~CPresetPane() override;

    // Removes from the user's preset folder what preset saves left when
    // their process ended before they finished (RemoveLeftoverPresetFiles).
    static void RemoveLeftoverFiles();

    BOOL OnInitDialog() override;

    // Fills the grid again from the preset folder and selects the first
    // preset; an empty folder brings a question a second later.
    void LoadPresets();
    // Reads the preset at the grid index into the document and renders it;
    // the item's path, or "" when there is no window, no such item or no
    // document. A damaged file changes nothing and says so.
    CString ApplyPreset(int index);
    // Writes the document's tone settings to path; FALSE when there is no
    // document or the file could not be written.
    BOOL WritePreset(const CString& path);

    // The input files and the current file's name; the changed flag tells
    // whether the name differs from the last one given.
    void SetFileList(const CStringArray* files, const CString& current);
    const CStringArray& GetFileList() const { return m_files; }
    int IsCurrentFileChanged() const { return m_currentFileChanged; }

    // The navigator takes the document's full-size photo.
    void UpdateNavigator();
    // The navigator frames the part of the photo the view shows.
    void SetNavigatorView(CVeltraneView* view, double left, double top, double right, double bottom);
    // The main frame's wheel: to the grid while the pane is visible (1),
    // else 0.
    int ForwardMouseWheel(UINT flags, short delta, CPoint point);

    CPresetGrid& GetGrid() { return m_grid; }
    CNavigatorWnd& GetNavigator() { return m_navigator; }
    const CString& GetCurrentPresetName() const { return m_currentPreset; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // The per-user content folder of the presets (tests place it elsewhere).
    virtual std::unique_ptr<CUserContentFolder> NewContentFolder() const;
    // Asks for the name to save a preset under, offering name; FALSE when
    // the user cancels.
    virtual BOOL AskPresetName(CString& name);

    afx_msg void OnOpenFiles();
    afx_msg void OnOpenFolder();
    afx_msg void OnBatch();
    afx_msg void OnExport();
    afx_msg void OnAddPreset();
    afx_msg void OnDeletePreset();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnTimer(UINT id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // Sends the command to the main window with the pane as its sender.
    void SendToMainWindow(UINT command);

    CStringArray m_files;
    CString m_currentFile;
    int m_currentFileChanged = 0;
    CPresetGrid m_grid;
    CString m_currentPreset;
    CStatic m_gridFrame;
    CCaptionLabel m_caption;
    CStatic m_navigatorFrame;
    CNavigatorWnd m_navigator;
};
