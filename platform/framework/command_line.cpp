#include "platform/framework/command_line.h"

#include <shellapi.h>

#include "platform/framework/arrays.h"

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL)
{
    if (flag) {
        CString name(param);
        if (name.CompareNoCase("p") == 0)
            m_nShellCommand = FilePrint;
        else if (name.CompareNoCase("nologo") == 0)
            m_bShowSplash = FALSE;
        else if (name.CompareNoCase("Embedding") == 0)
            m_bRunEmbedded = TRUE;
        else if (name.CompareNoCase("Automation") == 0)
            m_bRunAutomated = TRUE;
        return;
    }
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}

void AfxCommandLineArguments(CStringArray* arguments)
{
    arguments->RemoveAll();
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return;
    for (int i = 1; i < count; ++i) {
        int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        CString argument;
        if (n > 0) {
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.GetBuffer(n), n, nullptr,
                                nullptr);
            argument.ReleaseBuffer();
        }
        arguments->Add(argument);
    }
    LocalFree(wide);
}
