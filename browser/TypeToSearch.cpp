#include "browser/TypeToSearch.h"

#include "platform/framework/wnd.h"

bool TakesSearchKey(CWnd* wnd)
{
    if (!wnd->GetSafeHwnd() || !wnd->IsWindowEnabled())
        return false;
    POINT cursor;
    RECT window;
    ::GetCursorPos(&cursor);
    wnd->GetWindowRect(&window);
    return ::PtInRect(&window, cursor) && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

void ApplySearchKey(CString& text, UINT key, int maxLength)
{
    if (key == VK_BACK) {
        if (!text.IsEmpty())
            text = text.Left(text.GetLength() - 1);
    } else if (key == VK_ESCAPE) {
        text.Empty();
    } else if (((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) && text.GetLength() < maxLength) {
        text += char(key);
    }
}
