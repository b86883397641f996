// The application object of the batch tests: its own registry key (removed
// at exit) for the "Batch" profile values, and message boxes that are
// recorded and answered with OK instead of shown.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/framework/app.h"

class BatchTestApp : public CWinApp {
public:
    BatchTestApp() : CWinApp("Veltrane") { SetRegistryKey("VeltraneBatchTest"); }
    ~BatchTestApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneBatchTest"); }

    int DoMessageBox(LPCSTR prompt, UINT type, UINT) override
    {
        prompts.push_back(prompt);
        types.push_back(type);
        return IDOK;
    }
    void ClearPrompts()
    {
        prompts.clear();
        types.clear();
    }
    void ClearProfile() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneBatchTest"); }

    std::vector<std::string> prompts;
    std::vector<UINT> types;
};

BatchTestApp& TheBatchApp();
