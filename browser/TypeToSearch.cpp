/*
 * Decides whether a key goes to a list's type-to-search and applies it to a UTF-8 search text.
 * Length is counted in code points, and Backspace removes a whole multi-byte character.
 */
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
    // GetKeyState is negative while a key is down, so >= 0 means Ctrl and Alt are both up.
    return ::PtInRect(&window, cursor) && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

namespace {

bool IsContinuationByte(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CharacterCount(const CString& text)
{
    int count = 0;
    // Counting only the bytes that are not continuations gives the number of code points.
    for (int i = 0; i < text.GetLength(); ++i)
        count += IsContinuationByte(text[i]) ? 0 : 1;
    return count;
}

CString Utf8Of(WCHAR character)
{
    char bytes[4] = {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, &character, 1, bytes, sizeof bytes, nullptr, nullptr);
    return CString(bytes, n);
}

}  // namespace

void ApplySearchKey(CString& text, const MSG& keyDown, int maxLength)
{
    if (keyDown.wParam == VK_BACK) {
        int end = text.GetLength();
        // Backs up over continuation bytes, then drops the lead byte as well. For "aé", stored as
        // 61 C3 A9, end goes from 3 to 2, and Left(1) leaves "a".
        while (end > 0 && IsContinuationByte(text[end - 1]))
            --end;
        text = text.Left(end > 0 ? end - 1 : 0);
    } else if (keyDown.wParam == VK_ESCAPE) {
        text.Empty();
    } else {
        ::TranslateMessage(&keyDown);
        MSG typed;
        // Takes the WM_CHAR and WM_DEADCHAR messages that TranslateMessage queued, so the window
        // never receives them.
        while (::PeekMessageW(&typed, keyDown.hwnd, WM_CHAR, WM_DEADCHAR, PM_REMOVE)) {
            const WCHAR character = WCHAR(typed.wParam);
            // Dead keys, characters that are not alphanumeric, and characters beyond maxLength are
            // removed from the queue and dropped.
            if (typed.message == WM_CHAR && ::IsCharAlphaNumericW(character) && CharacterCount(text) < maxLength)
                text += Utf8Of(character);
        }
    }
}
