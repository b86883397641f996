// Small rules on path and command-line text that the application, the
// view and the per-user content folder share.
#pragma once

#include "platform/framework/cstring.h"

// path without one trailing backslash (an empty path stays empty).
CString DropTrailingBackslash(const CString& path);
// The part after the last backslash; the whole path when it has none.
CString FileNamePart(const CString& path);
// text without the double quotes at its start and at its end; quotes inside
// stay ("\"a\" \"b\"" becomes "a\" \"b").
CString StripOuterQuotes(const CString& text);
