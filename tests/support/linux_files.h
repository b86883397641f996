// Linux-side file checks for tests, so that a test can see what the program
// wrote under the names Linux gives it. Compiled without the Windows macros:
// libstdc++'s <filesystem> does not build under them.
#pragma once

#include <cstdint>
#include <string>

namespace vt_test {

bool LinuxFileExists(const std::string& unixPath);
// Size in bytes, or -1 when there is no such file.
std::int64_t LinuxFileSize(const std::string& unixPath);
// Makes a folder under its Linux name, which may be one that Windows reads
// as a device ("aux", "con"); true when it exists afterwards.
bool LinuxMakeFolder(const std::string& unixPath);
// Makes link a symbolic link to target; true when it did.
bool LinuxMakeLink(const std::string& target, const std::string& link);
// Removes a file or a folder with everything in it (a link, not what it
// leads to); true when it is gone.
bool LinuxRemoveTree(const std::string& unixPath);
// Takes a write lock on the whole of an existing file, as a Wine server of
// another prefix does for a file a program there locked; the descriptor
// holding it, or -1. LinuxUnlock closes it.
int LinuxLockWhole(const std::string& unixPath);
void LinuxUnlock(int descriptor);

}  // namespace vt_test
