// The application's registry profile: values by entry name in the key
// HKEY_CURRENT_USER, Software, <registry key>, <profile name>, <section>.
#include "platform/framework/app.h"

#include <vector>

#include "platform/framework/framework_ids.h"
#include "platform/framework/recent_file_list.h"

namespace {

// Owns one HKEY and closes it when destroyed if it is not null; the conversion lets it be passed
// to Reg calls and tested for null.
class RegKey {
public:
    explicit RegKey(HKEY key) : m_key(key) {}
    ~RegKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    operator HKEY() const { return m_key; }

private:
    HKEY m_key;
};

}  // namespace

// The profile name is taken from m_pszAppName at this moment, so the name must already be set.
// Example: key "Maker", application "Editor" and section "Settings" give
// Software\Maker\Editor\Settings.
void CWinApp::SetRegistryKey(LPCSTR key)
{
    m_registryKey = key;
    m_pszRegistryKey = m_registryKey;
    m_profileName = m_pszAppName ? m_pszAppName : "";
    m_pszProfileName = m_profileName;
}

void CWinApp::SetRegistryKey(UINT keyStringId)
{
    CString key;
    key.LoadString(keyStringId);
    SetRegistryKey(key);
}

HKEY CWinApp::OpenSectionKey(LPCSTR section, BOOL create)
{
    // Without SetRegistryKey there is no profile, so every read returns its default and every
    // write fails.
    if (!m_pszRegistryKey || !section)
        return nullptr;
    CString path;
    path.Format("Software\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName, section);
    HKEY key = nullptr;
    LONG result = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0,
                                           KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                         : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ | KEY_WRITE, &key);
    // The read-only retry is made only when opening; a failed create returns null.
    if (result == ERROR_ACCESS_DENIED && !create)  // a key we may only read
        result = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    return result == ERROR_SUCCESS ? key : nullptr;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    RegKey key(OpenSectionKey(section, FALSE));
    DWORD type = 0, size = 0;
    // The first query only learns the type and the size in bytes, which counts the terminating
    // zero, so the buffer below is large enough. A missing key or entry, or a value that is not a
    // string, gives the default.
    if (key && RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        CString value;
        if (RegQueryValueExA(key, entry, nullptr, &type,
                             reinterpret_cast<BYTE*>(value.GetBuffer(int(size))),
                             &size) == ERROR_SUCCESS) {
            value.ReleaseBuffer();  // up to the terminating zero
            return value;
        }
    }
    return CString(defaultValue);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    // A null entry deletes the whole section tree; a section that is already missing counts as
    // done.
    if (!entry) {
        if (!m_pszRegistryKey || !section)
            return FALSE;
        CString path;
        path.Format("Software\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName, section);
        LONG result = RegDeleteTreeA(HKEY_CURRENT_USER, path);
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    RegKey key(OpenSectionKey(section, value != nullptr));
    if (!key)
        return value == nullptr;  // nothing to delete
    if (!value) {
        LONG result = RegDeleteValueA(key, entry);
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    return RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          DWORD(lstrlenA(value) + 1)) == ERROR_SUCCESS;
}

// Accepts only a REG_DWORD of exactly four bytes. The result is unsigned, so a default of -1 comes
// back as 0xFFFFFFFF.
UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    RegKey key(OpenSectionKey(section, FALSE));
    DWORD type = 0, value = 0, size = sizeof value;
    if (key && RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof value)
        return UINT(value);
    return UINT(defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    RegKey key(OpenSectionKey(section, TRUE));
    DWORD data = DWORD(value);
    return key && RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                 sizeof data) == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes)
{
    *data = nullptr;
    *bytes = 0;
    RegKey key(OpenSectionKey(section, FALSE));
    DWORD type = 0, size = 0;
    if (!key || RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_BINARY)
        return FALSE;
    // An empty value still gets a one-byte buffer and allocation, so *data is non-null even when
    // *bytes is 0.
    std::vector<BYTE> buffer(size ? size : 1);
    if (RegQueryValueExA(key, entry, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return FALSE;
    *data = new BYTE[size ? size : 1];
    std::copy(buffer.begin(), buffer.begin() + size, *data);
    *bytes = size;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes)
{
    RegKey key(OpenSectionKey(section, TRUE));
    return key && RegSetValueExA(key, entry, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles)
{
    // Replaces any earlier list. With 0 files none is kept, and the recent-file menu item is then
    // disabled and its commands refused.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (maxFiles == 0)
        return;
    m_pRecentFileList =
        new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", int(maxFiles));
    m_pRecentFileList->ReadList();
}
