#include "rules/PathText.h"

CString DropTrailingBackslash(const CString& path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        return path.Left(path.GetLength() - 1);
    return path;
}

CString FileNamePart(const CString& path)
{
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString StripOuterQuotes(const CString& text)
{
    int first = 0;
    int last = text.GetLength();
    while (first < last && text[first] == '"')
        ++first;
    while (last > first && text[last - 1] == '"')
        --last;
    return text.Mid(first, last - first);
}
