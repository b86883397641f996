#include "RawDecoder.h"

#include <string>

#include "RawHelper.h"
#include "imagekit.h"

namespace {

const char kHelperName[] = "veltrane-raw";

// The raw helper program in the folder of this program's executable, as a
// Linux path; empty when the folder cannot be named.
std::string FindHelper()
{
    WCHAR module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    char* unixName = wine_get_unix_file_name(module);
    if (!unixName)
        return std::string();
    std::string path = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1) + kHelperName;
}

const char* HelperPath()
{
    static const std::string path = FindHelper();
    return path.empty() ? nullptr : path.c_str();
}

}  // namespace

unsigned char* DecodeRawToRgb(const char* path, int* width, int* height)
{
    if (!width || !height)
        return nullptr;
    std::unique_ptr<imagekit::Source> source = imagekit::Source::Open(path);
    if (!source)
        return nullptr;
    return rawhelper::DecodeRaw(HelperPath(), source->Data(), source->Size(), width, height);
}

int ExtractRawThumbnail(const char* rawPath, const char* outputPath)
{
    std::unique_ptr<imagekit::Source> source = imagekit::Source::Open(rawPath);
    if (!source || !outputPath)
        return 0;
    std::vector<unsigned char> jpeg;
    switch (rawhelper::ExtractPreview(HelperPath(), source->Data(), source->Size(), jpeg)) {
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
