// Texts the framework itself shows the user, in the program's language.
#pragma once

#include <windows.h>

enum class AfxString {
    ParseInt,  // a data-exchange field does not hold a whole number
};

LPCSTR AfxFrameworkString(AfxString id);
