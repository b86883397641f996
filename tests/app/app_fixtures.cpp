#include "app_fixtures.h"

#include "ToneProcessor.h"
#include "ToneSetup.h"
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

}  // namespace vt_test
