// Where a page may read the files it refers to (images, style sheets): only
// from its own folder and the folders below it.
#pragma once

#include <optional>
#include <string>

namespace htmlview {

// The Windows path of reference inside folder (no trailing backslash), or
// nothing when the reference would leave it: empty names, absolute paths,
// drives, URLs of any scheme ("http:", "file:"), leading slashes and ".."
// steps are refused. Forward slashes become backslashes; a "?query" or
// "#fragment" ending is dropped.
std::optional<std::string> ResolvePageResource(const std::string& folder, const std::string& reference);

// The folder of a Windows file path: everything before its last backslash.
std::string FolderOfPath(const std::string& path);

}  // namespace htmlview
