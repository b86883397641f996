// Dialog data exchange: DoDataExchange lists the controls and the member
// variables they show with DDX_ calls; UpdateData(FALSE) fills the controls,
// UpdateData(TRUE) reads them back. A value that cannot be read is reported
// to the user, its control gets the focus (an edit's text selected), the
// variable keeps its old value and UpdateData returns FALSE.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    // The control id of the dialog; throws std::invalid_argument when the
    // dialog has none (a mistake in the program, not in the input).
    HWND PrepareCtrl(int id);
    // The same for an edit, which Fail then selects.
    HWND PrepareEditCtrl(int id);
    // Gives the last prepared control the focus and stops the exchange.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Subclasses the control with the object the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// An edit with a whole number: surrounding blanks allowed, an optional sign,
// digits, within the range of int.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// A group of radio buttons starting at id (the one with WS_GROUP): the index
// of the checked one among the group's radio buttons, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// The selected index of a combo box, -1 for none.
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
