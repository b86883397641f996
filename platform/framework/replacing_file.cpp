/*
 * Binds CFile to files::ReplacingWriter. Open borrows the writer's handle as m_hFile, Close
 * commits the side file over the target, and Abort and the destructor discard it. An m_hFile of
 * INVALID_HANDLE_VALUE means nothing is open, so Close after Abort returns at once.
 */
#include "platform/framework/replacing_file.h"

CReplacingFile::~CReplacingFile()
{
    Abort();
}

BOOL CReplacingFile::Open(LPCSTR target, UINT, CFileException* error)
{
    // Discards any side file left by an earlier Open before starting a new one.
    Abort();
    m_strFileName = target;
    const DWORD code = m_writer.Open(target);
    if (code != NO_ERROR) {
        if (error) {
            error->m_cause = CFileException::OsErrorToException(LONG(code));
            error->m_lOsError = LONG(code);
            error->m_strFileName = target;
        }
        return FALSE;
    }
    m_hFile = m_writer.Handle();
    return TRUE;
}

void CReplacingFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return;
    // The handle is the writer's: it closes it, whatever the commit gives.
    m_hFile = INVALID_HANDLE_VALUE;
    const DWORD code = m_writer.Commit();
    if (code != NO_ERROR)
        AfxThrowFileException(CFileException::OsErrorToException(LONG(code)), LONG(code), m_strFileName);
}

void CReplacingFile::Abort()
{
    m_hFile = INVALID_HANDLE_VALUE;
    m_writer.Abort();
}
