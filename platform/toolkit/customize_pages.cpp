/*
 * Builds the customize sheet's three pages as child dialogs from in-memory templates and ties
 * their controls to the sheet's command bars. CreatePage fills a template through the page's
 * BuildTemplate and creates the window. OnInitDialog then fills the controls from the command
 * bars, and each click handler writes its change back through Bars() at once. List items carry
 * data rather than relying on their text: a bar's index in the command bars, a command id, or a
 * control's index on a toolbar.
 */
#include "platform/toolkit/customize_pages.h"

#include <commctrl.h>

#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/customize_sheet.h"
#include "platform/toolkit/dialog_template.h"
#include "platform/toolkit/tool_bar.h"
#include "platform/toolkit/toolkit_strings.h"

namespace {

const DWORD kPageStyle = DS_CONTROL | WS_CHILD | DS_3DLOOK;
const int kPageWidth = 280, kPageHeight = 140;
// Labels have no id of their own.
const UINT kStaticId = 0xFFFF;

// The data is set at the index LB_ADDSTRING returned, so it stays with its string wherever the
// list box placed it.
LRESULT ListAdd(CWnd* page, int id, LPCSTR text, LPARAM data)
{
    LRESULT index = page->SendDlgItemMessage(id, LB_ADDSTRING, 0, LPARAM(text));
    page->SendDlgItemMessage(id, LB_SETITEMDATA, WPARAM(index), data);
    return index;
}

// LB_GETCURSEL gives -1 when nothing is selected; every caller tests for a negative index before
// using it.
int ListSelection(const CWnd* page, int id)
{
    return int(page->SendDlgItemMessage(id, LB_GETCURSEL));
}

LPARAM ListData(const CWnd* page, int id, int index)
{
    return page->SendDlgItemMessage(id, LB_GETITEMDATA, WPARAM(index));
}

// The caption without its '&' marks and shortcut.
CString Plain(const CString& caption)
{
    // Every '&' goes, doubled ones too ("A&&B" gives "AB"); text after a tab is not cut here.
    CString text;
    for (int i = 0; i < caption.GetLength(); ++i)
        if (caption[i] != '&')
            text += caption[i];
    return text;
}

}  // namespace

CCustomizePage::CCustomizePage(CXTPCustomizeSheet* sheet) : m_sheet(sheet) {}

CCustomizePage::~CCustomizePage()
{
    DestroyWindow();
}

CXTPCommandBars* CCustomizePage::Bars() const
{
    return m_sheet->GetCommandBars();
}

BOOL CCustomizePage::CreatePage(CWnd* sheet, const RECT& place)
{
    // The page owns the template in m_template while CreateIndirect builds the window from it;
    // place, the tab display area in sheet client coordinates, is applied only on success.
    m_template = std::make_unique<CDialogTemplate>(kPageStyle, kPageWidth, kPageHeight, "");
    BuildTemplate(*m_template);
    if (!CreateIndirect(m_template->Get(), sheet))
        return FALSE;
    MoveWindow(&place);
    return TRUE;
}

// The bars.

BEGIN_MESSAGE_MAP(CCustomizeBarsPage, CCustomizePage)
    ON_CONTROL(LBN_SELCHANGE, IDC_BARS_LIST, OnSelect)
    ON_BN_CLICKED(IDC_BARS_SHOW, OnShow)
    ON_BN_CLICKED(IDC_BARS_RESET, OnReset)
END_MESSAGE_MAP()

LPCSTR CCustomizeBarsPage::GetTitle() const
{
    return ToolkitText(kTextBarsPage);
}

void CCustomizeBarsPage::BuildTemplate(CDialogTemplate& t)
{
    t.AddControl("STATIC", ToolkitText(kTextBarsLabel), kStaticId, 0, 4, 4, 180, 10);
    t.AddControl("LISTBOX", "", IDC_BARS_LIST, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 4, 16, 180, 120);
    t.AddControl("BUTTON", ToolkitText(kTextShowBar), IDC_BARS_SHOW, BS_AUTOCHECKBOX | WS_TABSTOP, 192, 16, 84, 12);
    t.AddControl("BUTTON", ToolkitText(kTextResetBar), IDC_BARS_RESET, BS_PUSHBUTTON | WS_TABSTOP, 192, 34, 84, 14);
}

