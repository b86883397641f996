// CStringArray, CUIntArray and CPtrArray: growable arrays with indices of
// type int. Indices outside the array are programming errors and throw
// std::out_of_range instead of touching memory they do not own.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "platform/framework/cstring.h"

// An opaque place in a sequence, for the GetFirst.../GetNext... iterations.
struct AfxPosition;
typedef AfxPosition* POSITION;

template <typename T, typename Arg = const T&>
class CArrayOf {
public:
    int GetSize() const { return int(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    // Grows with default elements or cuts to newSize.
    void SetSize(int newSize) { m_items.resize(newSize > 0 ? size_t(newSize) : 0); }
    void RemoveAll() { m_items.clear(); }

    const T& GetAt(int i) const { return m_items.at(size_t(i)); }
    T& ElementAt(int i) { return m_items.at(size_t(i)); }
    void SetAt(int i, Arg value) { m_items.at(size_t(i)) = value; }
    // Sets element i, growing the array first when i is past the end.
    void SetAtGrow(int i, Arg value)
    {
        if (i >= GetSize())
            SetSize(i + 1);
        SetAt(i, value);
    }
    const T& operator[](int i) const { return GetAt(i); }
    T& operator[](int i) { return ElementAt(i); }

    // Returns the index of the new element.
    int Add(Arg value)
    {
        m_items.push_back(value);
        return GetUpperBound();
    }
    // Inserts count copies at i (i may be the size: append).
    void InsertAt(int i, Arg value, int count = 1)
    {
        if (i < 0 || i > GetSize())
            throw std::out_of_range("CArrayOf::InsertAt");
        if (count > 0)
            m_items.insert(m_items.begin() + i, size_t(count), value);
    }
    void RemoveAt(int i, int count = 1)
    {
        if (count <= 0)
            return;
        if (i < 0 || count > GetSize() - i)
            throw std::out_of_range("CArrayOf::RemoveAt");
        m_items.erase(m_items.begin() + i, m_items.begin() + i + count);
    }
    // Appends all of other; returns the index of its first element here.
    int Append(const CArrayOf& other)
    {
        int first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const CArrayOf& other) { m_items = other.m_items; }

    // Direct access to the elements, null when empty.
    const T* GetData() const { return m_items.empty() ? nullptr : m_items.data(); }
    T* GetData() { return m_items.empty() ? nullptr : m_items.data(); }

private:
    std::vector<T> m_items;
};

class CStringArray : public CArrayOf<CString, LPCSTR> {};
class CUIntArray : public CArrayOf<UINT, UINT> {};
class CPtrArray : public CArrayOf<void*, void*> {};
