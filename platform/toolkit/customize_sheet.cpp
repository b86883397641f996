/*
 * Builds the customize dialog in memory and fills its command categories from menu resources and
 * the command bars. The caller adds categories before DoModal. DoModal makes a template holding a
 * tab control and a Close button. OnInitDialog creates one page per tab inside the tab display
 * area, and a tab change shows only the chosen page. After the dialog closes, the pages are freed
 * and the command bars are told their options changed.
 */
#include "platform/toolkit/customize_sheet.h"

#include <commctrl.h>

#include "platform/framework/frame.h"
#include "platform/framework/module.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/customize_pages.h"
#include "platform/toolkit/dialog_template.h"
#include "platform/toolkit/menu_item.h"
#include "platform/toolkit/toolkit_strings.h"

namespace {

// Appends the commands of menu (and its sub-menus) to category.
void CollectCommands(HMENU menu, CCustomizeCategory& category)
{
    // Text after a tab is dropped and the '&' marks are kept; the commands page strips them when
    // it lists the captions.
    WalkMenuCommands(menu, [&](UINT id, const char* text) {
        CString caption = text;
        int tab = caption.Find('\t');
        category.ids.push_back(id);
        category.captions.push_back(tab >= 0 ? caption.Left(tab) : caption);
        return false;
    });
}

CString Plain(const char* text)
{
    CString plain;
    for (const char* p = text; *p; ++p)
        if (*p != '&')
            plain += *p;
    return plain;
}

}  // namespace

BEGIN_MESSAGE_MAP(CXTPCustomizeSheet, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_CUSTOMIZE_TABS, OnTabChange)
END_MESSAGE_MAP()

CXTPCustomizeSheet::CXTPCustomizeSheet(CXTPCommandBars* commandBars) : m_commandBars(commandBars) {}

CXTPCustomizeSheet::~CXTPCustomizeSheet() = default;

BOOL CXTPCustomizeSheet::AddCategories(UINT menuId)
{
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    if (!menu)
        return FALSE;
    int count = ::GetMenuItemCount(menu);
    // Each top-level item with a sub-menu becomes one category, in menu order; items without one
    // are skipped, and FALSE means only that the menu resource did not load.
    for (int i = 0; i < count; ++i) {
        CMenuItem item;
        if (!ReadMenuItem(menu, i, item) || !item.subMenu)
            continue;
        CCustomizeCategory category;
        category.title = Plain(item.text);
        CollectCommands(item.subMenu, category);
        m_categories.push_back(category);
    }
    ::DestroyMenu(menu);
    return TRUE;
}

void CXTPCustomizeSheet::AddAllCommandsCategory(LPCSTR title)
{
    CCustomizeCategory category;
    category.title = title;
    // Commands with no caption in the menu bar's menu are left out; the rest follow the set's
    // ascending id order.
    for (UINT id : m_commandBars->GetAllCommands()) {
        CString caption = m_commandBars->FindCommandCaption(id);
        if (caption.IsEmpty())
            continue;
        category.ids.push_back(id);
        category.captions.push_back(caption);
    }
    m_categories.push_back(category);
}

BOOL CXTPCustomizeSheet::AddBuiltInMenusCategory(UINT menuId, LPCSTR title)
{
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    if (!menu)
        return FALSE;
    CCustomizeCategory category;
    category.title = title;
    // The menus flag makes the commands page disable Add for this category.
    category.menus = true;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        // Each top-level item with text becomes one entry with id 0; separators yield no text and
        // are skipped.
        if (::GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION) > 0) {
            category.ids.push_back(0);
            category.captions.push_back(text);
        }
    }
    ::DestroyMenu(menu);
    m_categories.push_back(category);
    return TRUE;
}

void CXTPCustomizeSheet::AddNewMenuCategory(LPCSTR title)
{
    CCustomizeCategory category;
    category.title = title;
    category.menus = true;
    category.ids.push_back(0);
    category.captions.push_back(title);
    m_categories.push_back(category);
}

INT_PTR CXTPCustomizeSheet::DoModal()
{
    if (!m_commandBars)
        return -1;
    m_template = std::make_unique<CDialogTemplate>(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                                   300, 200, ToolkitText(kTextCustomizeCaption));
    m_template->AddControl(WC_TABCONTROLA, "", IDC_CUSTOMIZE_TABS, WS_TABSTOP | WS_CLIPSIBLINGS, 6, 6, 288, 170);
    m_template->AddControl("BUTTON", ToolkitText(kTextClose), IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 234, 180, 60, 14);
    // The frame owns the dialog; the pages are made later in OnInitDialog and freed once the modal
    // loop returns.
    CWnd* owner = m_commandBars->GetSite();
    InitModalIndirect(m_template->Get(), owner);
    INT_PTR result = CDialog::DoModal();
    m_pages.clear();
    // What changed goes into the layout and the tooltips at once.
    m_commandBars->OnOptionsChanged();
    return result;
}

BOOL CXTPCustomizeSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pages.push_back(std::make_unique<CCustomizeBarsPage>(this));
    m_pages.push_back(std::make_unique<CCustomizeCommandsPage>(this));
    // Tab i is inserted for m_pages[i], so the index from TCM_GETCURSEL picks its page; the
    // options page exists only when m_withOptions is set.
    if (m_withOptions)
        m_pages.push_back(std::make_unique<CCustomizeOptionsPage>(this));
    HWND tabs = ::GetDlgItem(m_hWnd, IDC_CUSTOMIZE_TABS);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(m_pages[i]->GetTitle());
        ::SendMessageA(tabs, TCM_INSERTITEMA, i, LPARAM(&item));
    }
    CRect place;
    ::GetWindowRect(tabs, &place);
    // The tab control's rectangle, now in sheet client coordinates, is shrunk by TCM_ADJUSTRECT to
    // the display area below the tabs.
    ScreenToClient(&place);
    ::SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, LPARAM(&place));
    for (auto& page : m_pages)
        page->CreatePage(this, place);
    ShowPage(0);
    return TRUE;
}

void CXTPCustomizeSheet::ShowPage(int index)
{
    // Pages without a window are skipped; TCM_SETCURSEL sends no TCN_SELCHANGE, so nothing loops
    // back here.
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->m_hWnd)
            m_pages[i]->ShowWindow(int(i) == index ? SW_SHOW : SW_HIDE);
    ::SendDlgItemMessageA(m_hWnd, IDC_CUSTOMIZE_TABS, TCM_SETCURSEL, WPARAM(index), 0);
}

void CXTPCustomizeSheet::OnTabChange(NMHDR*, LRESULT* result)
{
    ShowPage(int(::SendDlgItemMessageA(m_hWnd, IDC_CUSTOMIZE_TABS, TCM_GETCURSEL, 0, 0)));
    *result = 0;
}
