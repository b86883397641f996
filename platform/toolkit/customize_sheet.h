// CXTPCustomizeSheet: the modal customize sheet of the command bars
// (command 35001). Its pages: the bars (show, hide, reset), the commands
// (categories of commands; a command is added to a toolbar or removed from
// it) and, when added, the options (tooltips, shortcut keys in tooltips,
// always full menus). Changes apply at once; the command bars keep them
// with their options and state.
//
//   CXTPCustomizeSheet sheet(GetCommandBars());
//   sheet.AddOptionsPage();
//   sheet.AddCategories(128);                     // one per title of menu 128
//   sheet.AddAllCommandsCategory(text of 9337);
//   sheet.AddBuiltInMenusCategory(128, text of 9350);
//   sheet.AddNewMenuCategory(text of 9314);
//   sheet.DoModal();
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/dialog.h"

class CXTPCommandBars;
class CDialogTemplate;
class CCustomizePage;

// One category of the commands page: its title and its commands (a
// sub-menu's entry is the menu itself: id 0 with its caption).
struct CCustomizeCategory {
    CString title;
    std::vector<UINT> ids;
    std::vector<CString> captions;
    // Menus rather than commands: they cannot go on a toolbar.
    bool menus = false;
};

class CXTPCustomizeSheet : public CDialog {
public:
    explicit CXTPCustomizeSheet(CXTPCommandBars* commandBars);
    ~CXTPCustomizeSheet() override;

    void AddOptionsPage() { m_withOptions = true; }
    // One category per title of menu menuId, with the commands under it.
    BOOL AddCategories(UINT menuId);
    // Every command of the command bars.
    void AddAllCommandsCategory(LPCSTR title);
    // The titles of menu menuId as menus.
    BOOL AddBuiltInMenusCategory(UINT menuId, LPCSTR title);
    // A new, empty menu.
    void AddNewMenuCategory(LPCSTR title);
    const std::vector<CCustomizeCategory>& GetCategories() const { return m_categories; }
    CXTPCommandBars* GetCommandBars() const { return m_commandBars; }

    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTabChange(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int index);

    CXTPCommandBars* m_commandBars;
    bool m_withOptions = false;
    std::vector<CCustomizeCategory> m_categories;
    std::unique_ptr<CDialogTemplate> m_template;
    std::vector<std::unique_ptr<CCustomizePage>> m_pages;
};

// Control ids of the sheet and its pages.
enum : UINT {
    IDC_CUSTOMIZE_TABS = 100,
    IDC_BARS_LIST = 200,
    IDC_BARS_SHOW = 201,
    IDC_BARS_RESET = 202,
    IDC_COMMANDS_CATEGORIES = 300,
    IDC_COMMANDS_LIST = 301,
    IDC_COMMANDS_TOOLBAR = 302,
    IDC_COMMANDS_ADD = 303,
    IDC_COMMANDS_BUTTONS = 304,
    IDC_COMMANDS_REMOVE = 305,
    IDC_OPTIONS_TOOLTIPS = 400,
    IDC_OPTIONS_KEYS = 401,
    IDC_OPTIONS_FULLMENUS = 402,
};
