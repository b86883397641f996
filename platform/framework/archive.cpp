/*
 * Carries values between a CFile and a byte buffer. Storing gathers bytes in m_buffer and writes
 * them when it is full, at Flush or at Close. Loading reads the file a buffer at a time. PutLittle
 * and GetLittle build each number byte by byte, so the stored order does not depend on the
 * machine. Every failure is thrown as a newly allocated CArchiveException.
 */
#include "platform/framework/archive.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/file.h"
#include "platform/framework/framework_ids.h"

// Only the load bit of mode is kept, and the buffer has at least 64 bytes.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_pFile(file), m_nMode(mode & load), m_buffer(size_t(std::max(bufferSize, 64)))
{
}

CArchive::~CArchive()
{
    // An archive that was not closed is abandoned: nothing more is written.
    Abort();
}

void CArchive::Close()
{
    if (m_pFile && IsStoring())
        Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    // Bytes still buffered while storing are dropped, not written.
    m_pFile = nullptr;
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        if (m_next)
            m_pFile->Write(m_buffer.data(), UINT(m_next));
        m_next = 0;
    } else {
        // Give back what was read ahead, so the file position is ours.
        if (m_filled > m_next)
            m_pFile->Seek(-LONGLONG(m_filled - m_next), 1);
        m_next = m_filled = 0;
    }
}

void CArchive::Write(const void* data, UINT count)
{
    if (!IsStoring() || !m_pFile)
        AfxThrowArchiveException(CArchiveException::readOnly);
    const BYTE* p = static_cast<const BYTE*>(data);
    while (count) {
        // Writing more than fits flushes full buffers one after another, so count can be any size.
        if (m_next == m_buffer.size())
            Flush();
        size_t n = std::min<size_t>(count, m_buffer.size() - m_next);
        std::memcpy(&m_buffer[m_next], p, n);
        m_next += n;
        p += n;
        count -= UINT(n);
    }
}

void CArchive::FillBuffer()
{
    m_filled = m_pFile->Read(m_buffer.data(), UINT(m_buffer.size()));
    m_next = 0;
}

UINT CArchive::Read(void* data, UINT count)
{
    if (!IsLoading() || !m_pFile)
        AfxThrowArchiveException(CArchiveException::writeOnly);
    BYTE* p = static_cast<BYTE*>(data);
    UINT done = 0;
    // Returns less than count only when FillBuffer gets no bytes, which is the end of the file.
    while (done < count) {
        if (m_next == m_filled) {
            FillBuffer();
            if (m_filled == 0)
                break;
        }
        size_t n = std::min<size_t>(count - done, m_filled - m_next);
        std::memcpy(p + done, &m_buffer[m_next], n);
        m_next += n;
        done += UINT(n);
    }
    return done;
}

CArchive& CArchive::Get(void* data, UINT count)
{
    // Unlike Read, a short read is an error here, so typed values never come back half filled.
    if (Read(data, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
    return *this;
}

// Example: 0x1234 with 2 bytes gives 0x34 and then 0x12; bytes must be 1 to 8 to fit b.
CArchive& CArchive::PutLittle(ULONGLONG v, int bytes)
{
    BYTE b[8];
    for (int i = 0; i < bytes; ++i)
        b[i] = BYTE(v >> (8 * i));
    return Put(b, UINT(bytes));
}

ULONGLONG CArchive::GetLittle(int bytes)
{
    BYTE b[8];
    Get(b, UINT(bytes));
    ULONGLONG v = 0;
    // Builds the value from the last stored byte down, which is the reverse of PutLittle.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

CArchive& CArchive::operator<<(float v)
{
    DWORD bits;
    // The float's bit pattern is copied unchanged, so the value reads back exactly.
    std::memcpy(&bits, &v, sizeof bits);
    return PutLittle(bits, 4);
}

CArchive& CArchive::operator<<(double v)
{
    ULONGLONG bits;
    std::memcpy(&bits, &v, sizeof bits);
    return PutLittle(bits, 8);
}

CArchive& CArchive::operator>>(float& v)
{
    DWORD bits = DWORD(GetLittle(4));
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    ULONGLONG bits = GetLittle(8);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator<<(const CString& s)
{
    DWORD length = DWORD(s.GetLength());
    // Examples: length 10 gives 0A; 300 gives FF 2C 01; 70000 gives FF FF FF 70 11 01 00. A 16-bit
    // length stops below 0xFFFE because that value marks the wide form when read.
    if (length < 0xFF) {
        *this << BYTE(length);
    } else {
        *this << BYTE(0xFF);
        if (length < 0xFFFE) {
            *this << WORD(length);
        } else {
            *this << WORD(0xFFFF) << length;
        }
    }
    return Put(static_cast<LPCSTR>(s), length);
}

CArchive& CArchive::operator>>(CString& s)
{
    bool wide = false;
    ULONGLONG length = GetLittle(1);
    // Mirrors the prefixes of operator<<; 0xFFFE after 0xFF switches to UTF-16, whose own length
    // follows in the same short, medium or long form.
    if (length == 0xFF) {
        length = GetLittle(2);
        if (length == 0xFFFE) {  // the wide form: the real length follows
            wide = true;
            length = GetLittle(1);
            if (length == 0xFF) {
                length = GetLittle(2);
                if (length == 0xFFFF)
                    length = GetLittle(4);
            }
        } else if (length == 0xFFFF) {
            length = GetLittle(4);
        }
    }
    // Never allocate more than the file can hold.
    ULONGLONG bytes = wide ? length * 2 : length;
    if (bytes > m_pFile->GetLength())
        AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
    if (!wide) {
        Get(s.GetBufferSetLength(int(length)), UINT(length));
        s.ReleaseBuffer(int(length));
        return *this;
    }
    // One extra zero unit keeps the buffer terminated even when length is 0.
    std::vector<WCHAR> units(size_t(length) + 1, 0);
    Get(units.data(), UINT(bytes));
    // Builds each unit from its two stored bytes, low byte first, so the value does not depend on
    // the machine's byte order.
    for (size_t i = 0; i < length; ++i) {  // stored little-endian
        const BYTE* b = reinterpret_cast<const BYTE*>(&units[i]);
        units[i] = WCHAR(b[0] | (b[1] << 8));
    }
    // The first call measures the UTF-8 bytes and the second writes them, so the string's length
    // is n bytes, not length units.
    int n = WideCharToMultiByte(CP_UTF8, 0, units.data(), int(length), nullptr, 0, nullptr, nullptr);
    WideCharToMultiByte(CP_UTF8, 0, units.data(), int(length), s.GetBufferSetLength(n), n, nullptr,
                        nullptr);
    s.ReleaseBuffer(n);
    return *this;
}

BOOL CArchiveException::GetErrorMessage(LPSTR buffer, UINT maxLength, PUINT helpContext)
{
    if (helpContext)
        *helpContext = 0;
    CString text;
    // Cause none gets its own text; every other cause uses the string resource and falls back to
    // the literal when the resource cannot be loaded.
    if (m_cause == none || !text.LoadString(AFX_IDP_FAILED_INVALID_FORMAT))
        text = m_cause == none ? "No error occurred." : "Unexpected file format.";
    return AfxCopyErrorMessage(text, buffer, maxLength);
}

void AfxThrowArchiveException(int cause, LPCSTR fileName)
{
    // Thrown as a pointer to a new object, in the manner of the other framework exceptions.
    throw new CArchiveException(cause, fileName);
}
