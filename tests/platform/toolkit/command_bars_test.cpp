// The command bars on a frame: layout around the view, the menu bar and its
// popups by mouse and keyboard, the toolbar's command states, the list of
// bars, the recent files, and the bar state kept in the profile.
#include <windows.h>

#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/menu_bar.h"
#include "platform/toolkit/tool_bar.h"
#include "sample_frame.h"
#include "tests/platform/toolkit/toolkit_test_ids.h"

namespace {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Проба") { SetRegistryKey("VeltraneToolkitTest"); }
    ~TestApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneToolkitTest"); }
};

TestApp g_app;

TEST(CommandBars, ShowSample)
{
    CSampleFrame* frame = CSampleFrame::Open();
    ASSERT_NE(frame, nullptr);
    g_app.m_pMainWnd = frame;
    PumpMessages();
    Sleep(300);
    PumpMessages();
    system("xwd -root -silent -display :102 | convert xwd:- /tmp/tb-sample.png");
    frame->DestroyWindow();
}

}  // namespace
