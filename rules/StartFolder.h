// The folder a file or folder dialog opens in when the profile remembers
// one. A remembered folder is outside input: it may have been removed since,
// be a name that the system reads as a device (a folder "aux" or "con" is
// legal on Linux), or be longer than a dialog copes with. The system's
// dialogs fault on such an initial folder, at every later start too, so a
// remembered folder is checked before any dialog gets it.
#pragma once

#include "platform/framework/cstring.h"

// The form a dialog takes safely: the full path ("C:\..." or "\\server\share
// ...") of an existing folder with one trailing backslash, which no part of
// the system reads as a device name, at most MAX_PATH - 1 characters. ""
// when stored is empty, relative, too long or not an existing folder.
CString UsableStartFolder(LPCSTR stored);

// The application's profile value section\entry in that form; a non-empty
// value that is not usable is replaced by "" in the profile, so the next
// dialog opens with no initial folder.
CString RememberedStartFolder(LPCSTR section, LPCSTR entry);
