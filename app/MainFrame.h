// CMainFrame: the main window. It holds the view, the status bar and the
// docking panes, and is the hub through which the document, the view and
// the panes reach one another: every forwarding operation is called on the
// application's main window and does nothing for a pane the frame does not
// have.
#pragma once

#include <windows.h>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/frame.h"

class CVeltraneDoc;
class CVeltraneView;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame() = default;
    ~CMainFrame() override;

    // Forwarding to the panes.
    void SetDocument(CVeltraneDoc* doc);
    void SetInputFiles(CStringArray* files, const CString& current);
    // Appends the input files to out (out is not cleared).
    void GetInputFiles(CStringArray& out);
    void SetCurrentFile(const CString& path);
    void UpdateNavigator();
    void SetNavigatorRect(CVeltraneView* view, double left, double top, double right, double bottom);
    void UpdateAdjustPane();
    void UpdateHistogram();
    void ShowHelpTopic(const CString& page);
    // Hands a quick-guide link, lower-cased, to the active document.
    void OnSampleLink(const CString& name);

    // Puts text into pane 1 of the status bar and repaints it at once.
    void SetStatusText(const CString& text);

    DECLARE_DYNCREATE(CMainFrame)

protected:
    DECLARE_MESSAGE_MAP()
};
