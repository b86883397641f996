// The system's libraries and folders as the shell asks for them. Libraries
// are loaded from the system folder by their full path, never by a bare
// name that the loader would also look for in the current folder.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

// LoadLibrary of the system folder's file name; null when it is missing.
HMODULE LoadSystemLibrary(LPCSTR name);

// The full path of module's file (null: the program), read whole however
// long it is; "" when the system does not answer.
CString GetModulePath(HMODULE module = nullptr);
// The program's folder: its module path up to, not including, the last
// backslash.
CString GetProgramFolder();

// One way of asking for a special folder: a system library exporting
// SHGetFolderPathA and the folder id passed to it.
struct ShellFolderSource {
    LPCSTR library;
    int csidl;
};
// The first non-empty path that a source's SHGetFolderPathA answers with
// success, trying the sources in order; each library is unloaded after
// use. "" when none answers.
CString GetShellFolderPath(const ShellFolderSource* sources, int count);
