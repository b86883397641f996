/*
 * Splits path text at its last backslash and its last dot without touching the file system. Only
 * '\' counts as a separator, so a forward slash stays part of a name.
 */
#include "rules/PathText.h"

CString DropTrailingBackslash(const CString& path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        return path.Left(path.GetLength() - 1);
    return path;
}

CString FileNameOf(LPCSTR path)
{
    const CString text(path);
    // ReverseFind gives -1 when there is no backslash, so Mid(0) returns the whole text.
    return text.Mid(text.ReverseFind('\\') + 1);
}

CString FolderOf(LPCSTR path)
{
    const CString text(path);
    const int slash = text.ReverseFind('\\');
    return slash >= 0 ? text.Left(slash) : CString();
}

CString FileExtension(LPCSTR path)
{
    const CString name = FileNameOf(path);
    // The dot is searched in the file name only: "a.b\c" has no extension.
    const int dot = name.ReverseFind('.');
    if (dot < 0)
        return CString();
    CString extension = name.Mid(dot + 1);
    extension.MakeLower();
    return extension;
}

CString Lower(LPCSTR text)
{
    CString lower(text);
    lower.MakeLower();
    return lower;
}

CString StripOuterQuotes(const CString& text)
{
    int first = 0;
    int last = text.GetLength();
    // A text made only of quotes comes out empty, because first reaches last.
    while (first < last && text[first] == '"')
        ++first;
    while (last > first && text[last - 1] == '"')
        --last;
    return text.Mid(first, last - first);
}
