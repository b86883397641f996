#include "program_session.h"

#include "AdjustPane.h"
#include "MainFrame.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "app_fixtures.h"

#include <cstring>

namespace {

// Where the program keeps its settings.
const char kProfileKey[] = "Software\\Orvendel";

// The longest a photo's rendering may take before a scene gives up.
const DWORD kRenderLimit = 60000;
// The longest the windows may take to paint once rendering is done.
const DWORD kPaintLimit = 3000;

// The application object of the tool: the program's own, with the questions
// it would ask at the end (save changes?) answered "no".
class ShotApp : public CVeltraneApp {
public:
    int DoMessageBox(LPCSTR, UINT, UINT) override { return IDNO; }
};

ShotApp theApp;

BOOL CALLBACK FindUnpainted(HWND child, LPARAM found)
{
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

// Whether window or one of its visible children has something to paint.
bool NeedsPaint(HWND window)
{
    if (GetUpdateRect(window, nullptr, FALSE))
        return true;
    bool pending = false;
    EnumChildWindows(window, FindUnpainted, LPARAM(&pending));
    return pending;
}

BOOL CALLBACK PaintShown(HWND window, LPARAM unpainted)
{
    if (!IsWindowVisible(window))
        return TRUE;
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (NeedsPaint(window))
        *reinterpret_cast<bool*>(unpainted) = true;
    return TRUE;
}

// Paints every visible window of the calling thread (the main frame and
// the windows it owns, such as the quick guide); true when one of them
// still has something to paint.
bool PaintThreadWindows()
{
    bool unpainted = false;
    EnumThreadWindows(GetCurrentThreadId(), PaintShown, LPARAM(&unpainted));
    return unpainted;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && strcmp(name, "#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The visible dialog box of the calling thread, or null.
HWND ShownDialog()
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, LPARAM(&dialog));
    return dialog;
}

// What WithDialog hands to the timer that runs inside the dialog's loop.
struct DialogWait {
    const std::function<void(HWND)>* take = nullptr;
    DWORD seen = 0;  // when the dialog was first found, 0 before
    bool taken = false;
};
DialogWait* g_dialogWait = nullptr;

void CALLBACK DialogTick(HWND, UINT, UINT_PTR, DWORD)
{
    DialogWait& wait = *g_dialogWait;
    HWND dialog = ShownDialog();
    if (!dialog || wait.taken)
        return;
    // The dialog fills its lists after it is shown: it is taken once it has
    // been up for a moment and has nothing left to paint.
    if (!wait.seen)
        wait.seen = GetTickCount();
    if (GetTickCount() - wait.seen < 700 || NeedsPaint(dialog))
        return;
    // Taken once: the picture may run messages, this timer's among them.
    wait.taken = true;
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    (*wait.take)(dialog);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Runs messages for a while, then the program's idle work, as its own
// message loop does once the queue is empty: the command states follow, and
// the frame brings the windows it owns back in front of itself.
void Pump(DWORD milliseconds)
{
    vt_test::RunMessages(milliseconds);
    theApp.OnIdle(0);
}

}  // namespace

bool ProgramSession::Start(SIZE frameSize)
{
    // A fresh profile: the window layout and settings of a first start,
    // without the quick guide opening by itself over the pictures.
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
    vt_test::KeepQuickGuideClosedAtStart();
    theApp.m_pszAppName = "Veltrane";
    static char commandLine[1] = "";
    theApp.m_lpCmdLine = commandLine;
    theApp.m_hInstance = GetModuleHandleA(nullptr);
    if (!theApp.InitInstance())
        return false;
    m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (!m_frame)
        return false;
    m_view = dynamic_cast<CVeltraneView*>(m_frame->GetActiveView());
    m_doc = dynamic_cast<CVeltraneDoc*>(m_frame->GetActiveDocument());
    // The first start opens maximised; pictures of a window of one size do
    // not depend on the screen (nor on the screen size Wine last recorded
    // for the prefix).
    m_frame->ShowWindow(SW_RESTORE);
    m_frame->SetWindowPos(nullptr, 0, 0, frameSize.cx, frameSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return m_view && m_doc;
}

void ProgramSession::Stop()
{
    if (m_frame)
        m_frame->SendMessage(WM_CLOSE);
    vt_test::RunMessages(100);
    theApp.ExitInstance();
    // What the run stored (the window's placement among it) is not left for
    // the program started next in the prefix.
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
}

CAdjustPane& ProgramSession::Adjust() const
{
    return m_frame->GetAdjustPane();
}

void ProgramSession::Drop(const std::string& path)
{
    PostMessageA(m_frame->m_hWnd, WM_DROPFILES, WPARAM(vt_test::MakeDrop({path})), 0);
}

void ProgramSession::Command(UINT id)
{
    PostMessageA(m_frame->m_hWnd, WM_COMMAND, id, 0);
}

void ProgramSession::Click(CWnd& window)
{
    RECT client;
    GetClientRect(window.m_hWnd, &client);
    Click(window, {client.right / 2, client.bottom / 2});
}

void ProgramSession::Click(CWnd& window, POINT at)
{
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageA(window.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(window.m_hWnd, WM_LBUTTONUP, 0, where);
}

void ProgramSession::WaitUntil(const std::function<bool()>& ready)
{
    const DWORD start = GetTickCount();
    while (!ready()) {
        if (GetTickCount() - start > kRenderLimit) {
            m_waitRanOut = true;
            return;
        }
        Pump(100);
    }
}

bool ProgramSession::Settle()
{
    // Long enough for the frame's timers (the refit after a size change
    // comes 300 ms after it).
    Pump(500);
    if (m_waitRanOut) {
        m_waitRanOut = false;
        return false;
    }
    const DWORD start = GetTickCount();
    while (m_doc->GetSourceDib().IsValid() && (!m_doc->IsProcessed() || m_doc->IsQuickPreview())) {
        if (GetTickCount() - start > kRenderLimit)
            return false;
        Pump(50);
    }
    const DWORD painting = GetTickCount();
    bool unpainted = true;
    while (unpainted && GetTickCount() - painting < kPaintLimit) {
        unpainted = PaintThreadWindows();
        Pump(100);
    }
    unpainted = PaintThreadWindows();
    GdiFlush();
    return !unpainted;
}

bool ProgramSession::WithDialog(UINT command, const std::function<void(HWND)>& take)
{
    DialogWait wait;
    wait.take = &take;
    g_dialogWait = &wait;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DialogTick);
    Command(command);
    const DWORD start = GetTickCount();
    while (!wait.taken && GetTickCount() - start < kRenderLimit)
        vt_test::RunMessages(100);
    KillTimer(nullptr, timer);
    vt_test::RunMessages(200);
    g_dialogWait = nullptr;
    return wait.taken;
}
