/*
 * Shows, copies and throws the framework's exceptions. Each exception supplies its own message
 * text, and ReportError falls back to a resource string or a fixed sentence when there is none.
 */
#include "platform/framework/exceptions.h"

#include <cstring>

#include "platform/framework/cstring.h"
#include "platform/framework/message_box.h"

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR buffer, UINT maxLength, PUINT helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (buffer && maxLength)
        buffer[0] = '\0';
    return FALSE;
}

// The base GetErrorMessage always returns FALSE, so a plain CException shows the messageId string,
// or the fixed text when messageId is 0.
int CException::ReportError(UINT type, UINT messageId)
{
    char text[512];
    if (GetErrorMessage(text, sizeof text))
        return AfxMessageBox(text, type);
    if (messageId)
        return AfxMessageBox(messageId, type);
    return AfxMessageBox("An unexpected error occurred.", type);
}

BOOL CMemoryException::GetErrorMessage(LPSTR buffer, UINT maxLength, PUINT helpContext)
{
    if (helpContext)
        *helpContext = 0;
    return AfxCopyErrorMessage("Out of memory.", buffer, maxLength);
}

// At most maxLength - 1 bytes are copied, so with maxLength 4 the text "Out of memory." becomes
// "Out".
BOOL AfxCopyErrorMessage(LPCSTR text, LPSTR buffer, UINT maxLength)
{
    if (!buffer || maxLength == 0)
        return FALSE;
    std::strncpy(buffer, text, maxLength - 1);
    buffer[maxLength - 1] = '\0';
    return TRUE;
}

void AfxThrowMemoryException()
{
    // One shared object: throwing after an allocation failed must not allocate.
    static CMemoryException shared(FALSE);
    throw &shared;
}

void AfxThrowUserException()
{
    throw new CUserException;
}
