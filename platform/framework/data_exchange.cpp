/*
 * Implements dialog data exchange: UpdateData builds a CDataExchange and runs the window's
 * DoDataExchange, whose DDX_ calls each prepare their control through PrepareCtrl or
 * PrepareEditCtrl, which records it as the last control. When reading, a value that fails to parse
 * shows a message and calls Fail, which focuses that recorded control and throws a user exception;
 * UpdateData catches it and returns FALSE, so later DDX_ calls do not run. Missing controls and
 * double subclassing throw standard exceptions that UpdateData lets through.
 */
#include "platform/framework/data_exchange.h"

#include <cctype>
#include <climits>
#include <stdexcept>
#include <string>

#include "platform/framework/exceptions.h"
#include "platform/framework/framework_strings.h"
#include "platform/framework/message_box.h"
#include "platform/framework/wnd.h"

namespace {

CString TextOf(HWND control)
{
    CString text;
    int length = GetWindowTextLengthA(control);
    // GetBuffer(length) leaves room for the terminator, so length + 1 is the limit; the count
    // actually copied becomes the length, in case the text shrank between the two calls.
    int got = GetWindowTextA(control, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer(got);
    return text;
}

// A whole number as users type it; false for anything else, including
// numbers outside the range of int.
bool ParseInt(const CString& text, int* value)
{
    CString t = text;
    t.Trim();
    const char* p = t;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // A lone sign or blank text has no digits and is refused.
    if (!*p)
        return false;
    long long n = 0;
    for (; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        n = n * 10 + (*p - '0');
        // Checked after every digit so n cannot overflow long long; INT_MAX + 1 is allowed so
        // "-2147483648" reaches INT_MIN, while "2147483648" gets past here and is refused below.
        if (n > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    n = negative ? -n : n;
    if (n > INT_MAX || n < INT_MIN)
        return false;
    *value = int(n);
    return true;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
    if (!control)
        throw std::invalid_argument("data exchange with a missing control " + std::to_string(id));
    m_hWndLastControl = control;
    // Reset here so that only PrepareEditCtrl, which sets it afterwards, marks an edit for
    // selection.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Only the reading direction moves the focus; the exception is thrown either way.
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // An object already holding a window is left as it is, so repeated UpdateData calls subclass
    // once.
    if (control.m_hWnd)
        return;
    HWND h = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(h))
        throw std::logic_error("control " + std::to_string(id) + " already has an object");
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND edit = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        SetWindowTextA(edit, std::to_string(value).c_str());
        return;
    }
    int parsed = 0;
    if (!ParseInt(TextOf(edit), &parsed)) {
        AfxMessageBox(AfxFrameworkString(AfxString::ParseInt));
        dx->Fail();
    }
    // Reached only on success, since Fail does not return; after a failure value keeps what it
    // had.
    value = parsed;
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND edit = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = TextOf(edit);
    else
        SetWindowTextA(edit, value);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    // Reading stores BM_GETCHECK's result; writing sends any value outside 0 to 2 as unchecked.
    HWND button = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = int(SendMessageA(button, BM_GETCHECK, 0, 0));
    else
        SendMessageA(button, BM_SETCHECK, value >= 0 && value <= 2 ? value : 0, 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND button = dx->PrepareCtrl(id);
    // Stays -1 when no radio button of the group is checked.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    do {
        // Buttons say themselves whether they are radio buttons, which also
        // covers owner-drawn ones.
        if (SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (!dx->m_bSaveAndValidate)
                SendMessageA(button, BM_SETCHECK, index == value, 0);
            else if (SendMessageA(button, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
                value = index;
            // Only radio buttons take an index: radio, static text, radio gives the two radios
            // indexes 0 and 1.
            ++index;
        }
        // The walk goes through the following siblings and stops at the next window with WS_GROUP
        // or after the last one.
        button = GetWindow(button, GW_HWNDNEXT);
    } while (button && !(GetWindowLongA(button, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND combo = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    else
        SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
}
