#include "platform/framework/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/framework/module.h"

namespace {

const char kWhiteSpace[] = " \t\r\n\v\f";

// UTF-16 form of valid UTF-8 text; false for bytes that are not UTF-8.
// (A vector, not std::wstring: libstdc++ was built for a four-byte wchar_t,
// and Winelib's is two bytes.)
bool ToWide(const std::string& text, std::vector<WCHAR>* wide)
{
    wide->clear();
    if (text.empty())
        return true;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()),
                                nullptr, 0);
    if (n <= 0)
        return false;
    wide->resize(size_t(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()),
                        wide->data(), n);
    return true;
}

std::string ToUtf8(const std::vector<WCHAR>& wide)
{
    if (wide.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string text(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), &text[0], n, nullptr, nullptr);
    return text;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Changes the case of every letter. Text that is not valid UTF-8 has only its
// ASCII letters changed, so no byte of it is lost.
void ChangeCase(std::string* text, bool upper)
{
    std::vector<WCHAR> wide;
    if (ToWide(*text, &wide)) {
        if (!wide.empty()) {
            if (upper)
                CharUpperBuffW(wide.data(), DWORD(wide.size()));
            else
                CharLowerBuffW(wide.data(), DWORD(wide.size()));
        }
        *text = ToUtf8(wide);
        return;
    }
    for (char& c : *text)
        c = upper ? AsciiUpper(c) : AsciiLower(c);
}

}  // namespace

int CString::Compare(LPCSTR other) const
{
    return std::strcmp(m_text.c_str(), other ? other : "");
}

int CString::CompareNoCase(LPCSTR other) const
{
    std::string a = m_text, b = other ? other : "";
    ChangeCase(&a, false);
    ChangeCase(&b, false);
    int r = std::strcmp(a.c_str(), b.c_str());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(size_t(first), size_t(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    size_t at = m_text.find(ch, size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::Find(LPCSTR sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t at = m_text.find(sub, size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : int(at);
}

int CString::FindOneOf(LPCSTR set) const
{
    size_t at = m_text.find_first_of(set ? set : "");
    return at == std::string::npos ? -1 : int(at);
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_text) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCSTR from, LPCSTR to)
{
    size_t fromLength = from ? std::strlen(from) : 0;
    if (fromLength == 0)
        return 0;
    std::string replacement = to ? to : "";
    int count = 0;
    size_t at = 0;
    while ((at = m_text.find(from, at, fromLength)) != std::string::npos) {
        m_text.replace(at, fromLength, replacement);
        at += replacement.size();
        ++count;
    }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return int(before - m_text.size());
}

int CString::Insert(int index, char ch)
{
    char text[2] = {ch, '\0'};
    return Insert(index, text);
}

int CString::Insert(int index, LPCSTR text)
{
    m_text.insert(size_t(std::clamp(index, 0, GetLength())), text ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index >= 0 && index < GetLength() && count > 0)
        m_text.erase(size_t(index), size_t(count));
    return GetLength();
}

void CString::MakeUpper()
{
    ChangeCase(&m_text, true);
}

void CString::MakeLower()
{
    ChangeCase(&m_text, false);
}

void CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
}

void CString::TrimLeft()
{
    TrimLeft(kWhiteSpace);
}

void CString::TrimRight()
{
    TrimRight(kWhiteSpace);
}

void CString::Trim()
{
    TrimRight();
    TrimLeft();
}

void CString::TrimLeft(LPCSTR set)
{
    m_text.erase(0, m_text.find_first_not_of(set ? set : ""));
}

void CString::TrimRight(LPCSTR set)
{
    size_t last = m_text.find_last_not_of(set ? set : "");
    m_text.erase(last == std::string::npos ? 0 : last + 1);
}

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        m_text.clear();
        return;
    }
    std::vector<char> buffer(size_t(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    m_text.assign(buffer.data(), size_t(length));
}

BOOL CString::LoadString(UINT id)
{
    // LoadStringA truncates silently; a result that fills the buffer may have
    // been cut, so the buffer grows until the text fits.
    std::vector<char> buffer(256);
    for (;;) {
        int n = ::LoadStringA(AfxGetResourceHandle(), id, buffer.data(), int(buffer.size()));
        if (n <= 0) {
            m_text.clear();
            return FALSE;
        }
        if (size_t(n) + 1 < buffer.size()) {
            m_text.assign(buffer.data(), size_t(n));
            return TRUE;
        }
        buffer.resize(buffer.size() * 2);
    }
}

LPSTR CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(size_t(minLength));
    return &m_text[0];
}

LPSTR CString::GetBufferSetLength(int length)
{
    m_text.resize(size_t(std::max(length, 0)));
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = int(std::strlen(m_text.c_str()));
    m_text.resize(size_t(std::min(newLength, GetLength())));
}
