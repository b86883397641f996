// CArchive: a buffered stream of values to or from a CFile. Numbers are
// stored little-endian; strings as their byte length (one byte below 255,
// else 0xFF and a 16-bit length below 0xFFFE, else 0xFF 0xFFFF and a 32-bit
// length) followed by the bytes. On reading, the wide form (0xFF 0xFFFE, then
// a length in UTF-16 units and the units) is accepted and turned into UTF-8.
// Reading past the end or a malformed string throws CArchiveException.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/exceptions.h"

class CFile;
class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_nMode == load; }
    BOOL IsStoring() const { return m_nMode == store; }
    CFile* GetFile() const { return m_pFile; }
    // Writes what is buffered (storing) and detaches from the file.
    void Close();
    // Detaches without writing.
    void Abort();
    void Flush();

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    CArchive& operator<<(BYTE v) { return Put(&v, 1); }
    CArchive& operator<<(WORD v) { return PutLittle(v, 2); }
    CArchive& operator<<(short v) { return PutLittle(WORD(v), 2); }
    // int, LONG, UINT and DWORD are all four bytes here.
    CArchive& operator<<(int v) { return PutLittle(DWORD(v), 4); }
    CArchive& operator<<(UINT v) { return PutLittle(v, 4); }
    CArchive& operator<<(LONGLONG v) { return PutLittle(ULONGLONG(v), 8); }
    CArchive& operator<<(ULONGLONG v) { return PutLittle(v, 8); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& s);

    CArchive& operator>>(BYTE& v) { return Get(&v, 1); }
    CArchive& operator>>(WORD& v) { v = WORD(GetLittle(2)); return *this; }
    CArchive& operator>>(short& v) { v = short(GetLittle(2)); return *this; }
    CArchive& operator>>(int& v) { v = int(GetLittle(4)); return *this; }
    CArchive& operator>>(UINT& v) { v = UINT(GetLittle(4)); return *this; }
    CArchive& operator>>(LONGLONG& v) { v = LONGLONG(GetLittle(8)); return *this; }
    CArchive& operator>>(ULONGLONG& v) { v = GetLittle(8); return *this; }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& s);

    // The document being loaded or stored, when a document does it.
    CDocument* m_pDocument = nullptr;

private:
    CArchive& Put(const void* data, UINT count)
    {
        Write(data, count);
        return *this;
    }
    CArchive& Get(void* data, UINT count);
    CArchive& PutLittle(ULONGLONG v, int bytes);
    ULONGLONG GetLittle(int bytes);
    void FillBuffer();

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    size_t m_next = 0;   // reading: next byte; storing: bytes held
    size_t m_filled = 0; // reading: bytes in the buffer
};

// A value could not be read from or written to an archive.
class CArchiveException : public CException {
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(int cause = none, LPCSTR fileName = nullptr)
        : m_cause(cause), m_strFileName(fileName)
    {
    }
    // The string-table text "unexpected file format" (61728) for every cause
    // that means the file is not what was expected.
    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, PUINT helpContext = nullptr) override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR fileName = nullptr);
