// The application object of the batch tests: a registry key of its test
// program's own (removed at exit; test programs run side by side) for the
// "Batch" profile values, and message boxes that are
// recorded and answered with OK instead of shown.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/framework/app.h"

class BatchTestApp : public CWinApp {
public:
    explicit BatchTestApp(const char* key) : CWinApp("Veltrane"), m_key(std::string("Software\\") + key)
    {
        SetRegistryKey(key);
    }
    ~BatchTestApp() override { ClearProfile(); }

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
    void ClearProfile() { RegDeleteTreeA(HKEY_CURRENT_USER, m_key.c_str()); }

    std::vector<std::string> prompts;
    std::vector<UINT> types;

private:
    std::string m_key;
};

BatchTestApp& TheBatchApp();
