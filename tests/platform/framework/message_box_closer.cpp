/*
 * Answers message boxes from a thread timer that the constructor starts and the destructor kills.
 * Every 20 ms, OnTimer passes each top-level window of the current thread to AnswerBox. AnswerBox
 * appends the box's joined Static texts to the static Texts list and posts OK to it.
 */
#include "message_box_closer.h"

namespace {

BOOL CALLBACK CollectText(HWND child, LPARAM lp)
{
    char text[256] = {};
    char cls[32] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0)
        *reinterpret_cast<std::string*>(lp) += text;
    return TRUE;
}

BOOL CALLBACK AnswerBox(HWND h, LPARAM)
{
    char cls[32] = {};
    GetClassNameA(h, cls, sizeof cls);
    // Message boxes are the dialogs with an OK button and no object of ours.
    if (IsWindowVisible(h) && lstrcmpA(cls, "#32770") == 0 && GetDlgItem(h, IDOK) &&
        !GetDlgItem(h, 1001) && !GetPropA(h, "answered")) {
        std::string text;
        EnumChildWindows(h, CollectText, LPARAM(&text));
        MessageBoxCloser::Texts().push_back(text);
        // The mark keeps the timer, which fires every 20 ms, from recording the same box again
        // before the posted OK has closed it.
        SetPropA(h, "answered", HANDLE(1));
        PostMessageA(h, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), AnswerBox, 0);
}

}  // namespace

MessageBoxCloser::MessageBoxCloser() : m_timer(SetTimer(nullptr, 0, 20, OnTimer))
{
    Texts().clear();
}

MessageBoxCloser::~MessageBoxCloser()
{
    KillTimer(nullptr, m_timer);
}

std::vector<std::string>& MessageBoxCloser::Texts()
{
    static std::vector<std::string> texts;
    return texts;
}
