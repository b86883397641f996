/*
 * Steps through FindFirstFileA and FindNextFileA one entry ahead. The entry just found waits in
 * m_next, and FindNextFile moves it into m_current, which all the getters read.
 */
#include "platform/framework/file_find.h"

// After success no entry is current yet, so FindNextFile must be called before the getters.
BOOL CFileFind::FindFile(LPCSTR pattern, DWORD)
{
    Close();
    CString wanted = pattern ? pattern : "*.*";
    int slash = wanted.ReverseFind('\\');
    // The root is the pattern up to and including its last backslash, or empty for a bare pattern.
    m_root = slash < 0 ? CString() : wanted.Left(slash + 1);
    m_find = FindFirstFileA(wanted, &m_next);
    m_hasNext = m_find != INVALID_HANDLE_VALUE;
    return m_hasNext;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_hasNext)
        return FALSE;
    m_current = m_next;
    m_hasNext = ::FindNextFileA(m_find, &m_next);
    return m_hasNext;
}

void CFileFind::Close()
{
    if (m_find != INVALID_HANDLE_VALUE)
        FindClose(m_find);
    m_find = INVALID_HANDLE_VALUE;
    m_hasNext = FALSE;
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

ULONGLONG CFileFind::GetLength() const
{
    return (ULONGLONG(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const
{
    *time = m_current.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (lstrcmpA(m_current.cFileName, ".") == 0 ||
                             lstrcmpA(m_current.cFileName, "..") == 0);
}
