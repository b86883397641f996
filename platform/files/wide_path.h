// The wide form of a path for the file calls. The ANSI calls stop at
// MAX_PATH characters; a longer path is made a full path and given the
// prefix that lifts the limit, so a file is reached (read, written, renamed,
// found) by the same name whatever its length.
#pragma once

#include <vector>

#include <windows.h>

namespace files {

// The path in UTF-16 with its terminating zero; empty when the text is not
// in the program's code page, or when a path past MAX_PATH is not on a drive
// or cannot be made a full path.
std::vector<WCHAR> WideFilePath(LPCSTR path);

}  // namespace files
