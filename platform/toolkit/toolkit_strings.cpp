/*
 * Maps each toolkit text id to a fixed Russian string for the toolkit's dialogs.
 */
#include "platform/toolkit/toolkit_strings.h"

const char* ToolkitText(ToolkitTextId id)
{
    switch (id) {
    case kTextCustomizeCaption: return "Настройка";
    case kTextClose: return "Закрыть";
    case kTextBarsPage: return "Панели инструментов";
    case kTextBarsLabel: return "Панели:";
    case kTextShowBar: return "Показывать";
    case kTextResetBar: return "Сбросить";
    case kTextCommandsPage: return "Команды";
    case kTextCategories: return "Категории:";
    case kTextCommands: return "Команды:";
    case kTextAddButton: return "Добавить";
    case kTextRemoveButton: return "Убрать";
    case kTextOptionsPage: return "Параметры";
    case kTextAlwaysFullMenus: return "Всегда показывать полные меню";
    case kTextTooltips: return "Показывать подсказки на панелях";
    case kTextKeysInTooltips: return "Добавлять в подсказки сочетания клавиш";
    }
    // An id outside the enumeration falls through the switch and gets an empty string, not a null
    // pointer.
    return "";
}
