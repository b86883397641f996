// CMainFrame: the main window. It holds the view, the status bar and the
// docking panes, and is the hub through which the document, the view and
// the panes reach one another: every forwarding operation is called on the
// application's main window and does nothing for a pane the frame does not
// have.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"
#include "platform/framework/frame.h"

class CVeltraneDoc;
class CVeltraneView;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame() = default;
    ~CMainFrame() override;

    // Forwarding to the panes. The preset, adjust and browse panes get the
    // document (null when it closes).
    void SetDocument(CVeltraneDoc* doc);
    // The film strip selects the file and scrolls it into view.
    void SetCurrentFile(const CString& path);
    // The navigator takes the document's photo again.
    void UpdateNavigator();
    // The navigator shows the part of the photo that view sees, as
    // fractions of the photo's width and height.
    void SetNavigatorRect(CVeltraneView* view, double left, double top, double right, double bottom);
    // The adjust pane recounts its histogram from the visible rendering.
    void UpdateHistogram();
    // The help pane, when it exists and is open, shows the page.
    void ShowHelpTopic(const CString& page);
    // Hands a quick-guide link, lower-cased, to the active document.
    void OnSampleLink(const CString& name);

    // Puts text into pane 1 of the status bar and repaints it at once.
    void SetStatusText(const CString& text);

    DECLARE_DYNCREATE(CMainFrame)

protected:
    DECLARE_MESSAGE_MAP()
};
