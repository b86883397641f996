#include "Leftovers.h"

#include <string>

#include "RasterImage.h"
#include "platform/files/side_files.h"

const char kRawPreviewPrefix[] = "vtr";

namespace {

// Whether name is one GetTempFileName makes with the raw previews' prefix
// and a number of its choosing: the prefix, the number in lower-case hex
// without leading zeros (1 to ffff), ".tmp".
bool IsRawPreviewName(const std::string& name)
{
    const std::string prefix = kRawPreviewPrefix, suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (number.size() > 4 || number[0] == '0')
        return false;
    for (char c : number)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

}  // namespace

void RemoveLeftoverImageSideFiles(LPCSTR folder)
{
    files::RemoveUnheldSideFiles(folder, [](const std::string& target) {
        return FileTypeFromExtension(target.c_str()) != FileTypeUndetermined;
    });
}

void RemoveLeftoverRawPreviews()
{
    CString folder;
    if (!CRasterImage::GetTempFolder(folder))
        return;
    const std::string pattern = std::string(kRawPreviewPrefix) + "*.tmp";
    files::RemoveUnheldFiles(static_cast<LPCSTR>(folder), pattern.c_str(), IsRawPreviewName);
    files::RemoveUnheldSideFiles(static_cast<LPCSTR>(folder), IsRawPreviewName);
}
