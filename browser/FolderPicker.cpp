/*
 * Runs the shell's folder browser with an added edit box, and takes the result from that box.
 * Browse passes the picker to BrowseCallback through lParam. On BFFM_INITIALIZED, OnInitialized
 * subclasses the dialog with the hook, hides the status text and puts the edit box above the tree.
 * After that, each selection change writes the chosen path into the box. The hook's OnOK reads the
 * box and keeps the dialog open when ValidateFolder returns nonzero; otherwise it sets m_accepted
 * before ending the dialog, so Browse returns 1 only by that path.
 */
#include "browser/FolderPicker.h"

#include "browser/FolderChecks.h"
#include "platform/framework/app.h"

BEGIN_MESSAGE_MAP(CFolderPickerHook, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_EN_CHANGE(FolderPickerEdit, OnEditChange)
END_MESSAGE_MAP()

namespace {

CString EditText(HWND dialog)
{
    CString text;
    HWND edit = GetDlgItem(dialog, FolderPickerEdit);
    int length = GetWindowTextLengthA(edit);
    // The whole text, however long: an over-long path is refused on OK,
    // never cut.
    GetWindowTextA(edit, text.GetBufferSetLength(length + 1), length + 1);
    // ReleaseBuffer finds the zero that GetWindowTextA wrote, so the string's length matches the
    // copied text.
    text.ReleaseBuffer();
    return text;
}

}  // namespace

void CFolderPickerHook::OnOK()
{
    CFolderPicker* picker = m_picker;
    picker->m_result = EditText(m_hWnd);
    // A nonzero result refuses the text: focus goes back to the edit box, the dialog stays open
    // and m_accepted stays 0.
    if (ValidateFolder(picker->m_result, TRUE) != 0) {
        ::SetFocus(::GetDlgItem(m_hWnd, FolderPickerEdit));
        return;
    }
    picker->m_accepted = 1;
    ::EndDialog(m_hWnd, IDOK);
}

void CFolderPickerHook::OnEditChange()
{
    m_picker->m_result = EditText(m_hWnd);
    ::SendMessageA(m_hWnd, BFFM_ENABLEOK, 0, !m_picker->m_result.IsEmpty());
}

CFolderPicker::CFolderPicker(const char* caption, const char* prompt, const char* initialFolder, CWnd* owner)
    : m_caption(caption), m_initialFolder(initialFolder)
{
    HWND given = owner ? owner->GetSafeHwnd() : nullptr;
    // Without a usable owner, the application's main window is used when there is one; with
    // neither, the dialog has no owner.
    if (!given) {
        CWinApp* app = AfxGetApp();
        given = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    }
    // The safe owner: the top-level window of the one given.
    m_owner = given ? GetAncestor(given, GA_ROOT) : nullptr;
    m_info.hwndOwner = m_owner;
    m_info.lpszTitle = prompt;
    m_info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    m_hook.m_picker = this;
}

CFolderPicker::~CFolderPicker()
{
    if (m_hook.m_hWnd)
        m_hook.UnsubclassWindow();
}

int CFolderPicker::Browse()
{
    char displayName[MAX_PATH] = "";
    m_info.pszDisplayName = displayName;
    m_info.lpfn = BrowseCallback;
    m_info.lParam = LPARAM(this);
    IMalloc* allocator = nullptr;
    // Without the shell allocator the dialog is never shown and Browse reports -1; the allocator
    // only frees the item list the shell returns, since the result comes from the edit box
    // instead.
    if (FAILED(SHGetMalloc(&allocator)) || !allocator)
        return -1;
    m_accepted = 0;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&m_info);
    if (chosen)
        allocator->Free(chosen);
    allocator->Release();
    // Once SHBrowseForFolderA returns, the hook is detached and m_dialog cleared, so GetDialog is
    // null again after the dialog has gone.
    if (m_hook.m_hWnd)
        m_hook.UnsubclassWindow();
    m_dialog = nullptr;
    return m_accepted == 1 ? 1 : -1;
}

int CALLBACK CFolderPicker::BrowseCallback(HWND dialog, UINT message, LPARAM item, LPARAM picker)
{
    CFolderPicker* self = reinterpret_cast<CFolderPicker*>(picker);
    if (message == BFFM_INITIALIZED)
        self->OnInitialized(dialog);
    else if (message == BFFM_SELCHANGED)
        self->OnSelectionChanged(reinterpret_cast<LPCITEMIDLIST>(item));
    return 0;
}

void CFolderPicker::OnInitialized(HWND dialog)
{
    m_dialog = dialog;
    if (m_caption)
        SetWindowTextA(dialog, m_caption);
    m_hook.SubclassWindow(dialog);
    ShowWindow(GetDlgItem(dialog, FolderPickerStatus), SW_HIDE);

    // The edit box spans the tree's width, its bottom 4 pixels above the tree.
    RECT tree;
    GetWindowRect(GetDlgItem(dialog, FolderPickerTree), &tree);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&tree), 2);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                tree.left, tree.top - 4 - 23, tree.right - tree.left, 23, dialog,
                                HMENU(INT_PTR(FolderPickerEdit)), GetModuleHandleA(nullptr), nullptr);
    ShowWindow(edit, SW_SHOW);
    SendMessageA(edit, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);

    CString start;
    if (m_initialFolder) {
        start = m_initialFolder;
    } else {
        // Called with a zero size, GetCurrentDirectoryA returns the length including the
        // terminating zero, so the buffer fits the second call.
        DWORD length = GetCurrentDirectoryA(0, nullptr);
        GetCurrentDirectoryA(length, start.GetBufferSetLength(int(length)));
        start.ReleaseBuffer();
    }
    SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, LPARAM(static_cast<LPCSTR>(start)));
}

void CFolderPicker::OnSelectionChanged(LPCITEMIDLIST item)
{
    char path[MAX_PATH] = "";
    // A selection with no file-system path leaves the path empty, which disables OK and empties
    // the edit box.
    if (!SHGetPathFromIDListA(item, path))
        path[0] = 0;
    SendMessageA(m_dialog, BFFM_ENABLEOK, 0, path[0] != 0);
    SendMessageA(m_dialog, BFFM_SETSTATUSTEXTA, 0, LPARAM(path));
    // Setting the text runs OnEditChange, which keeps the result and the OK
    // button in step with it.
    SetDlgItemTextA(m_dialog, FolderPickerEdit, path);
}
