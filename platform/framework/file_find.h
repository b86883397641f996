// CFileFind: lists the entries of a folder matching a pattern
// ("C:\\dir\\*.*"). FindFile starts, each FindNextFile moves to the next
// entry and returns FALSE at the last one; the getters describe the current
// entry.
#pragma once

#include <windows.h>

#include "platform/framework/cstring.h"

class CFileFind {
public:
    CFileFind() = default;
    virtual ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // FALSE when nothing matches. A null pattern means "*.*" in the current folder.
    virtual BOOL FindFile(LPCSTR pattern = nullptr, DWORD unused = 0);
    // Makes the next entry current; FALSE when the current one is the last.
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const { return m_current.cFileName; }
    CString GetFilePath() const { return m_root + m_current.cFileName; }
    CString GetFileTitle() const;
    // The folder of the entries, with its trailing backslash.
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(FILETIME* time) const;
    BOOL MatchesMask(DWORD attributes) const { return (m_current.dwFileAttributes & attributes) != 0; }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    // "." and "..".
    BOOL IsDots() const;

private:
    HANDLE m_find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_current = {};
    WIN32_FIND_DATAA m_next = {};
    BOOL m_hasNext = FALSE;
    CString m_root;
};
