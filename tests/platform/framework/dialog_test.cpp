// Dialogs from a template: modal loops ended by posted commands and keys,
// PreTranslateMessage along the parent chain in modal and modeless loops,
// data exchange both ways including a bad number, and notifications
// reflected to the controls that sent them.
#include <windows.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gtest_wine.h"
#include "message_box_closer.h"
#include "platform/framework/controls.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dc.h"
#include "platform/framework/dialog.h"
#include "test_ids.h"
#include "user_input.h"

namespace {

// Posted to the dialog to run nextStep; OnNextStep handles it ahead of input waiting in the queue.
const UINT kNextStep = WM_APP + 2;
// Fires repeatedly until the dialog is visible, then runs afterShow once.
const UINT_PTR kShownTimer = 1;
// Single-shot timer behind StepLater.
const UINT_PTR kStepTimer = 2;
// Painted by SwatchButton::DrawItem; the test reads a pixel back to see the paint landed.
const COLORREF kSwatchColour = RGB(200, 30, 40);
const COLORREF kNameFieldColour = RGB(203, 207, 218);

// Shared log of handler calls; tests clear it before the part they check.
std::vector<std::string> g_log;

// A button that sees its own click first and lets the parent see it too.
class ApplyButton : public CButton {
protected:
    // The _EX form passes the notification on when the handler returns FALSE, so the dialog's
    // OnApply still runs after this one.
    afx_msg BOOL OnReflectedClick()
    {
        g_log.push_back("apply reflected");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ApplyButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// An owner-drawn button that paints itself and keeps its clicks.
class SwatchButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        CDC* dc = CDC::FromHandle(item->hDC);
        dc->FillSolidRect(&item->rcItem, kSwatchColour);
        ++draws;
    }
    int draws = 0;

protected:
    // The plain reflect form keeps the click: the dialog's OnSwatch is never reached, and no
    // "parent swatch" appears.
    afx_msg void OnReflectedClick() { g_log.push_back("swatch reflected"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SwatchButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// An edit that chooses its own colours and watches the keys meant for it.
class NameEdit : public CEdit {
public:
    NameEdit() : m_brush(kNameFieldColour) {}
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // The key code is logged; with FALSE returned, the loop goes on to offer the key to the
        // dialog's filter.
        if (msg->message == WM_KEYDOWN)
            g_log.push_back("edit pretranslate " + std::to_string(msg->wParam));
        return FALSE;
    }

    // The characters the edit's own handlers saw, typed and with Alt.
    std::u16string chars, sysChars;

protected:
    // Reflected from the dialog's WM_CTLCOLOREDIT (kind logged as 1). The brush returned here is
    // what the dialog answers for this edit.
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind)
    {
        dc->SetBkColor(kNameFieldColour);
        g_log.push_back("edit ctlcolor " + std::to_string(kind));
        return m_brush;
    }
    // The character is kept as UTF-16, and Default still lets the edit insert it; without Default
    // the typed text would not appear.
    afx_msg void OnChar(UINT ch, UINT, UINT)
    {
        chars += char16_t(ch);
        Default();
    }
    // Alt characters are recorded, and 0 is returned without default handling.
    afx_msg LRESULT OnSysChar(WPARAM ch, LPARAM)
    {
        sysChars += char16_t(ch);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brush;
};

BEGIN_MESSAGE_MAP(NameEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_CHAR()
    ON_MESSAGE(WM_SYSCHAR, OnSysChar)
END_MESSAGE_MAP()

class ReflectingBar : public CScrollBar {
protected:
    afx_msg void HScroll(UINT code, UINT) { g_log.push_back("bar hscroll " + std::to_string(code)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingBar, CScrollBar)
    ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

class FormDialog : public CDialog {
public:
    // The label brush is pure green, separate from the edit's field colour.
    FormDialog() : CDialog(IDD_FORM), m_labelBrush(RGB(0, 255, 0)) {}

    // Start values that the first exchange shows: 640, "Фото", Keep checked, the second radio
    // (index 1) and the third format (index 2).
    int m_number = 640;
    CString m_name = "Фото";
    int m_keep = 1;
    int m_size = 1;
    int m_format = 2;
    // When set, PreTranslateMessage eats Escape before the dialog manager sees it.
    bool m_swallowEscape = false;
    // Set when OnOK returns with the dialog still visible; the test reads that as validation
    // refusing the values.
    bool m_okRefused = false;
    int numberChanges = 0;
    // Test steps: in OnInitDialog, once the dialog shows, at a posted
    // kNextStep (or a little later: StepLater), after OK was refused.
    std::function<void(FormDialog&)> onInit, afterShow, nextStep, afterFailedOK;

    // Runs nextStep after the input waiting in the queue, unlike a posted
    // message, which comes before it.
    void StepLater() { SetTimer(kStepTimer, 20); }

    CSliderCtrl m_slider;
    ApplyButton m_apply;
    SwatchButton m_swatch;
    NameEdit m_nameEdit;
    ReflectingBar m_bar;
    CComboBox m_formats;

protected:
    void PreSubclassWindow() override
    {
        // Whether the template's controls exist and the window has a size at subclassing time.
        CRect client;
        GetClientRect(&client);
        g_log.push_back(std::string("presubclass") +
                        (GetDlgItem(IDC_NUMBER) && client.Width() > 0 ? " complete" : ""));
    }
    // The controls are attached before the values move. The combo is filled only when loading into
    // an empty list, so a repeated UpdateData(FALSE) adds no duplicates. It is filled before
    // DDX_CBIndex, so index 2 already exists.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_SLIDER, m_slider);
        DDX_Control(dx, IDC_APPLY, m_apply);
        DDX_Control(dx, IDC_SWATCH, m_swatch);
        DDX_Control(dx, IDC_NAME, m_nameEdit);
        DDX_Control(dx, IDC_BAR, m_bar);
        DDX_Control(dx, IDC_FORMAT, m_formats);
        if (!dx->m_bSaveAndValidate && m_formats.GetCount() == 0) {
            for (const char* item : {"*.jpg", "*.png", "*.tif"})
                m_formats.AddString(item);
        }
        DDX_Text(dx, IDC_NUMBER, m_number);
        DDX_Text(dx, IDC_NAME, m_name);
        DDX_Check(dx, IDC_KEEP, m_keep);
        DDX_Radio(dx, IDC_RADIO1, m_size);
        DDX_CBIndex(dx, IDC_FORMAT, m_format);
    }
    BOOL OnInitDialog() override
    {
        g_log.push_back("initdialog");
        // The base class runs the first exchange, which loads the values; onInit below already
        // sees them in the controls.
        CDialog::OnInitDialog();
        SetTimer(kShownTimer, 10);
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void OnOK() override
    {
        // CDialog::OnOK saves with validation and closes only on success.
        CDialog::OnOK();
        if (IsWindowVisible() && afterFailedOK) {
            m_okRefused = true;
            afterFailedOK(*this);
        }
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN) {
            g_log.push_back("dialog pretranslate " + std::to_string(msg->wParam));
            // Returning TRUE here keeps Escape from the base filter and so from the dialog
            // manager.
            if (msg->wParam == VK_ESCAPE && m_swallowEscape)
                return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    // A modal dialog shows once its loop first runs out of messages.
    afx_msg void OnTimer(UINT id)
    {
        // Killed before running the step so it fires once; the step may start it again through
        // StepLater.
        if (id == kStepTimer) {
            KillTimer(kStepTimer);
            OnNextStep(0, 0);
            return;
        }
        // The shown timer can fire before a modal dialog becomes visible; it keeps running until
        // then.
        if (id != kShownTimer || !IsWindowVisible())
            return;
        KillTimer(kShownTimer);
        if (afterShow)
            afterShow(*this);
    }
    afx_msg LRESULT OnNextStep(WPARAM, LPARAM)
    {
        if (nextStep)
            nextStep(*this);
        return 0;
    }
    afx_msg void OnApply() { g_log.push_back("parent apply"); }
    afx_msg void OnNumberChange() { ++numberChanges; }
    afx_msg void OnSwatch() { g_log.push_back("parent swatch"); }
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
    {
        // Only the label gets the green brush; every other control falls back to CDialog's
        // handling.
        if (kind == CTLCOLOR_STATIC && wnd->GetDlgCtrlID() == IDC_LABEL) {
            g_log.push_back("parent ctlcolor label");
            return m_labelBrush;
        }
        return CDialog::OnCtlColor(dc, wnd, kind);
    }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        // Logs only for m_bar; a message from the dialog's own bar carries no bar object, so
        // nothing is logged for it.
        if (bar == &m_bar)
            g_log.push_back("parent hscroll " + std::to_string(code));
        CDialog::OnHScroll(code, pos, bar);
    }
    // The value stored in *result becomes the WM_NOTIFY send's return value, which the test
    // expects to be 5.
    afx_msg void OnLabelClick(NMHDR* header, LRESULT* result)
    {
        g_log.push_back("notify " + std::to_string(header->idFrom));
        *result = 5;
    }
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_labelBrush;
};

BEGIN_MESSAGE_MAP(FormDialog, CDialog)
    ON_WM_TIMER()
    ON_MESSAGE(kNextStep, OnNextStep)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
    ON_EN_CHANGE(IDC_NUMBER, OnNumberChange)
    ON_BN_CLICKED(IDC_SWATCH, OnSwatch)
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_NOTIFY(NM_CLICK, IDC_LABEL, OnLabelClick)
END_MESSAGE_MAP()

CString ItemText(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}

TEST(Dialog, ModalRunExchangesDataBothWaysAndEndsByPostedCommand)
{
    g_log.clear();
    FormDialog dialog;
    CString shown, name;
    int keepShown = -1, radio2 = -1, formatShown = -1;
    dialog.onInit = [&](FormDialog& d) {
        shown = ItemText(d, IDC_NUMBER);
        name = ItemText(d, IDC_NAME);
        keepShown = int(d.IsDlgButtonChecked(IDC_KEEP));
        radio2 = int(d.IsDlgButtonChecked(IDC_RADIO2));
        formatShown = d.m_formats.GetCurSel();
        // The spaces around the number are accepted; the saved value is -15.
        d.SetDlgItemText(IDC_NUMBER, " -15 ");
        d.SetDlgItemText(IDC_NAME, "Новое имя");
        d.CheckDlgButton(IDC_KEEP, BST_UNCHECKED);
        // Choosing the third radio saves m_size as 2.
        d.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO3);
        d.m_formats.SetCurSel(0);
        // Posted rather than sent, so OK runs from the modal loop after OnInitDialog has returned;
        // it triggers the saving exchange.
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(shown, "640");
    EXPECT_EQ(name, "Фото");
    EXPECT_EQ(keepShown, 1);
    EXPECT_EQ(radio2, 1);
    EXPECT_EQ(formatShown, 2);
    EXPECT_EQ(dialog.m_number, -15);
    EXPECT_EQ(dialog.m_name, "Новое имя");
    EXPECT_EQ(dialog.m_keep, 0);
    EXPECT_EQ(dialog.m_size, 2);
    EXPECT_EQ(dialog.m_format, 0);
    ASSERT_GE(g_log.size(), 2u);
    // The object saw the complete dialog before WM_INITDIALOG.
    EXPECT_EQ(g_log[0], "presubclass complete");
    EXPECT_EQ(g_log[1], "initdialog");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // DoModal leaves the dialog wrapper and its attached control wrappers without windows.
    EXPECT_EQ(dialog.m_slider.m_hWnd, nullptr);  // the controls went with the dialog
}

TEST(Dialog, BadNumberIsReportedAndTheValueKept)
{
    // Closes each validation message box and keeps its text.
    MessageBoxCloser closer;
    FormDialog dialog;
    HWND focus = nullptr;
    HWND numberEdit = nullptr;
    DWORD selection = 0;
    dialog.afterShow = [&](FormDialog& d) {
        numberEdit = d.GetDlgItem(IDC_NUMBER)->m_hWnd;
        // "12x" is not a whole number, so OK must refuse it.
        d.SetDlgItemText(IDC_NUMBER, "12x");
        d.PostMessage(WM_COMMAND, IDOK);
    };
    dialog.afterFailedOK = [&](FormDialog& d) {
        focus = GetFocus();
        selection = DWORD(SendMessageA(numberEdit, EM_GETSEL, 0, 0));
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.m_okRefused);
    // The refused text never reaches m_number, which keeps 640.
    EXPECT_EQ(dialog.m_number, 640);
    ASSERT_EQ(MessageBoxCloser::Texts().size(), 1u);
    EXPECT_EQ(MessageBoxCloser::Texts()[0], "Введите целое число.");
    EXPECT_EQ(focus, numberEdit);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 3);  // the whole text selected for retyping
}

TEST(Dialog, WholeNumbersAreReadStrictly)
{
    MessageBoxCloser closer;
    struct Case {
        const char* text;
        BOOL ok;
        int value;
    } cases[] = {
        {"0", TRUE, 0},           {" +7 ", TRUE, 7},           {"-2147483648", TRUE, INT_MIN},
        {"2147483647", TRUE, INT_MAX}, {"2147483648", FALSE, 0}, {"-2147483649", FALSE, 0},
        {"", FALSE, 0},           {"1 2", FALSE, 0},           {"-", FALSE, 0},
        {"3.5", FALSE, 0},        {"٣", FALSE, 0},
    };
    FormDialog dialog;
    std::vector<std::string> failures;
    dialog.onInit = [&](FormDialog& d) {
        for (const Case& c : cases) {
            // Reset before each case so that a refused one can be seen to leave the member
            // unchanged.
            d.m_number = -99;
            d.SetDlgItemText(IDC_NUMBER, c.text);
            BOOL ok = d.UpdateData(TRUE);
            int want = c.ok ? c.value : -99;
            if (ok != c.ok || d.m_number != want)
                failures.push_back(c.text);
        }
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(failures.empty()) << failures.front();
    // Seven of the cases are refused, and each produced one message box.
    EXPECT_EQ(MessageBoxCloser::Texts().size(), 7u);  // one message per refused text
}

TEST(Dialog, NotificationsAreReflectedToTheirControls)
{
    g_log.clear();
    FormDialog dialog;
    std::vector<std::string> clicks, colours, scrolls;
    int draws = 0;
    LRESULT notifyResult = 0, editBrush = 0, numberBrush = 0;
    HBRUSH labelBrush = nullptr;
    COLORREF swatchPixel = 0;
    int sliderAfterKey = -1;
    int numberChanges = 0;
    dialog.afterShow = [&](FormDialog& d) {
        g_log.clear();
        // Apply logs its reflected handler, then the dialog's handler; the swatch logs only its
        // own.
        SendMessageA(d.m_apply.m_hWnd, BM_CLICK, 0, 0);
        SendMessageA(d.m_swatch.m_hWnd, BM_CLICK, 0, 0);
        clicks = g_log;

        g_log.clear();
        CClientDC dc(&d);
        // For the wrapped edit, the dialog's WM_CTLCOLOREDIT is reflected to NameEdit. The
        // IDC_NUMBER edit has no wrapper, so it gets the dialog's default brush. The label goes to
        // the dialog's OnCtlColor.
        editBrush = d.SendMessage(WM_CTLCOLOREDIT, WPARAM(dc.m_hDC), LPARAM(d.m_nameEdit.m_hWnd));
        numberBrush = d.SendMessage(WM_CTLCOLOREDIT, WPARAM(dc.m_hDC),
                                    LPARAM(d.GetDlgItem(IDC_NUMBER)->m_hWnd));
        labelBrush = HBRUSH(d.SendMessage(WM_CTLCOLORSTATIC, WPARAM(dc.m_hDC),
                                          LPARAM(d.GetDlgItem(IDC_LABEL)->m_hWnd)));
        colours = g_log;

        g_log.clear();
        // With the bar's handle, the dialog's handler logs first and the bar's reflected one
        // after. With no handle, as in the next message, neither logs.
        d.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), LPARAM(d.m_bar.m_hWnd));
        d.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);  // the dialog's own bar
        scrolls = g_log;

        int before = d.m_swatch.draws;
        // Repainting sends the owner-draw request, which DrawItem handles once; the pixel at (5,
        // 5) then shows its colour.
        d.m_swatch.RedrawWindow();
        CClientDC swatchDC(&d.m_swatch);
        swatchPixel = swatchDC.GetPixel(5, 5);
        draws = d.m_swatch.draws - before;

        int changesBefore = d.numberChanges;
        // Setting the text sends one EN_CHANGE.
        d.SetDlgItemText(IDC_NUMBER, "77");
        numberChanges = d.numberChanges - changesBefore;

        // Fields are the sender's window, its id and the notification code.
        NMHDR header = {d.GetDlgItem(IDC_LABEL)->m_hWnd, IDC_LABEL, UINT(NM_CLICK)};
        notifyResult = d.SendMessage(WM_NOTIFY, IDC_LABEL, LPARAM(&header));

        // The trackbar under its wrapper keeps its own keyboard handling.
        d.m_slider.SetRange(0, 10);
        d.m_slider.SetPos(3);
        // VK_RIGHT moves the position from 3 to 4.
        d.m_slider.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        sliderAfterKey = d.m_slider.GetPos();
        d.EndDialog(IDABORT);
    };
    EXPECT_EQ(dialog.DoModal(), IDABORT);

    EXPECT_EQ(clicks, (std::vector<std::string>{"apply reflected", "parent apply",
                                                "swatch reflected"}));
    EXPECT_EQ(colours, (std::vector<std::string>{"edit ctlcolor 1", "parent ctlcolor label"}));
    EXPECT_NE(editBrush, 0);
    EXPECT_NE(numberBrush, 0);
    EXPECT_NE(numberBrush, editBrush);  // an edit without object gets the default
    EXPECT_NE(labelBrush, nullptr);
    EXPECT_EQ(scrolls, (std::vector<std::string>{"parent hscroll 1", "bar hscroll 1"}));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(swatchPixel, kSwatchColour);
    EXPECT_EQ(notifyResult, 5);
    EXPECT_EQ(sliderAfterKey, 4);
    EXPECT_EQ(numberChanges, 1);  // the edit's EN_CHANGE reached the dialog's map
}

TEST(Dialog, ModalLoopOffersKeysToTheControlThenTheDialog)
{
    FormDialog dialog;
    dialog.m_swallowEscape = true;
    std::vector<std::string> seen;
    bool stillOpen = false;
    dialog.afterShow = [&](FormDialog& d) {
        g_log.clear();
        // Escape is swallowed by the dialog's filter: the dialog stays open.
        d.m_nameEdit.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        // Posted after the key, so nextStep runs once the key has been handled.
        d.PostMessage(kNextStep);
    };
    dialog.nextStep = [&](FormDialog& d) {
        seen = g_log;
        stillOpen = d.IsWindowVisible();
        // Without the filter Escape reaches the dialog manager: IDCANCEL.
        d.m_swallowEscape = false;
        // Now the dialog manager gets the Escape and ends the dialog with IDCANCEL.
        d.m_nameEdit.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(seen, (std::vector<std::string>{"edit pretranslate 27", "dialog pretranslate 27"}));
}

TEST(Dialog, TypedTextReachesItsEditsIntact)
{
    // Cyrillic, a character of three UTF-8 bytes and one of a surrogate
    // pair, typed into the dialog's subclassed edit, then into its plain one.
    const std::string typed = "Мой пресет € 😀";
    // The subclassed edit comes first; the plain edit second.
    const int edits[] = {IDC_NAME, IDC_NUMBER};
    std::vector<std::string> shown;
    DWORD deadline = 0;
    FormDialog dialog;
    // Each round clears the edit, focuses it and queues the keys. The read is scheduled through
    // StepLater so it runs after the typed input; a posted message would run before it.
    auto typeInto = [&](FormDialog& d, int id) {
        d.SetDlgItemText(id, "");
        vt_test::FocusForTyping(d.GetDlgItem(id)->m_hWnd);
        vt_test::TypeText(typed);
        deadline = GetTickCount() + 10000;
        d.StepLater();
    };
    dialog.afterShow = [&](FormDialog& d) { typeInto(d, edits[0]); };
    dialog.nextStep = [&](FormDialog& d) {
        // Each edit is read once its text is complete or the time is up.
        int id = edits[shown.size()];
        std::string text = vt_test::WindowTextUtf8(d.GetDlgItem(id)->m_hWnd);
        // The signed difference stays right across a tick-count wrap; the read is retried until
        // the text matches or ten seconds pass.
        if (text != typed && int(deadline - GetTickCount()) > 0) {
            d.StepLater();
            return;
        }
        shown.push_back(text);
        if (shown.size() < std::size(edits))
            typeInto(d, edits[shown.size()]);
        else
            d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{typed, typed}));
    // The emoji reaches OnChar as a surrogate pair, kept in order in the UTF-16 string; only the
    // first round typed into this edit.
    EXPECT_EQ(dialog.m_nameEdit.chars, u"Мой пресет € \U0001F600");  // its handler sees UTF-16
}

TEST(Dialog, KeysTypedWithAltReachTheEditsHandlerInUtf16)
{
    // Alt with the Russian layout's "№" key, and with "€": characters of
    // three UTF-8 bytes. (Wine puts the Alt flag, 0x2000, into the character
    // of a Unicode key; these two have that bit already.)
    DWORD deadline = 0;
    FormDialog dialog;
    dialog.afterShow = [&](FormDialog& d) {
        vt_test::FocusForTyping(d.m_nameEdit.m_hWnd);
        // Held with Alt, the keys arrive as WM_SYSCHAR, so OnSysChar records them and OnChar sees
        // nothing.
        vt_test::TypeText("№€", {VK_MENU});
        deadline = GetTickCount() + 10000;
        d.StepLater();
    };
    dialog.nextStep = [&](FormDialog& d) {
        // Waits until both characters arrive or ten seconds pass.
        if (d.m_nameEdit.sysChars.size() < 2 && int(deadline - GetTickCount()) > 0) {
            d.StepLater();
            return;
        }
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_nameEdit.sysChars, u"№€");
    EXPECT_EQ(dialog.m_nameEdit.chars, u"");
}

TEST(Dialog, ModalDialogWithoutAPositionOpensCentredOverItsOwnerInsideTheWorkArea)
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const struct {
        const char* name;
        CRect owner;
        bool placedByInit;
    } cases[] = {
        {"owner in the middle", CRect(300, 200, 900, 700), false},
        {"owner at the bottom right", CRect(area.right - 120, area.bottom - 80, area.right, area.bottom), false},
        {"placed by OnInitDialog", CRect(300, 200, 900, 700), true},
    };
    for (const auto& c : cases) {
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "Владелец", WS_POPUP | WS_VISIBLE, c.owner.left,
                                   c.owner.top, c.owner.Width(), c.owner.Height(), nullptr, nullptr));
        FormDialog dialog;
        // Makes the window the dialog's owner for centring.
        dialog.m_pParentWnd = &owner;
        if (c.placedByInit)
            dialog.onInit = [](FormDialog& d) {
                // A position set in OnInitDialog is kept, not replaced by centring.
                d.SetWindowPos(nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            };
        CRect shown;
        dialog.afterShow = [&](FormDialog& d) {
            d.GetWindowRect(&shown);
            d.PostMessage(WM_COMMAND, IDCANCEL);
        };
        dialog.DoModal();
        if (c.placedByInit) {
            EXPECT_EQ(shown.TopLeft(), CPoint(20, 30)) << c.name;
            continue;
        }
        CRect inside;
        IntersectRect(&inside, &shown, &area);
        // The whole dialog lies inside the work area.
        EXPECT_EQ(inside, shown) << c.name;
        // An owner in the bottom-right corner would push a centred dialog out of the work area, so
        // it is moved into that corner instead.
        if (c.owner.right < area.right) {
            EXPECT_NEAR(shown.CenterPoint().x, c.owner.CenterPoint().x, 1) << c.name;
            EXPECT_NEAR(shown.CenterPoint().y, c.owner.CenterPoint().y, 1) << c.name;
        } else {
            EXPECT_EQ(shown.BottomRight(), CPoint(area.right, area.bottom)) << c.name;
        }
        // Each case destroys its owner before the next case makes a new one.
        owner.DestroyWindow();
    }
}

}  // namespace
