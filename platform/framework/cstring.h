// CString: a byte string in the program's code page (UTF-8), handed to the
// ANSI Win32 calls as LPCTSTR. Positions and lengths count bytes; searches,
// comparisons and case changes understand UTF-8, so Cyrillic text compares
// and changes case as users expect.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCSTR text) : m_text(text ? text : "") {}
    CString(LPCSTR text, int length) : m_text(text ? text : "", text && length > 0 ? length : 0) {}
    CString(char ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}
    explicit CString(const std::string& text) : m_text(text) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text) { m_text = text ? text : ""; return *this; }
    CString& operator=(char ch) { m_text.assign(1, ch); return *this; }

    // Length and access.
    int GetLength() const { return int(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text.at(size_t(index)); }
    void SetAt(int index, char ch) { m_text.at(size_t(index)) = ch; }
    char operator[](int index) const { return GetAt(index); }
    operator LPCSTR() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    // Concatenation.
    CString& operator+=(const CString& s) { m_text += s.m_text; return *this; }
    CString& operator+=(LPCSTR s) { if (s) m_text += s; return *this; }
    CString& operator+=(char ch) { m_text += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b) { CString r(a); return r += b; }
    friend CString operator+(const CString& a, LPCSTR b) { CString r(a); return r += b; }
    friend CString operator+(LPCSTR a, const CString& b) { CString r(a); return r += b; }
    friend CString operator+(const CString& a, char b) { CString r(a); return r += b; }
    friend CString operator+(char a, const CString& b) { CString r(a); return r += b; }

    // Comparison: Compare is byte order (<0, 0, >0); CompareNoCase folds case
    // of every letter UTF-8 can carry, then compares in code-point order.
    int Compare(LPCSTR other) const;
    int CompareNoCase(LPCSTR other) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
    friend bool operator!=(LPCSTR a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_text < a.m_text; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b < a); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a < b); }

    // Extraction: positions and counts are clamped to the string, as callers
    // of the classic interface expect (Mid(5) of a 3-byte string is empty).
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // Searching: byte index of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR set) const;

    // Changes in place; each returns what it says (count replaced or removed,
    // the new length).
    int Replace(char from, char to);
    int Replace(LPCSTR from, LPCSTR to);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    int Delete(int index, int count = 1);
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    // Without a set, white space (space, tab, CR, LF, VT, FF) is trimmed.
    void TrimLeft();
    void TrimRight();
    void Trim();
    void TrimLeft(LPCSTR set);
    void TrimRight(LPCSTR set);

    // printf-style formatting; arguments are checked by the compiler, so pass
    // a CString as (LPCSTR)s.
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list args);
    // Replaces the text by the string-table entry id of the resource module;
    // FALSE (and the text emptied) when there is no such entry.
    BOOL LoadString(UINT id);

    // Direct writing: GetBuffer gives room for at least minLength bytes plus
    // the terminator; ReleaseBuffer(-1) takes the length up to the first zero
    // byte, ReleaseBuffer(n) sets it to n.
    LPSTR GetBuffer(int minLength = 0);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_text;
};
