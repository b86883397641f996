#include "resource_path.h"

namespace htmlview {

std::optional<std::string> ResolvePageResource(const std::string& folder, const std::string& reference)
{
    if (folder.empty())
        return std::nullopt;
    std::string name = reference.substr(0, reference.find_first_of("?#"));
    for (char& c : name)
        if (c == '/')
            c = '\\';
    // A colon marks a drive or a scheme; both lead outside the folder.
    if (name.empty() || name[0] == '\\' || name.find(':') != std::string::npos)
        return std::nullopt;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('\\', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string step = name.substr(start, end - start);
        // Windows ignores trailing dots and spaces: ". ." and "..." count as "..".
        const std::size_t last = step.find_last_not_of(". ");
        if (!step.empty() && last == std::string::npos && step != ".")
            return std::nullopt;
        start = end + 1;
    }
    return folder + "\\" + name;
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace htmlview
