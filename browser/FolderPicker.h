// CFolderPicker: the shell's folder browser with an edit box above its tree.
// The edit box follows the tree's selection and can be typed into; the
// folder returned is the edit box's text, which may name a folder that does
// not exist yet: OK validates it (ValidateFolder) and offers to create it,
// and keeps the dialog open when the text is refused.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include "platform/framework/cstring.h"
#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

class CFolderPicker;

// Control ids of the shell's folder dialog that the picker uses, and the
// edit box it adds.
enum FolderPickerControl {
    FolderPickerTree = 14145,
    FolderPickerStatus = 14147,
    FolderPickerEdit = 14148,
};

// Subclasses the shell's dialog: OK and the edit box's changes come here.
class CFolderPickerHook : public CWnd {
public:
    CFolderPicker* m_picker = nullptr;

protected:
    afx_msg void OnOK();
    afx_msg void OnEditChange();
    DECLARE_MESSAGE_MAP()
};

class CFolderPicker {
public:
    // caption: the dialog's title (null keeps the shell's); prompt: the text
    // above the tree; initialFolder: selected at the start (null: the
    // current directory); owner: null for the application's main window.
    CFolderPicker(const char* caption, const char* prompt, const char* initialFolder, CWnd* owner);
    virtual ~CFolderPicker();
    CFolderPicker(const CFolderPicker&) = delete;
    CFolderPicker& operator=(const CFolderPicker&) = delete;

    // Runs the dialog: 1 when a folder was accepted with OK, -1 otherwise.
    virtual int Browse();
    // The accepted folder: the edit box's text, whole.
    CString GetFolder() const { return m_result; }
    // The shell dialog's window while it is shown.
    HWND GetDialog() const { return m_dialog; }

private:
    friend class CFolderPickerHook;
    static int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM item, LPARAM picker);
    void OnInitialized(HWND dialog);
    void OnSelectionChanged(LPCITEMIDLIST item);

    const char* m_caption;
    const char* m_initialFolder;
    CString m_result;
    BROWSEINFOA m_info = {};
    HWND m_dialog = nullptr;
    HWND m_owner = nullptr;
    int m_accepted = 0;
    CFolderPickerHook m_hook;
};
