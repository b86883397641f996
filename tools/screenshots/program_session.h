// ProgramSession: the real program (application object, main frame, panes,
// view and document) running inside the screenshot tool and driven the way a
// user drives it: files dropped on the frame, commands and mouse clicks posted
// to its windows. It waits until what they start is rendered and painted.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class CAdjustPane;
class CMainFrame;
class CVeltraneDoc;
class CVeltraneView;
class CWnd;

class ProgramSession {
public:
    // The application's start-up with a fresh profile (the first run's
    // layout), then the main window sized to frameSize at the screen's
    // top-left corner; false when the main frame does not come up.
    bool Start(SIZE frameSize);
    // Closes the main frame and ends the application.
    void Stop();

    CMainFrame& Frame() const { return *m_frame; }
    CVeltraneView& View() const { return *m_view; }
    CVeltraneDoc& Doc() const { return *m_doc; }
    CAdjustPane& Adjust() const;

    // A file dropped on the main frame, as the shell drops it.
    void Drop(const std::string& path);
    // A command posted to the main frame, as a menu item or a key sends it.
    void Command(UINT id);
    // The left button pressed and released in the middle of a window, or
    // at a point of its client area.
    void Click(CWnd& window);
    void Click(CWnd& window, POINT at);

    // Runs the message loop until ready answers true; a wait that runs out
    // makes the next Settle fail. For what the program does by itself after
    // an act (threads that load pictures, for example).
    void WaitUntil(const std::function<bool()>& ready);

    // Runs the message loop until the open photo's visible region is
    // rendered (no quick preview left), the frame's timers had time to fire
    // and every window of the program has painted; false when rendering
    // does not end or a wait of the act ran out.
    bool Settle();

    // Posts command, which opens a modal dialog; once the dialog is shown
    // and painted, take is called with it inside the dialog's own message
    // loop, then the dialog is cancelled. False when no dialog appeared.
    bool WithDialog(UINT command, const std::function<void(HWND)>& take);

private:
    CMainFrame* m_frame = nullptr;
    CVeltraneView* m_view = nullptr;
    CVeltraneDoc* m_doc = nullptr;
    bool m_waitRanOut = false;
};
