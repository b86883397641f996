// CFileDialog: the system's open and save dialogs. The filter is written as
// "name|pattern|name|pattern||"; m_ofn may be changed before DoModal.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "platform/framework/arrays.h"
#include "platform/framework/cstring.h"
#include "platform/framework/dialog.h"

class CFileDialog : public CDialog {
public:
    CFileDialog(BOOL openDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                CWnd* parent = nullptr);

    // IDOK or IDCANCEL.
    INT_PTR DoModal() override;

    // The chosen file: full path, name with extension, extension, name
    // without extension.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // With OFN_ALLOWMULTISELECT: iterates over the full paths chosen.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;

    OPENFILENAMEA m_ofn;

private:
    // The names as the dialog returned them, split: the folder then the
    // files (a single entry for one file).
    std::vector<CString> Chosen() const;

    BOOL m_bOpenFileDialog;
    std::vector<char> m_file;
    std::vector<char> m_filter;
    CString m_defaultExt;
};
