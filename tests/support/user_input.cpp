/*
 * Builds INPUT records for keys, Unicode characters and absolute mouse events, and sends each
 * gesture as one SendInput batch so that modifiers wrap the keys in order. DialogTyping keeps its
 * state in the file-level Typing record, driven by a thread timer. Start resets the record and
 * arms the timer. TypingStep first finds the dialog and types into it; on later ticks it waits for
 * the text and then clicks the button. Stop kills the timer, and only one dialog can be answered
 * at a time.
 */
#include "user_input.h"

#include <vector>

namespace vt_test {

namespace {

INPUT KeyInput(WORD key, WORD scan, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    return input;
}

// Presses (or releases, in reverse order) the modifier keys.
void AddModifiers(std::vector<INPUT>& inputs, std::initializer_list<WORD> modifiers, bool release)
{
    if (!release) {
        for (WORD m : modifiers)
            inputs.push_back(KeyInput(m, WORD(MapVirtualKeyW(m, MAPVK_VK_TO_VSC)), 0));
        return;
    }
    // Release runs in reverse order, so Ctrl then Shift go down and Shift then Ctrl come up.
    for (auto m = modifiers.end(); m != modifiers.begin();) {
        --m;
        inputs.push_back(KeyInput(*m, WORD(MapVirtualKeyW(*m, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP));
    }
}

void Send(std::vector<INPUT>& inputs)
{
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

struct Typing {
    int editId = 0;
    std::string text;
    int buttonId = 0;
    UINT_PTR timer = 0;
    HWND dialog = nullptr;
    DWORD deadline = 0;
};

// Start, Stop and the timer callback all share this record, because a thread timer's callback
// receives no user data.
Typing g_typing;

BOOL CALLBACK FindTypingDialog(HWND h, LPARAM found)
{
    char name[16] = "";
    GetClassNameA(h, name, sizeof name);
    // #32770 is the system dialog class, and the edit ID picks out the dialog being waited for;
    // returning FALSE ends the enumeration at the first match.
    if (IsWindowVisible(h) && lstrcmpA(name, "#32770") == 0 && GetDlgItem(h, g_typing.editId)) {
        *reinterpret_cast<HWND*>(found) = h;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK TypingStep(HWND, UINT, UINT_PTR, DWORD)
{
    // First phase: until the dialog appears, each tick returns without doing anything.
    if (!g_typing.dialog) {
        EnumThreadWindows(GetCurrentThreadId(), FindTypingDialog, LPARAM(&g_typing.dialog));
        if (!g_typing.dialog)
            return;
        GetWindowRect(g_typing.dialog, &DialogTyping::shownAt);
        HWND edit = GetDlgItem(g_typing.dialog, g_typing.editId);
        FocusForTyping(edit);
        // Selecting all of the text first makes the typed text replace what the edit held.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        TypeText(g_typing.text);
        // Typed input is only queued, so later ticks compare the edit's text until it matches or
        // ten seconds have passed.
        g_typing.deadline = GetTickCount() + 10000;
        return;
    }
    HWND edit = GetDlgItem(g_typing.dialog, g_typing.editId);
    // The signed difference keeps the deadline check right across a tick-count wrap; a missing
    // edit goes straight to the click.
    if (edit && WindowTextUtf8(edit) != g_typing.text && int(g_typing.deadline - GetTickCount()) > 0)
        return;
    // The timer is killed before the click, so no later tick clicks a second time.
    DialogTyping::Stop();
    PostMessageW(GetDlgItem(g_typing.dialog, g_typing.buttonId), BM_CLICK, 0, 0);
}

// A mouse event at an absolute position: 0 to 65535 over the primary screen.
INPUT MouseInput(POINT screen, DWORD flags)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // The system takes the point back as dx * width / 65536, truncated:
    // rounded up here, every pixel comes back as itself (rounded to the
    // nearest, half of them came back one pixel up or left).
    input.mi.dx = LONG((screen.x * 65536 + width - 1) / width);
    // For example, with height 768 and y of 1: (65536 + 767) / 768 gives 86, and 86 · 768 / 65536
    // = 1.007 truncates back to 1. The nearest value, 85, would map back to 0.
    input.mi.dy = LONG((screen.y * 65536 + height - 1) / height);
    // ABSOLUTE makes dx and dy positions rather than relative motion.
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

}  // namespace

RECT DialogTyping::shownAt = {};

void DialogTyping::Start(int editId, const std::string& text, int buttonId)
{
    // Stopping first keeps the timer of an earlier Start from running alongside the new one.
    Stop();
    g_typing = Typing{editId, text, buttonId};
    // Cleared so that a test sees an empty rectangle when no dialog was answered.
    shownAt = RECT{};
    // A null window makes this a thread timer, whose ticks are dispatched by any message loop of
    // this thread, the dialog's modal loop included.
    g_typing.timer = SetTimer(nullptr, 0, 30, TypingStep);
}

void DialogTyping::Stop()
{
    if (g_typing.timer)
        KillTimer(nullptr, g_typing.timer);
    g_typing.timer = 0;
}

void FocusForTyping(HWND h)
{
    HWND top = GetAncestor(h, GA_ROOT);
    SetForegroundWindow(top);
    SetActiveWindow(top);
    SetFocus(h);
}

void TypeText(const std::string& text, std::initializer_list<WORD> modifiers)
{
    // The conversion uses the explicit length, so no terminating null is counted or sent.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), &wide[0], n);
    std::vector<INPUT> inputs;
    AddModifiers(inputs, modifiers, false);
    for (wchar_t unit : wide) {
        // With a zero virtual key and KEYEVENTF_UNICODE, wScan carries the UTF-16 unit as a
        // character; a surrogate pair goes as two units.
        inputs.push_back(KeyInput(0, WORD(unit), KEYEVENTF_UNICODE));
        inputs.push_back(KeyInput(0, WORD(unit), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    AddModifiers(inputs, modifiers, true);
    Send(inputs);
}

void PressKey(WORD key, std::initializer_list<WORD> modifiers)
{
    std::vector<INPUT> inputs;
    AddModifiers(inputs, modifiers, false);
    WORD scan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    inputs.push_back(KeyInput(key, scan, 0));
    inputs.push_back(KeyInput(key, scan, KEYEVENTF_KEYUP));
    AddModifiers(inputs, modifiers, true);
    Send(inputs);
}

void ClickAt(POINT screen)
{
    std::vector<INPUT> inputs = {MouseInput(screen, MOUSEEVENTF_MOVE), MouseInput(screen, MOUSEEVENTF_LEFTDOWN),
                                 MouseInput(screen, MOUSEEVENTF_LEFTUP)};
    Send(inputs);
}

void MoveTo(POINT screen)
{
    std::vector<INPUT> inputs = {MouseInput(screen, MOUSEEVENTF_MOVE)};
    Send(inputs);
}

void TurnWheel(POINT screen, int delta)
{
    std::vector<INPUT> inputs = {MouseInput(screen, MOUSEEVENTF_MOVE), MouseInput(screen, MOUSEEVENTF_WHEEL)};
    // The wheel amount goes in mouseData, and the cast keeps the bits of a negative delta.
    inputs[1].mi.mouseData = DWORD(delta);
    Send(inputs);
}

std::string WindowTextUtf8(HWND h)
{
    // One extra unit holds the null that GetWindowTextW writes, and the string is then cut to the
    // count the call returned.
    std::wstring wide(size_t(GetWindowTextLengthW(h)) + 1, L'\0');
    wide.resize(size_t(GetWindowTextW(h, &wide[0], int(wide.size()))));
    // Converted with the explicit length, so the result carries no terminating null.
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), &text[0], n, nullptr, nullptr);
    return text;
}

}  // namespace vt_test
