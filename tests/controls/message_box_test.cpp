// The skinned message box run modally under Wine: the buttons of each
// message-box type with their captions, order and return codes, Escape, and
// the split of the text into title and body.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/SkinButton.h"
#include "controls/SkinMessageBox.h"
#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "res/resource.h"
#include "tests/controls/window_fixture.h"

namespace {

// Runs a message box and acts on it once it is shown.
int RunBox(CWnd* parent, const char* text, const char* caption, UINT type,
           std::function<void(HWND)> action, DWORD limit = 30000)
{
    CSkinMessageBox box(parent, text, caption, type, 0);
    return int(RunModal(box, std::move(action), limit));
}

std::string Text(HWND h)
{
    char text[256] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

struct ShownButton {
    std::string text;
    int id;
    bool operator==(const ShownButton& o) const { return text == o.text && id == o.id; }
};

// The visible buttons from left to right.
std::vector<ShownButton> Buttons(HWND box)
{
    std::vector<std::pair<int, ShownButton>> found;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = "";
        GetClassNameA(c, name, sizeof name);
        if (lstrcmpiA(name, "Button") != 0 || !IsWindowVisible(c))
            continue;
        RECT r;
        GetWindowRect(c, &r);
        found.push_back({r.left, {Text(c), GetDlgCtrlID(c)}});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShownButton> buttons;
    for (auto& f : found)
        buttons.push_back(f.second);
    return buttons;
}

class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest()
    {
        host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP | WS_VISIBLE, 1000, 300, 200, 100,
                      nullptr, nullptr);
    }
    ~MessageBoxTest() override
    {
        host.DestroyWindow();
        Pump();
    }

    CWinApp app{"Veltrane"};
    CWnd host;
};

TEST_F(MessageBoxTest, EachTypeOffersItsButtonsAndReturnsTheClickedId)
{
    const struct {
        UINT type;
        std::vector<ShownButton> buttons;
    } cases[] = {
        {MB_OK, {{"OK", IDOK}}},
        {MB_OKCANCEL, {{"&Отмена", IDCANCEL}, {"&Ok", IDOK}}},
        {MB_ABORTRETRYIGNORE, {{"&Повтор", IDRETRY}, {"&Прервать", IDABORT}, {"&Пропустить", IDIGNORE}}},
        {MB_YESNOCANCEL, {{"&Отмена", IDCANCEL}, {"&Нет", IDNO}, {"&Да", IDYES}}},
        {MB_YESNO, {{"&Нет", IDNO}, {"&Да", IDYES}}},
        {MB_RETRYCANCEL, {{"&Отмена", IDCANCEL}, {"&Повтор", IDRETRY}}},
        {MB_ICONWARNING | 9, {{"OK", IDOK}}},  // unknown types show OK alone
    };
    for (const auto& c : cases) {
        for (size_t pick = 0; pick < c.buttons.size(); ++pick) {
            std::vector<ShownButton> shown;
            int result = RunBox(&host, "Текст", "", c.type, [&](HWND box) {
                shown = Buttons(box);
                SendMessageA(GetDlgItem(box, c.buttons[pick].id), BM_CLICK, 0, 0);
            });
            EXPECT_EQ(shown, c.buttons) << "type " << c.type;
            EXPECT_EQ(result, c.buttons[pick].id) << "type " << c.type;
        }
    }
}

// A box that the test's action cannot end fails the test within the run's
// limit and is closed, instead of holding the program until the suite's
// time limit.
TEST_F(MessageBoxTest, ABoxTheActionCannotEndFailsTheRunInsteadOfHanging)
{
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = RunBox(&host, "Текст", "", MB_YESNO, [](HWND) {}, 1000),
                            "the action did not end the modal dialog within 1000 ms");
    EXPECT_EQ(result, -1);
}

