// CSkinMessageBox: the program's message box, a skinned modal dialog with a
// bold title line, a body text, a beep by the icon type and the buttons of
// the standard message-box types with Russian captions. DoModal returns the
// standard id of the button that ended it (IDOK, IDCANCEL, IDYES, ...).
#pragma once

#include <windows.h>

#include "controls/SkinDialog.h"
#include "platform/framework/controls.h"
#include "platform/framework/cstring.h"

class CSkinMessageBox : public CSkinDialog {
public:
    // text: "title\nbody", or the body alone (the title is then the
    // caption). An empty caption with a parent becomes the application's
    // name.
    CSkinMessageBox(CWnd* parent, CString text, CString caption, UINT type, UINT helpId);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void SetUpButtons();

    CStatic m_body;
    CStatic m_title;
    CString m_text;
    CString m_caption;
    UINT m_type;
    UINT m_helpId;
};

// Splits a message at its first newline into title and body. Without a
// newline, or with one as the very first character, the title is caption
// and the body the whole text.
void SplitMessageText(const CString& text, const CString& caption, CString& title, CString& body);
