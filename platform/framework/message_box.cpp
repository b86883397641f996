/*
 * Shows message boxes. If an application object exists, the box is left to it; otherwise a
 * standard box is shown, owned by the thread's active window and titled with the program name.
 */
#include "platform/framework/message_box.h"

#include "platform/framework/app.h"
#include "platform/framework/cstring.h"
#include "platform/framework/module.h"

namespace {

HWND MessageBoxOwner()
{
    HWND owner = GetActiveWindow();
    // The owner becomes the popup that the active window last activated, so the box is modal to
    // the topmost one. If there is no active window, the owner is null.
    if (owner)
        owner = GetLastActivePopup(owner);
    return owner;
}

}  // namespace

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId)
{
    // The application object decides how boxes look (it may show its own).
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    return MessageBoxA(MessageBoxOwner(), text, AfxProgramName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(textId);
    // The default helpId of UINT(-1) means the string id also serves as the help id.
    return AfxMessageBox(text, type, helpId == UINT(-1) ? textId : helpId);
}
