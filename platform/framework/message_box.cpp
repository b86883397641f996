#include "platform/framework/message_box.h"

#include "platform/framework/app.h"
#include "platform/framework/cstring.h"

namespace {

// The file name of the executable without folder and extension.
CString ProgramName()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    CString name(path);
    name = name.Mid(name.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

HWND MessageBoxOwner()
{
    HWND owner = GetActiveWindow();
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
    return MessageBoxA(MessageBoxOwner(), text, ProgramName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId == UINT(-1) ? textId : helpId);
}
