// The exception classes. Exceptions are thrown as pointers and the catcher
// calls Delete(): heap-allocated exceptions free themselves, the shared
// memory exception (which must be thrown without allocating) does not.
//
//     try { ... } catch (CException* e) { e->ReportError(); e->Delete(); }
#pragma once

#include <windows.h>

class CException {
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    virtual ~CException() = default;
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    // Frees the exception when it was allocated for this throw.
    void Delete();

    // Copies the message for the user into buffer (at most maxLength bytes,
    // zero-terminated); FALSE when there is none. helpContext, when given,
    // receives 0: the program has no help contexts.
    virtual BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, PUINT helpContext = nullptr);
    // Shows the message in a message box of the given type, or the string
    // messageId when the exception has no message of its own.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0);

protected:
    BOOL m_bAutoDelete;
};

// Memory could not be allocated.
class CMemoryException : public CException {
public:
    explicit CMemoryException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, PUINT helpContext = nullptr) override;
};

// An operation stopped after the user has already been told why (a failed
// data-exchange check, for example); catchers only clean up.
class CUserException : public CException {
public:
    CUserException() = default;
};

// Throw the shared memory exception / a new user exception.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();

// Copies text into buffer as GetErrorMessage does: truncated, zero-terminated.
BOOL AfxCopyErrorMessage(LPCSTR text, LPSTR buffer, UINT maxLength);
