// CCommandLineInfo: what the program's command line asks for, as the
// framework reads it: a file to open, or a new document.
#pragma once

#include <windows.h>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;
    // Called for each argument; flag arguments start with / or -, whose
    // character is then removed. The first plain argument is the file.
    virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
};

// The arguments of the process's command line, without the program, in UTF-8.
void AfxCommandLineArguments(CStringArray* arguments);
