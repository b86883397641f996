#include "platform/framework/recent_file_list.h"

#include "platform/framework/app.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/menu.h"

namespace {

// A path short enough for a menu: drive, "...", and the last components.
CString ShortenedPath(const CString& path)
{
    const int limit = 40;
    if (path.GetLength() <= limit)
        return path;
    int root = path.Find('\\');
    int tail = path.ReverseFind('\\');
    if (root < 0 || tail <= root)
        return path;
    return path.Left(root + 1) + "..." + path.Mid(tail);
}

// The path as a menu item shows it: shortened, each "&" doubled so that the
// menu shows it rather than underlining the next letter.
CString MenuName(const CString& path)
{
    CString name = ShortenedPath(path);
    name.Replace("&", "&&");
    return name;
}

}  // namespace

CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size)
    : m_start(start), m_section(section), m_entryFormat(entryFormat), m_size(size),
      m_paths(size_t(size > 0 ? size : 0))
{
}

void CRecentFileList::Add(LPCSTR path)
{
    if (m_paths.empty() || !path || !*path)
        return;
    int found = m_size - 1;
    for (int i = 0; i < m_size; ++i) {
        if (m_paths[size_t(i)].CompareNoCase(path) == 0) {
            found = i;
            break;
        }
    }
    for (int i = found; i > 0; --i)
        m_paths[size_t(i)] = m_paths[size_t(i - 1)];
    m_paths[0] = path;
}

void CRecentFileList::Remove(int i)
{
    if (i < 0 || i >= m_size)
        return;
    m_paths.erase(m_paths.begin() + i);
    m_paths.emplace_back();
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < m_size; ++i) {
        CString entry;
        entry.Format(m_entryFormat, i + 1);
        m_paths[size_t(i)] = app->GetProfileString(m_section, entry, "");
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    app->WriteProfileString(m_section, nullptr, nullptr);  // no stale entries
    for (int i = 0; i < m_size; ++i) {
        if (m_paths[size_t(i)].IsEmpty())
            continue;
        CString entry;
        entry.Format(m_entryFormat, i + 1);
        app->WriteProfileString(m_section, entry, m_paths[size_t(i)]);
    }
}

void CRecentFileList::UpdateMenu(CCmdUI* ui)
{
    CMenu* menu = ui->m_pMenu;
    if (!menu)
        return;
    if (m_paths.empty() || m_paths[0].IsEmpty()) {
        ui->Enable(FALSE);
        return;
    }
    // Remove the items this list put in earlier (and the placeholder).
    for (int i = 0; i < m_size; ++i)
        menu->DeleteMenu(m_start + UINT(i), MF_BYCOMMAND);
    int added = 0;
    for (int i = 0; i < m_size && !m_paths[size_t(i)].IsEmpty(); ++i) {
        CString text;
        text.Format("&%d %s", i + 1, static_cast<LPCSTR>(MenuName(m_paths[size_t(i)])));
        menu->InsertMenu(ui->m_nIndex + UINT(added), MF_STRING | MF_BYPOSITION, m_start + UINT(i),
                         text);
        ++added;
    }
    // The update loop goes on after the items just inserted.
    ui->m_nIndex += UINT(added) - 1;
    ui->m_nIndexMax = UINT(menu->GetMenuItemCount());
    ui->m_bEnableChanged = TRUE;
}
