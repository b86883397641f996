/*
 * Wraps menu handles in CMenu objects through a per-thread handle map, in the same way as the
 * image lists. LoadMenu attaches what it loads, and DestroyMenu detaches before destroying. The
 * CWnd menu accessors return views through FromHandle.
 */
#include "platform/framework/menu.h"

#include "platform/framework/handle_map.h"
#include "platform/framework/module.h"
#include "platform/framework/wnd.h"

namespace {

CHandleMap<HMENU, CMenu>& Map()
{
    static thread_local CHandleMap<HMENU, CMenu> map(AfxMakeView<HMENU, CMenu, &CMenu::m_hMenu>,
                                                   AfxReleaseView<HMENU, CMenu, &CMenu::m_hMenu>);
    return map;
}

}  // namespace

CMenu* CMenu::FromHandle(HMENU h)
{
    return Map().FromHandle(h);
}

void CMenu::DeleteTempMap()
{
    Map().DeleteTemporaries();
}

BOOL CMenu::Attach(HMENU h)
{
    return Map().AttachOwner(this, m_hMenu, h);
}

HMENU CMenu::Detach()
{
    if (!m_hMenu)
        return nullptr;  // nothing held: the map, perhaps gone at thread exit, is left alone
    return Map().DetachOwner(this, m_hMenu);
}

BOOL CMenu::LoadMenu(UINT id)
{
    return LoadMenu(MAKEINTRESOURCEA(id));
}

BOOL CMenu::LoadMenu(LPCSTR name)
{
    HMENU h = ::LoadMenuA(AfxGetResourceHandle(), name);
    // If Attach refuses, for instance because this object already has a menu, the loaded menu is
    // destroyed so it does not leak.
    if (h && Attach(h))
        return TRUE;
    if (h)
        ::DestroyMenu(h);
    return FALSE;
}

BOOL CMenu::DestroyMenu()
{
    HMENU h = Detach();
    return h ? ::DestroyMenu(h) : FALSE;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // With no buffer, the call returns the text length without the terminating null.
    int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    // A missing item or empty text clears text and returns 0.
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    // Passing length + 1 leaves room for the null. For "Open", length is 4, the count passed is 5,
    // and got is 4.
    int got = ::GetMenuStringA(m_hMenu, item, text.GetBuffer(length), length + 1, flags);
    text.ReleaseBuffer(got);
    return got;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    // The rectangle argument is not passed on, and the reserved parameter is 0.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner->GetSafeHwnd(), nullptr);
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* menu)
{
    // GetSafeHmenu turns a null menu into a null handle, which takes the menu off the window.
    return ::SetMenu(m_hWnd, menu->GetSafeHmenu());
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    // With revert TRUE, the system resets the window menu to its default.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}
