#include "app_fixtures.h"

#include <shlobj.h>

#include <cstring>

#include "ToneProcessor.h"
#include "ToneSetup.h"
#include "platform/framework/app.h"
#include "platform/framework/file.h"

namespace vt_test {

std::vector<BYTE> FileBytes(const std::string& path)
{
    CFile file(path.c_str(), CFile::modeRead);
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void ToneMap(CRasterImage& image, const ToneSettings& settings, double scale)
{
    CToneProcessor processor;
    processor.SetSourceRGB(image.GetPixels(), int(image.GetWidth()), int(image.GetHeight()));
    RunToneSetup(processor, settings, DeriveToneRun(settings, scale), nullptr, nullptr);
    processor.GetResultRGB(image.GetPixels(), int(image.GetWidth()), int(image.GetHeight()));
}

void RunMessages(DWORD milliseconds)
{
    CWinApp* app = AfxGetApp();
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!app || !app->PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        Sleep(5);
    } while (int(end - GetTickCount()) > 0);
}

HDROP MakeDrop(const std::vector<std::string>& paths)
{
    size_t bytes = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths)
        bytes += p.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* text = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& p : paths) {
        memcpy(text, p.c_str(), p.size() + 1);
        text += p.size() + 1;
    }
    GlobalUnlock(memory);
    return HDROP(memory);
}

}  // namespace vt_test