BOOL CCustomizeBarsPage::OnInitDialog()
{
    CCustomizePage::OnInitDialog();
    // LB_SETCURSEL does not send LBN_SELCHANGE, so OnSelect is called directly; with no bars no
    // item gets selected and OnSelect disables both buttons.
    Fill();
    SendDlgItemMessage(IDC_BARS_LIST, LB_SETCURSEL, 0);
    OnSelect();
    return TRUE;
}

void CCustomizeBarsPage::Fill()
{
    SendDlgItemMessage(IDC_BARS_LIST, LB_RESETCONTENT);
    // Item data is the bar's index in the command bars, which every handler passes to GetAt.
    for (int i = 0; i < Bars()->GetCount(); ++i)
        ListAdd(this, IDC_BARS_LIST, Bars()->GetAt(i)->GetTitle(), i);
}

void CCustomizeBarsPage::OnSelect()
{
    int index = ListSelection(this, IDC_BARS_LIST);
    CXTPCommandBar* bar = index >= 0 ? Bars()->GetAt(int(ListData(this, IDC_BARS_LIST, index))) : nullptr;
    // The box mirrors the selected bar's visibility; Reset is enabled only for xtpBarTypeNormal
    // bars, the same test OnReset makes before treating the bar as a CXTPToolBar.
    CheckDlgButton(IDC_BARS_SHOW, bar && bar->IsBarVisible() ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BARS_SHOW), bar != nullptr);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BARS_RESET), bar && bar->GetType() == xtpBarTypeNormal);
}

void CCustomizeBarsPage::OnShow()
{
    int index = ListSelection(this, IDC_BARS_LIST);
    // The box is BS_AUTOCHECKBOX, so it has already toggled when BN_CLICKED arrives, and its new
    // state is the one passed to ShowBar.
    if (index >= 0)
        Bars()->ShowBar(Bars()->GetAt(int(ListData(this, IDC_BARS_LIST, index))),
                        IsDlgButtonChecked(IDC_BARS_SHOW) == BST_CHECKED);
}

void CCustomizeBarsPage::OnReset()
{
    int index = ListSelection(this, IDC_BARS_LIST);
    CXTPCommandBar* bar = index >= 0 ? Bars()->GetAt(int(ListData(this, IDC_BARS_LIST, index))) : nullptr;
    if (bar && bar->GetType() == xtpBarTypeNormal) {
        auto* tools = static_cast<CXTPToolBar*>(bar);
        tools->SetButtons(tools->GetDefaultButtons());
    }
}

// The commands.

BEGIN_MESSAGE_MAP(CCustomizeCommandsPage, CCustomizePage)
    ON_CONTROL(LBN_SELCHANGE, IDC_COMMANDS_CATEGORIES, OnCategory)
    ON_CBN_SELCHANGE(IDC_COMMANDS_TOOLBAR, OnToolbar)
    ON_BN_CLICKED(IDC_COMMANDS_ADD, OnAdd)
    ON_BN_CLICKED(IDC_COMMANDS_REMOVE, OnRemove)
END_MESSAGE_MAP()

LPCSTR CCustomizeCommandsPage::GetTitle() const
{
    return ToolkitText(kTextCommandsPage);
}

void CCustomizeCommandsPage::BuildTemplate(CDialogTemplate& t)
{
    const DWORD list = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
    t.AddControl("STATIC", ToolkitText(kTextCategories), kStaticId, 0, 4, 4, 84, 10);
    t.AddControl("LISTBOX", "", IDC_COMMANDS_CATEGORIES, list, 4, 16, 84, 120);
    t.AddControl("STATIC", ToolkitText(kTextCommands), kStaticId, 0, 94, 4, 100, 10);
    t.AddControl("LISTBOX", "", IDC_COMMANDS_LIST, list, 94, 16, 100, 120);
    t.AddControl("COMBOBOX", "", IDC_COMMANDS_TOOLBAR, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 200, 16, 76, 80);
    t.AddControl("BUTTON", ToolkitText(kTextAddButton), IDC_COMMANDS_ADD, BS_PUSHBUTTON | WS_TABSTOP, 200, 32, 76, 14);
    t.AddControl("LISTBOX", "", IDC_COMMANDS_BUTTONS, list, 200, 50, 76, 68);
    t.AddControl("BUTTON", ToolkitText(kTextRemoveButton), IDC_COMMANDS_REMOVE, BS_PUSHBUTTON | WS_TABSTOP, 200, 122, 76, 14);
}

