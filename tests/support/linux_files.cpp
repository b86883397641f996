#include "linux_files.h"

#include <filesystem>

namespace vt_test {

bool LinuxFileExists(const std::string& unixPath)
{
    std::error_code ec;
    return std::filesystem::exists(unixPath, ec);
}

std::int64_t LinuxFileSize(const std::string& unixPath)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(unixPath, ec);
    return ec ? -1 : std::int64_t(size);
}

bool LinuxMakeFolder(const std::string& unixPath)
{
    std::error_code ec;
    std::filesystem::create_directory(unixPath, ec);
    return std::filesystem::is_directory(unixPath, ec);
}

bool LinuxRemoveTree(const std::string& unixPath)
{
    std::error_code ec;
    std::filesystem::remove_all(unixPath, ec);
    return !std::filesystem::exists(unixPath, ec);
}

}  // namespace vt_test
