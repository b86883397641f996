// CMainFrame: the main window. It opens where it was closed (or maximised),
// shows the splash window while it is built, and holds the menu bar, the
// "Standard" toolbar, the status bar, the view and the docking panes with
// their dialogs, in the program's two themes. It is the hub through which
// the document, the view and the panes reach one another: every forwarding
// operation is called on the application's main window and does nothing
// for a pane the frame does not have.
#pragma once

#include <windows.h>

#include "AdjustPane.h"
#include "BrowsePane.h"
#include "FramedPane.h"
#include "PresetPane.h"
#include "HelpPane.h"
#include "WheelThrottle.h"
#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/toolkit/docking_pane_manager.h"
#include "platform/toolkit/frame_wnd.h"
#include "platform/toolkit/status_bar.h"

class CCmdUI;
class CVeltraneDoc;
class CVeltraneView;

class CMainFrame : public CXTPFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Forwarding to the panes (virtual for the document's callers, whose
    // calls tests record). The preset, adjust and browse panes get the
    // document (null when it closes).
    virtual void SetDocument(CVeltraneDoc* doc);
    // The preset pane keeps the input files (the image files listed last)
    // and the name of the current one.
    virtual void SetInputFiles(CStringArray* files, const CString& current);
    // Appends a copy of every input file to out, in order.
    virtual void GetInputFiles(CStringArray& out);
    // The film strip takes the input files again, highlights the open photo
    // where they hold it and repaints undimmed.
    virtual void RefreshFilmStrip();
    // The film strip repaints, dimmed while the file browser is open.
    virtual void InvalidateFilmStrip(BOOL dimmed);
    // The document's photo is path (empty: none): the film strip selects it
    // and scrolls it into view, or selects nothing when it does not list it.
    virtual void SetCurrentFile(const CString& path);
    // The navigator takes the document's photo again.
    virtual void UpdateNavigator();
    // The navigator shows the part of the photo that view sees, as
    // fractions of the photo's width and height.
    void SetNavigatorRect(CVeltraneView* view, double left, double top, double right, double bottom);
    // The adjust pane reloads its sliders and tone mode from the document.
    void UpdateAdjustPane();
    // The adjust pane recounts its histogram from the visible rendering.
    virtual void UpdateHistogram();
    // The help pane, when it exists and is open, shows the page.
    void ShowHelpTopic(const CString& page);
    // Hands a quick-guide link, lower-cased, to the active document.
    void OnSampleLink(const CString& name);

    // Opens the quick guide a moment later, once the splash has gone (the
    // start-up does this when the user wants the guide at start).
    void ShowQuickGuideAtStart();

    // Puts text into pane 1 of the status bar and repaints it at once.
    virtual void SetStatusText(const CString& text);

    CDockingPaneManager& GetPaneManager() { return m_paneManager; }
    CAdjustPane& GetAdjustPane() { return m_adjustPane; }
    CPresetPane& GetPresetPane() { return m_presetPane; }
    CBrowsePane& GetBrowsePane() { return m_browsePane; }
    CHelpPane& GetHelpPane() { return m_helpPane; }
    CXTPStatusBar& GetStatusBar() { return m_statusBar; }

    DECLARE_DYNCREATE(CMainFrame)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // The toolkit's customize sheet over the command bars (command 35001).
    afx_msg void OnCustomize();
    afx_msg LRESULT OnDockingPaneNotify(WPARAM action, LPARAM pane);
    // The quick guide opens, or the open one is restored and blinks
    // (command 32796, always enabled).
    afx_msg void OnShowTutorial();
    afx_msg void OnUpdateShowTutorial(CCmdUI* cmdUI);
    // The help pane is shown, docked on the right when the layout applied
    // at start did not make it (command 32794).
    afx_msg void OnShowHelpPane();
    // The panes go back to the arrangement stored at the first start, the
    // layout "Default" (command 32790); the help pane closes.
    afx_msg void OnResetLayout();
    // Timer 0: the quick guide at start.
    afx_msg void OnTimer(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateStatusBar();
    BOOL CreateCommandBars();
    void CreatePanes();
    // Stores "Default" once per user and applies "NormalLayout" when stored.
    void ApplyLayouts();
    void InstallThemes();
    // Lets drops and copy-data messages through the message filter of a
    // process with raised rights.
    static void AllowDropMessages();

    CFramedPane<CPresetPane> m_presetPane;
    CFramedPane<CAdjustPane> m_adjustPane;
    CFramedPane<CBrowsePane> m_browsePane;
    CFramedPane<CHelpPane> m_helpPane;
    WheelThrottle m_wheel;
    CXTPStatusBar m_statusBar;
    CDockingPaneManager m_paneManager;
};

// The application's main window as the main frame; null when there is none.
CMainFrame* GetMainFrame();