BOOL CCustomizeCommandsPage::OnInitDialog()
{
    CCustomizePage::OnInitDialog();
    // Category item data is the index into the sheet's categories; the toolbar box lists only
    // xtpBarTypeNormal bars, each with its index in the command bars as data.
    const auto& categories = m_sheet->GetCategories();
    for (size_t i = 0; i < categories.size(); ++i)
        ListAdd(this, IDC_COMMANDS_CATEGORIES, categories[i].title, LPARAM(i));
    for (int i = 0; i < Bars()->GetCount(); ++i) {
        CXTPCommandBar* bar = Bars()->GetAt(i);
        if (bar->GetType() != xtpBarTypeNormal)
            continue;
        LRESULT index = SendDlgItemMessage(IDC_COMMANDS_TOOLBAR, CB_ADDSTRING, 0, LPARAM(static_cast<LPCSTR>(bar->GetTitle())));
        SendDlgItemMessage(IDC_COMMANDS_TOOLBAR, CB_SETITEMDATA, WPARAM(index), i);
    }
    // Selecting by message sends no notification, so both lists are filled by hand; with no
    // toolbars nothing is selected and the button list stays empty.
    SendDlgItemMessage(IDC_COMMANDS_CATEGORIES, LB_SETCURSEL, 0);
    SendDlgItemMessage(IDC_COMMANDS_TOOLBAR, CB_SETCURSEL, 0);
    OnCategory();
    FillButtons();
    return TRUE;
}

void CCustomizeCommandsPage::OnCategory()
{
    SendDlgItemMessage(IDC_COMMANDS_LIST, LB_RESETCONTENT);
    int index = ListSelection(this, IDC_COMMANDS_CATEGORIES);
    const auto& categories = m_sheet->GetCategories();
    if (index < 0 || size_t(index) >= categories.size())
        return;
    const CCustomizeCategory& category = categories[size_t(index)];
    for (size_t i = 0; i < category.ids.size(); ++i)
        ListAdd(this, IDC_COMMANDS_LIST, Plain(category.captions[i]), LPARAM(category.ids[i]));
    // After the first command is selected, Add is enabled only for a non-menu category while a
    // toolbar is chosen, so a menu entry's id 0 is not normally added.
    SendDlgItemMessage(IDC_COMMANDS_LIST, LB_SETCURSEL, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_COMMANDS_ADD), !category.menus && SelectedToolbar());
}

CXTPToolBar* CCustomizeCommandsPage::SelectedToolbar() const
{
    // CB_GETCURSEL gives -1 when the box is empty; the item data is a bar index, and the type is
    // checked again before the cast.
    LRESULT index = SendDlgItemMessage(IDC_COMMANDS_TOOLBAR, CB_GETCURSEL);
    if (index < 0)
        return nullptr;
    CXTPCommandBar* bar = Bars()->GetAt(int(SendDlgItemMessage(IDC_COMMANDS_TOOLBAR, CB_GETITEMDATA, WPARAM(index))));
    return bar && bar->GetType() == xtpBarTypeNormal ? static_cast<CXTPToolBar*>(bar) : nullptr;
}

void CCustomizeCommandsPage::OnToolbar()
{
    FillButtons();
}

void CCustomizeCommandsPage::FillButtons()
{
    SendDlgItemMessage(IDC_COMMANDS_BUTTONS, LB_RESETCONTENT);
    CXTPToolBar* tools = SelectedToolbar();
    if (!tools)
        return;
    // Item data is the control's index on the toolbar, which OnRemove maps back into GetButtons; a
    // command absent from the menu bar's menu shows as its number, e.g. "32771".
    for (int i = 0; i < tools->GetControlCount(); ++i) {
        UINT id = tools->GetControl(i)->GetID();
        CString caption = Bars()->FindCommandCaption(id);
        if (caption.IsEmpty())
            caption.Format("%u", id);
        ListAdd(this, IDC_COMMANDS_BUTTONS, Plain(caption), LPARAM(i));
    }
}

