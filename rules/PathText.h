// The one set of rules on path and command-line text: file name, folder and
// extension of a path, a trailing backslash, outer quotes.
#pragma once

#include "platform/framework/cstring.h"

// path without one trailing backslash (an empty path stays empty).
CString DropTrailingBackslash(const CString& path);
// The file name of a path: what follows its last backslash; the whole path
// when it has none.
CString FileNameOf(LPCSTR path);
// The folder of a path: what precedes its last backslash; empty when it has
// none.
CString FolderOf(LPCSTR path);
// The lower-cased text after the last "." of the path's file name; empty
// when the name has none.
CString FileExtension(LPCSTR path);
// text lower-cased, for comparing names and paths without regard to case.
CString Lower(LPCSTR text);
// text without the double quotes at its start and at its end; quotes inside
// stay ("\"a\" \"b\"" becomes "a\" \"b").
CString StripOuterQuotes(const CString& text);
