/*
 * Hands out the framework's fixed user texts by AfxString id, as string literals that never need
 * freeing.
 */
#include "platform/framework/framework_strings.h"

LPCSTR AfxFrameworkString(AfxString id)
{
    switch (id) {
    case AfxString::ParseInt:
        return "Введите целое число.";
    case AfxString::Untitled:
        return "Без названия";
    case AfxString::AskToSave:
        return "Сохранить изменения в %1?";
    }
    return "";
}
