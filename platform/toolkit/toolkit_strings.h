// The toolkit's own user texts (its dialogs), in one place.
#pragma once

enum ToolkitTextId {
    kTextCustomizeCaption,
    kTextClose,
    kTextBarsPage,
    kTextBarsLabel,
    kTextShowBar,
    kTextResetBar,
    kTextCommandsPage,
    kTextCategories,
    kTextCommands,
    kTextAddButton,
    kTextRemoveButton,
    kTextOptionsPage,
    kTextAlwaysFullMenus,
    kTextTooltips,
    kTextKeysInTooltips,
};

const char* ToolkitText(ToolkitTextId id);
