// Texts the framework itself shows the user, in the program's language.
#pragma once

#include <windows.h>

enum class AfxString {
    ParseInt,   // a data-exchange field does not hold a whole number
    Untitled,   // title of a document that has no name yet
    AskToSave,  // save question when the string table has none; %1 is the title
};

LPCSTR AfxFrameworkString(AfxString id);
