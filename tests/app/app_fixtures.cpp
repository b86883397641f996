/*
 * Test helpers that drive the program as a user would: reading a file's bytes, running the tone
 * engine, pumping messages, building a file drop, and answering file dialogs. FileDialogAnswer
 * keeps its state in static members shared by Start, the timer callback and Stop. The callback
 * fires only while this thread dispatches messages, for instance inside a modal dialog's own loop,
 * so Start must come before the dialog opens.
 */
#include "app_fixtures.h"

#include <shlobj.h>

#include <cstring>

#include "ToneProcessor.h"
#include "ToneSetup.h"
#include "platform/framework/app.h"
#include "platform/framework/file.h"

namespace vt_test {

std::vector<BYTE> FileBytes(const std::string& path)
{
    CFile file(path.c_str(), CFile::modeRead);
    // The whole file is read in one call; an empty file skips Read.
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void ToneMap(CRasterImage& image, const ToneSettings& settings, double scale)
{
    CToneProcessor processor;
    // The engine reads the image's buffer as RGB and writes its result back into that same buffer.
    processor.SetSourceRGB(image.GetPixels(), int(image.GetWidth()), int(image.GetHeight()));
    RunToneSetup(processor, settings, DeriveToneRun(settings, scale), nullptr, nullptr);
    processor.GetResultRGB(image.GetPixels(), int(image.GetWidth()), int(image.GetHeight()));
}

void RunMessages(DWORD milliseconds)
{
    CWinApp* app = AfxGetApp();
    // The end time may wrap; the loop compares a signed difference, so wrapping does no harm, and
    // one pass always runs, even for 0 ms.
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message that PreTranslateMessage consumes, such as an accelerator, is not
            // dispatched.
            if (!app || !app->PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Sleep(5);
    } while (int(end - GetTickCount()) > 0);
}

bool RunMessagesUntil(const std::function<bool()>& done, DWORD limit)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // On timeout done is asked once more, so a condition met during the last pass still
        // counts.
        if (GetTickCount() - start > limit)
            return done();
        RunMessages(10);
    }
    return true;
}

void KeepQuickGuideClosedAtStart()
{
    const DWORD off = 0;
    // Writes 0 to the TutorialStart value under the current user's key; RegSetKeyValueA creates
    // the key when it is missing.
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Orvendel\\Veltrane\\Settings", "TutorialStart", REG_DWORD, &off,
                    sizeof off);
}

HDROP MakeDrop(const std::vector<std::string>& paths)
{
    // The header, each path with its null, and one more null that ends the list; GMEM_ZEROINIT
    // supplies that final zero.
    size_t bytes = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths)
        bytes += p.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the block's start to the first path; fWide FALSE marks the paths
    // as ANSI.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* text = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& p : paths) {
        memcpy(text, p.c_str(), p.size() + 1);
        text += p.size() + 1;
    }
    GlobalUnlock(memory);
    // The drop handle is the global memory handle itself.
    return HDROP(memory);
}

std::string FileDialogAnswer::path;
std::string FileDialogAnswer::title;
int FileDialogAnswer::answered = 0;
int FileDialogAnswer::control = 0;

namespace {

UINT_PTR g_dialogTimer = 0;

BOOL CALLBACK FindFileDialog(HWND hwnd, LPARAM found)
{
    // A class name that does not fit the 16-character buffer is truncated and never matches
    // "#32770".
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (IsWindowVisible(hwnd) && strcmp(cls, "#32770") == 0 &&
        (!FileDialogAnswer::control || GetDlgItem(hwnd, FileDialogAnswer::control))) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        // Returning FALSE stops the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindFileDialog, LPARAM(&dialog));
    if (!dialog)
        return;
    char title[256] = {};
    GetWindowTextA(dialog, title, sizeof title);
    FileDialogAnswer::title = title;
    // Counts each tick that finds a dialog, so a dialog still open at the next tick is counted
    // again.
    ++FileDialogAnswer::answered;
    if (FileDialogAnswer::path.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The file name box: a combo box in the explorer-style dialog, an edit
    // in the old one.
    for (int id : {0x47c, 0x480}) {
        if (GetDlgItem(dialog, id))
            SetDlgItemTextA(dialog, id, FileDialogAnswer::path.c_str());
    }
    // The click is posted, not sent, so the callback returns before the dialog acts on it.
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

}  // namespace

void FileDialogAnswer::Start(const std::string& answer, int onlyWith)
{
    path = answer;
    control = onlyWith;
    title.clear();
    answered = 0;
    // A thread timer with no window, every 200 ms.
    g_dialogTimer = SetTimer(nullptr, 0, 200, AnswerFileDialog);
}

void FileDialogAnswer::Stop()
{
    KillTimer(nullptr, g_dialogTimer);
    g_dialogTimer = 0;
}

}  // namespace vt_test
