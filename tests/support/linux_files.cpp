/*
 * Wraps std::filesystem and POSIX calls so that failures come back as return values rather than
 * exceptions, each through an error_code overload. The lock pair uses an open descriptor as the
 * token of a held fcntl lock.
 */
#include "linux_files.h"

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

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
    // Any error, a missing file among them, gives -1.
    return ec ? -1 : std::int64_t(size);
}

bool LinuxMakeFolder(const std::string& unixPath)
{
    std::error_code ec;
    // create_directory fails quietly on a folder that already exists, so success is judged by
    // whether a folder is there afterwards.
    std::filesystem::create_directory(unixPath, ec);
    return std::filesystem::is_directory(unixPath, ec);
}

bool LinuxMakeLink(const std::string& target, const std::string& link)
{
    std::error_code ec;
    std::filesystem::create_symlink(target, link, ec);
    return !ec;
}

bool LinuxRemoveTree(const std::string& unixPath)
{
    std::error_code ec;
    std::filesystem::remove_all(unixPath, ec);
    return !std::filesystem::exists(unixPath, ec);
}

int LinuxLockWhole(const std::string& unixPath)
{
    const int descriptor = open(unixPath.c_str(), O_RDWR);
    if (descriptor < 0)
        return -1;
    // A zero length from offset 0 with SEEK_SET covers the whole file, however far it grows.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_SETLK does not wait, so a lock held elsewhere fails at once; the descriptor is then closed
    // so that nothing stays open.
    if (fcntl(descriptor, F_SETLK, &lock) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

void LinuxUnlock(int descriptor)
{
    // Closing the descriptor drops the lock; the -1 of a failed LinuxLockWhole is ignored.
    if (descriptor >= 0)
        close(descriptor);
}

}  // namespace vt_test
