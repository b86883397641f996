/*
 * Runs the system open or save dialog. The constructor fills m_ofn with a zero-filled name buffer,
 * the filter in its null-separated form and the flags, and DoModal shows the dialog. The getters
 * then split what the dialog wrote back into the buffer: either a single path, or a folder
 * followed by file names.
 */
#include "platform/framework/file_dialog.h"

#include <cstring>

#include "platform/framework/document.h"

namespace {

const size_t kFileBuffer = 64 * 1024;  // room for a multiple selection

}  // namespace

CFileDialog::CFileDialog(BOOL openDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags,
                         LPCSTR filter, CWnd* parent)
    : m_ofn(), m_bOpenFileDialog(openDialog), m_file(kFileBuffer, '\0'),
      m_defaultExt(defaultExt)
{
    m_pParentWnd = parent;
    // The buffer starts zero-filled, so copying at most size - 1 bytes keeps it terminated.
    if (fileName)
        std::strncpy(m_file.data(), fileName, m_file.size() - 1);
    if (filter) {
        // "a|b||" becomes "a\0b\0\0".
        m_filter.assign(filter, filter + std::strlen(filter) + 1);
        for (char& c : m_filter)
            if (c == '|')
                c = '\0';
        // The terminator copied with the text, plus this one, end the list with two nulls even
        // when the filter lacks the trailing "||".
        m_filter.push_back('\0');
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = DWORD(m_file.size());
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.data();
    m_ofn.lpstrDefExt = m_defaultExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_defaultExt);
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal()
{
    // Without a parent, the dialog is owned by the active window.
    m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    m_ofn.hInstance = nullptr;
    BOOL ok = m_bOpenFileDialog ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

std::vector<CString> CFileDialog::Chosen() const
{
    std::vector<CString> parts;
    const char* p = m_ofn.lpstrFile;
    while (p && *p) {
        parts.emplace_back(p);
        p += std::strlen(p) + 1;
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT))
            break;
    }
    return parts;
}

CString CFileDialog::GetPathName() const
{
    std::vector<CString> parts = Chosen();
    // A multiple selection is joined from the folder and its first file.
    if (parts.size() > 1)
        return parts[0] + "\\" + parts[1];
    return parts.empty() ? CString() : parts[0];
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

POSITION CFileDialog::GetStartPosition() const
{
    // A position holds the index of the next file plus one, so the first position is 1 and null
    // means done.
    return Chosen().empty() ? nullptr : reinterpret_cast<POSITION>(size_t(1));
}

CString CFileDialog::GetNextPathName(POSITION& position) const
{
    std::vector<CString> parts = Chosen();
    // Trace for parts {"C:\d", "a", "b"}: position 1 gives index 0, next position 2 and "C:\d\a";
    // position 2 gives index 1, a null position and "C:\d\b".
    size_t index = reinterpret_cast<size_t>(position) - 1;
    position = nullptr;
    if (parts.size() == 1)
        return index == 0 ? parts[0] : CString();
    // A folder followed by file names.
    if (index + 1 >= parts.size())
        return CString();
    if (index + 2 < parts.size())
        position = reinterpret_cast<POSITION>(index + 2);
    CString folder = parts[0];
    if (folder.Right(1) != "\\")
        folder += '\\';
    return folder + parts[index + 1];
}
