/*
 * Connects CDockingPaneLayout to the application's registry profile. RegistryValues adapts one
 * open registry key to the reader and writer interfaces of the layout store, so ReadLayout and
 * WriteLayout deal only in named numbers and strings. Load reads into a temporary layout and
 * replaces the current one only on success. Save checks the layout before touching the registry,
 * then clears the named section and writes it afresh.
 */
#include "platform/toolkit/docking_pane_layout.h"

#include <string>

#include "platform/framework/app.h"
#include "platform/framework/cstring.h"
#include "platform/toolkit/docking_layout_store.h"

namespace {

// The values of one open registry key. Sizes are asked first, so a value
// larger than the reader accepts is refused without reading it.
class RegistryValues : public docking::LayoutValueSource, public docking::LayoutValueSink {
public:
    explicit RegistryValues(HKEY key) : m_key(key) {}

    bool ReadNumber(const char* name, std::uint32_t& value) override
    {
        DWORD type = 0, data = 0, size = sizeof data;
        // Only a REG_DWORD of exactly four bytes is accepted; any other type or size reads as
        // missing.
        if (RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data),
                             &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof data)
            return false;
        value = data;
        return true;
    }

    bool ReadText(const char* name, std::string& value) override
    {
        char buffer[docking::MaxTextBytes + 1];
        DWORD type = 0, size = 0;
        // The first query asks only for type and size, so a value longer than the buffer is
        // refused before any bytes are copied.
        if (RegQueryValueExA(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_SZ || size > sizeof buffer)
            return false;
        // Type and size are checked again, because the value may have changed between the two
        // queries.
        if (RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                             &size) != ERROR_SUCCESS ||
            type != REG_SZ || size > sizeof buffer)
            return false;
        // The stored text need not end in a zero.
        std::size_t length = size;
        // Trailing zeros are stripped, so a value stored with or without its terminator reads the
        // same. Example: a 5-byte value of four characters and a zero gives length 4.
        while (length > 0 && buffer[length - 1] == '\0')
            --length;
        value.assign(buffer, length);
        // The buffer holds MaxTextBytes + 1 so that a maximal text with its terminator fits. A
        // full buffer with no terminator gives one byte too many and is rejected.
        return value.size() <= docking::MaxTextBytes;
    }

    bool WriteNumber(const char* name, std::uint32_t value) override
    {
        DWORD data = value;
        return RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                              sizeof data) == ERROR_SUCCESS;
    }

    bool WriteText(const char* name, const std::string& value) override
    {
        // The stored size counts the terminating zero.
        return RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              DWORD(value.size() + 1)) == ERROR_SUCCESS;
    }

private:
    HKEY m_key;
};

CString SectionOf(LPCSTR name)
{
    CString section;
    section.Format("%s\\%s", CDockingPaneLayout::ProfileSection, name);
    return section;
}

}  // namespace

const char* const CDockingPaneLayout::ProfileSection = "DockingPaneLayouts";

BOOL CDockingPaneLayout::Load(LPCSTR name)
{
    CWinApp* app = AfxGetApp();
    if (!app || !name || !*name)
        return FALSE;
    HKEY key = app->OpenSectionKey(SectionOf(name), FALSE);
    if (!key)
        return FALSE;
    RegistryValues values(key);
    // Read into a fresh layout, so a failed or partial read leaves m_data as it was.
    docking::DockingLayout data;
    bool ok = docking::ReadLayout(values, data);
    // The key is closed before the result is checked, so both paths release it.
    RegCloseKey(key);
    if (!ok)
        return FALSE;
    m_data = data;
    return TRUE;
}

BOOL CDockingPaneLayout::Save(LPCSTR name) const
{
    CWinApp* app = AfxGetApp();
    // Empty or invalid layouts are refused before anything in the registry is touched, so a failed
    // save leaves the stored layout intact.
    if (!app || !name || !*name || IsEmpty() || !m_data.IsValid())
        return FALSE;
    // Values of an older, longer layout of the same name go first.
    CString section = SectionOf(name);
    app->WriteProfileString(section, nullptr, nullptr);
    HKEY key = app->OpenSectionKey(section, TRUE);
    if (!key)
        return FALSE;
    RegistryValues values(key);
    bool ok = docking::WriteLayout(m_data, values);
    RegCloseKey(key);
    return ok;
}
