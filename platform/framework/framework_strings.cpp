#include "platform/framework/framework_strings.h"

LPCSTR AfxFrameworkString(AfxString id)
{
    switch (id) {
    case AfxString::ParseInt:
        return "Введите целое число.";
    }
    return "";
}
