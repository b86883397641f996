// Paths for tests: between the Windows names the program uses and the Linux
// names the test checks, the photos of Debian's mate-backgrounds package, the
// names in a folder, and a scratch folder of each test's own.
#pragma once

#include <string>
#include <vector>

namespace vt_test {

// "Z:\\usr\\share\\..." for "/usr/share/...", and back. UTF-8 both ways.
std::string WindowsPath(const std::string& unixPath);
std::string UnixPath(const std::string& windowsPath);

// The Windows path of a file in the program's folder (the executable and its
// content), for example ProgramFile("veltrane.exe").
std::string ProgramFile(const std::string& name);

// The Windows path of a photo of /usr/share/backgrounds/mate, for example
// MatePhoto("nature/Garden.jpg").
std::string MatePhoto(const std::string& relative);

// The names of the entries of folder (a Windows path) that match pattern
// ("*.part"), in the order the system lists them.
std::vector<std::string> NamesLike(const std::string& folder, const std::string& pattern);

// A new empty folder under the system temporary folder, removed with
// everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Windows path of the folder, or of a name inside it.
    const std::string& Path() const { return m_windows; }
    std::string Path(const std::string& name) const { return m_windows + "\\" + name; }
    // Linux path of the folder, or of a name inside it.
    std::string UnixPath(const std::string& name = std::string()) const;

private:
    std::string m_windows;
    std::string m_unix;
};

}  // namespace vt_test
