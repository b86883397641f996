// Helpers of the application tests: a file's bytes, and the tone engine run
// on an image as the document's runs do it.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "RasterImage.h"
#include "rules/ToneSettings.h"

namespace vt_test {

std::vector<BYTE> FileBytes(const std::string& path);

// The tone engine on image in place at scale with settings, through the
// set-up every run uses.
void ToneMap(CRasterImage& image, const ToneSettings& settings, double scale);

// Runs the application's message loop for a while: the messages queued
// or arriving go through its PreTranslateMessage (accelerators) and to
// their windows.
void RunMessages(DWORD milliseconds);
// Runs the application's message loop until done answers true, for at most
// limit milliseconds; done's last answer.
bool RunMessagesUntil(const std::function<bool()>& done, DWORD limit = 20000);

// The program's profile as a user leaves it who cleared the quick guide's
// "show at start" box: the guide does not open by itself at start (where
// it would take the focus and stand over the windows a test works with).
void KeepQuickGuideClosedAtStart();

// A drop of files as the shell hands it over to a window (a DROPFILES block
// with the paths); the window that takes WM_DROPFILES releases it.
HDROP MakeDrop(const std::vector<std::string>& paths);

// Answers the next system file dialog of this thread with a path (or
// cancels it when the path is empty) from a thread timer: Start before the
// dialog opens, Stop after it closed. control: only a dialog holding a
// control of that id is answered (the folder picker's tree, where a dialog
// of the program's own is open too); 0, any.
struct FileDialogAnswer {
    static std::string path;
    static std::string title;  // the answered dialog's title
    static int answered;
    static int control;

    static void Start(const std::string& answer, int control = 0);
    static void Stop();
};

}  // namespace vt_test
