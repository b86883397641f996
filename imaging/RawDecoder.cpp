#include "RawDecoder.h"

#include <string>

#include "RawHelper.h"
#include "imagekit.h"
#include "platform/files/wide_path.h"

namespace {

const char kHelperName[] = "veltrane-raw";

// The Linux name of a file named in the program's form; empty when it has
// none.
std::string UnixName(const wchar_t* windowsName)
{
    char* unixName = wine_get_unix_file_name(windowsName);
    if (!unixName)
        return std::string();
    std::string path = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    return path;
}

// The raw helper program in the folder of this program's executable, as a
// Linux path; empty when the folder cannot be named.
std::string FindHelper()
{
    WCHAR module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    const std::string path = UnixName(module);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1) + kHelperName;
}

const char* HelperPath()
{
    static const std::string path = FindHelper();
    return path.empty() ? nullptr : path.c_str();
}

// The Linux name of a path in the program's form, long paths included.
std::string UnixPath(const char* path)
{
    const std::vector<WCHAR> wide = files::WideFilePath(path);
    return wide.empty() ? std::string() : UnixName(wide.data());
}

// While a photo is decoded, the windows of the calling thread that need
// painting are painted, and nothing else of its input is taken; a request
// to quit met on the way is left for its message loop.
void PaintWhileWaiting()
{
    // A window that does not validate what it paints is left for later.
    for (int pass = 0; pass < 16; ++pass) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT))
            return;
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            return;
        }
        DispatchMessageA(&message);
    }
}

}  // namespace

unsigned char* DecodeRawToRgb(const char* path, int* width, int* height)
{
    if (!path || !width || !height)
        return nullptr;
    const std::string file = UnixPath(path);
    return file.empty() ? nullptr
                        : rawhelper::DecodeRawAt(HelperPath(), file.c_str(), width, height, rawhelper::Deadlines(),
                                                 PaintWhileWaiting);
}

int ExtractRawThumbnail(const char* rawPath, const char* outputPath)
{
    if (!rawPath || !outputPath)
        return 0;
    const std::string file = UnixPath(rawPath);
    std::vector<unsigned char> jpeg;
    switch (file.empty() ? rawcore::PreviewKind::None : rawhelper::ExtractPreviewAt(HelperPath(), file.c_str(), jpeg)) {
    case rawcore::PreviewKind::Jpeg: {
        std::unique_ptr<imagekit::Destination> output = imagekit::Destination::Create(outputPath);
        return output && output->Write(jpeg) && output->Commit() ? 1 : 0;
    }
    case rawcore::PreviewKind::Other:
        return 3;
    default:
        return 0;
    }
}