void CCustomizeCommandsPage::OnAdd()
{
    CXTPToolBar* tools = SelectedToolbar();
    int index = ListSelection(this, IDC_COMMANDS_LIST);
    if (!tools || index < 0)
        return;
    UINT id = UINT(ListData(this, IDC_COMMANDS_LIST, index));
    // Id 0 is refused because 0 in the button list marks a separator; the command is appended at
    // the end, even if the toolbar already has it.
    if (id == 0)
        return;
    std::vector<UINT> buttons = tools->GetButtons();
    buttons.push_back(id);
    tools->SetButtons(buttons);
    FillButtons();
}

void CCustomizeCommandsPage::OnRemove()
{
    CXTPToolBar* tools = SelectedToolbar();
    int index = ListSelection(this, IDC_COMMANDS_BUTTONS);
    if (!tools || index < 0)
        return;
    // The button's place in GetButtons counts the separators before it.
    std::vector<UINT> buttons = tools->GetButtons();
    int control = int(ListData(this, IDC_COMMANDS_BUTTONS, index));
    // Only nonzero entries are counted: with buttons {101, 0, 102, 103} and control 1, 102 is the
    // match and is erased, leaving {101, 0, 103}; with no match the list is set back unchanged.
    for (size_t i = 0, seen = 0; i < buttons.size(); ++i) {
        if (buttons[i] == 0)
            continue;
        if (int(seen++) == control) {
            buttons.erase(buttons.begin() + long(i));
            break;
        }
    }
    tools->SetButtons(buttons);
    FillButtons();
}

// The options.

BEGIN_MESSAGE_MAP(CCustomizeOptionsPage, CCustomizePage)
    ON_BN_CLICKED(IDC_OPTIONS_TOOLTIPS, OnChange)
    ON_BN_CLICKED(IDC_OPTIONS_KEYS, OnChange)
    ON_BN_CLICKED(IDC_OPTIONS_FULLMENUS, OnChange)
END_MESSAGE_MAP()

LPCSTR CCustomizeOptionsPage::GetTitle() const
{
    return ToolkitText(kTextOptionsPage);
}

void CCustomizeOptionsPage::BuildTemplate(CDialogTemplate& t)
{
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    t.AddControl("BUTTON", ToolkitText(kTextAlwaysFullMenus), IDC_OPTIONS_FULLMENUS, check, 8, 8, 260, 12);
    t.AddControl("BUTTON", ToolkitText(kTextTooltips), IDC_OPTIONS_TOOLTIPS, check, 8, 26, 260, 12);
    t.AddControl("BUTTON", ToolkitText(kTextKeysInTooltips), IDC_OPTIONS_KEYS, check, 20, 42, 248, 12);
}

BOOL CCustomizeOptionsPage::OnInitDialog()
{
    CCustomizePage::OnInitDialog();
    const CXTPCommandBarsOptions& o = Bars()->GetOptions();
    CheckDlgButton(IDC_OPTIONS_FULLMENUS, o.alwaysFullMenus ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OPTIONS_TOOLTIPS, o.tooltips ? BST_CHECKED : BST_UNCHECKED);
    // The keys box is enabled only while tooltips are on; its tick is kept even while it is
    // disabled.
    CheckDlgButton(IDC_OPTIONS_KEYS, o.keysInTooltips ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_OPTIONS_KEYS), o.tooltips);
    return TRUE;
}

void CCustomizeOptionsPage::OnChange()
{
    // All three boxes share this handler, so each click reads every box rather than the one
    // clicked, and OnOptionsChanged applies the options at once.
    CXTPCommandBarsOptions& o = Bars()->GetOptions();
    o.alwaysFullMenus = IsDlgButtonChecked(IDC_OPTIONS_FULLMENUS) == BST_CHECKED;
    o.tooltips = IsDlgButtonChecked(IDC_OPTIONS_TOOLTIPS) == BST_CHECKED;
    o.keysInTooltips = IsDlgButtonChecked(IDC_OPTIONS_KEYS) == BST_CHECKED;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_OPTIONS_KEYS), o.tooltips);
    Bars()->OnOptionsChanged();
}