TEST_F(MessageBoxTest, EscapeCancelsEvenWithoutACancelButton)
{
    int result = RunBox(&host, "Удалить?", "", MB_YESNO, [](HWND box) {
        PostMessageA(GetFocus() ? GetFocus() : box, WM_KEYDOWN, VK_ESCAPE, 1);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(MessageBoxTest, ButtonsSitInTheBottomBar)
{
    RunBox(&host, "Текст", "", MB_YESNOCANCEL, [](HWND box) {
        RECT client;
        GetClientRect(box, &client);
        for (int id : {IDYES, IDNO, IDCANCEL}) {
            HWND button = GetDlgItem(box, id);
            auto* skinned = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(button));
            ASSERT_NE(skinned, nullptr);
            EXPECT_TRUE(skinned->m_bottomBar);
            RECT r;
            GetWindowRect(button, &r);
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r.top, client.bottom - (r.bottom - r.top) / 2 - 19);
        }
        SendMessageA(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    });
}

TEST_F(MessageBoxTest, ShowsTheApplicationIcon)
{
    // Icon 128 is the program's own: a blue-grey tile with a pale sun in its
    // upper left, drawn into the box's icon control.
    HICON icon = nullptr;
    COLORREF sun = 0, tile = 0;
    RunBox(&host, "Текст", "", MB_OK, [&](HWND box) {
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                icon = HICON(SendMessageA(c, STM_GETICON, 0, 0));
                UpdateWindow(box);
                RECT r;
                GetWindowRect(c, &r);
                sun = WindowPixel(c, r.left + 11, r.top + 11);
                tile = WindowPixel(c, r.left + 28, r.top + 6);
            }
        SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(GetRValue(sun), 220);
    EXPECT_GT(GetRValue(sun), GetBValue(sun) + 20);
    EXPECT_LT(GetRValue(tile), 160);
    EXPECT_GT(GetBValue(tile), GetRValue(tile));
}

TEST_F(MessageBoxTest, TextSplitsIntoTitleAndBodyAtTheFirstNewline)
{
    const struct {
        const char* text;
        const char* caption;
        const char* window, *title, *body;
    } cases[] = {
        {"Error opening file\nThis isn't Veltrane Project file", "", "Veltrane", "Error opening file",
         "This isn't Veltrane Project file"},
        {"Нет файлов", "", "Veltrane", "Veltrane", "Нет файлов"},
        {"\nНачало с новой строки", "Пакет", "Пакет", "Пакет", "\nНачало с новой строки"},
        {"a\nb\nc", "Пакет", "Пакет", "a", "b\nc"},
    };
    for (const auto& c : cases) {
        std::string window, title, body;
        RunBox(&host, c.text, c.caption, MB_OK, [&](HWND box) {
            window = Text(box);
            title = Text(GetDlgItem(box, IDC_MESSAGE_TITLE));
            body = Text(GetDlgItem(box, IDC_MESSAGE_BODY));
            SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(window, c.window) << c.text;
        EXPECT_EQ(title, c.title) << c.text;
        EXPECT_EQ(body, c.body) << c.text;
    }
    // Without a parent an empty caption stays empty.
    CString title, body;
    SplitMessageText("Нет файлов", "", title, body);
    EXPECT_TRUE(title.IsEmpty());
}

// The columns of static h that its text inks: from the first to the last
// column holding a pixel unlike the static's top-left one.
int InkWidth(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    COLORREF background = WindowPixel(h, r.left, r.top);
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y)
            if (WindowPixel(h, x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The width of text in the font of static h, every character shown.
int PlainTextWidth(HWND h, const wchar_t* text)
{
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessageA(h, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, 0, 0};
    DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return r.right;
}

TEST_F(MessageBoxTest, TitleAndBodyShowAmpersandsAsTheyStand)
{
    // Texts with "&" against the same texts without it: the "&" shows and
    // takes its own width. Taken as a prefix it would vanish (and underline
    // the space after it), leaving the inked width of the shorter texts.
    struct Inks {
        int title = 0, body = 0, ampersand = 0;
    };
    auto inks = [&](const char* title, const char* body) {
        Inks got;
        RunBox(&host, (std::string(title) + "\n" + body).c_str(), "", MB_OK, [&](HWND box) {
            UpdateWindow(box);
            got.title = InkWidth(GetDlgItem(box, IDC_MESSAGE_TITLE));
            got.body = InkWidth(GetDlgItem(box, IDC_MESSAGE_BODY));
            got.ampersand = PlainTextWidth(GetDlgItem(box, IDC_MESSAGE_BODY), L"&");
            SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        });
        return got;
    };
    const Inks with = inks("Tom & Jerry", "C:\\Tom & Jerry\\out");
    const Inks without = inks("Tom  Jerry", "C:\\Tom  Jerry\\out");
    ASSERT_GT(with.ampersand, 3);
    EXPECT_NEAR(with.title - without.title, with.ampersand, 1);
    EXPECT_NEAR(with.body - without.body, with.ampersand, 1);
}

}  // namespace
