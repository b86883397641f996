/*
 * Filters a shell drop down to openable images by the ending of each name, reading every name into
 * a buffer sized by first asking for its length.
 */
#include "DroppedFiles.h"

#include <vector>

BOOL IsDroppableImage(const CString& path)
{
    static const char* const kEndings[] = {".jpg", ".png", ".bmp", ".tif", ".tga", ".pcx"};
    CString ending = path.Right(4);
    ending.MakeLower();
    for (const char* known : kEndings) {
        if (ending == known)
            return TRUE;
    }
    return FALSE;
}

void CollectDroppedImages(HDROP drop, CStringArray& paths)
{
    // Passing 0xFFFFFFFF as the index asks for the number of files.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        // The queried length excludes the terminator, so one more byte is allocated.
        std::vector<char> buffer(size_t(length) + 1);
        const UINT copied = DragQueryFileA(drop, i, buffer.data(), length + 1);
        const CString path(buffer.data(), int(copied));
        if (IsDroppableImage(path))
            paths.Add(path);
    }
    DragFinish(drop);
}
