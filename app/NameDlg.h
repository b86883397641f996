// CNameDlg: asks for a name (the preset pane's command that saves a preset).
// The caller sets the caption text and the name before the modal run and
// reads the name after "OK".
#pragma once

#include <windows.h>

#include "controls/SkinDialog.h"
#include "platform/framework/cstring.h"

class CNameDlg : public CSkinDialog {
public:
    explicit CNameDlg(CWnd* parent = nullptr);
    ~CNameDlg() override;

    // The window title; the template's own ("Ввод имени") when empty.
    CString m_caption;
    CString m_name;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
