/*
 * Finds the module that resources load from, falling back to the executable while none has been
 * set, and derives the program's name from the executable's path.
 */
#include "platform/framework/module.h"

namespace {
HINSTANCE g_resourceModule = nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resourceModule ? g_resourceModule : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE module)
{
    g_resourceModule = module;
}

CString AfxProgramName()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    CString name(path);
    // For "C:\Apps\tool.exe", Mid gives "tool.exe". The dot is at index 4, so the result is
    // "tool". A leading dot, with dot equal to 0, keeps the whole name.
    name = name.Mid(name.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}
