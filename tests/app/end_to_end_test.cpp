// The program end to end, run inside this test program so that the drop
// handle belongs to the process that opens it: the real application's
// start-up, a real photo dropped on the main frame, the exposure slider moved
// with posted mouse input, Ctrl+S through the accelerators and the system's
// save dialog, and the written file compared with the engine's own output.
#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "AdjustPane.h"
#include "MainFrame.h"
#include "PhotoLoader.h"
#include "RasterImage.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "app_fixtures.h"
#include "gtest_wine.h"
#include "res/resource.h"
#include "test_paths.h"

namespace {

const char kPhoto[] = "nature/FreshFlower.jpg";  // 1600 x 1203

class EndToEndApp : public CVeltraneApp {
public:
    std::vector<std::string> prompts;
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override
    {
        prompts.push_back(prompt);
        return IDNO;
    }
};

EndToEndApp theApp;

TEST(EndToEnd, DropAdjustAndExportThroughTheRunningProgram)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
    vt_test::KeepQuickGuideClosedAtStart();
    theApp.m_pszAppName = "Veltrane";
    std::string commandLine;
    theApp.m_lpCmdLine = &commandLine[0];
    theApp.m_hInstance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(theApp.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CVeltraneView*>(frame->GetActiveView());
    auto* doc = dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    vt_test::RunMessages(300);
    const std::vector<BYTE> wedge(frame->GetAdjustPane().GetHistogram().GetDisplayBuffer().GetBits(),
                                  frame->GetAdjustPane().GetHistogram().GetDisplayBuffer().GetBits() + 4096);
    EXPECT_FALSE(view->GetScrollBarCtrl(SB_HORZ)->IsWindowEnabled());
    EXPECT_FALSE(view->GetScrollBarCtrl(SB_VERT)->IsWindowEnabled());

    // A text file and the photo dropped together: the photo opens, fitted
    // and tone-mapped.
    const std::string photo = vt_test::MatePhoto(kPhoto);
    ASSERT_TRUE(PostMessageA(frame->m_hWnd, WM_DROPFILES, WPARAM(vt_test::MakeDrop({"C:\\notes.txt", photo})), 0));
    vt_test::RunMessages(500);
    ASSERT_TRUE(doc->GetSourceDib().IsValid());
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 1600);
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "FreshFlower.jpg : 1600 x 1203");
    EXPECT_TRUE(doc->IsProcessed());
    EXPECT_LT(view->GetZoom(), 1.0);
    // The histogram filled from the rendering; the scroll bars work.
    EXPECT_NE(std::vector<BYTE>(frame->GetAdjustPane().GetHistogram().GetDisplayBuffer().GetBits(),
                                frame->GetAdjustPane().GetHistogram().GetDisplayBuffer().GetBits() + 4096),
              wedge);
    EXPECT_TRUE(view->GetScrollBarCtrl(SB_HORZ)->IsWindowEnabled());

    // The exposure slider pressed near its right end and released: posted
    // mouse input, as a user's.
    CAdjustPane& pane = frame->GetAdjustPane();
    HWND slider = pane.GetControl(IDC_SLIDER_EXPOSURE)->m_hWnd;
    RECT client;
    GetClientRect(slider, &client);
    const LPARAM at = MAKELPARAM(client.right * 9 / 10, client.bottom / 2);
    PostMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, at);
    vt_test::RunMessages(300);
    EXPECT_TRUE(doc->IsQuickPreview());
    PostMessageA(slider, WM_LBUTTONUP, 0, at);
    vt_test::RunMessages(1200);
    const int position = pane.GetSliderPos(IDC_SLIDER_EXPOSURE);
    EXPECT_GT(position, 130);
    EXPECT_EQ(doc->GetToneSettings().exposure, float(position * 0.01));
    EXPECT_FALSE(doc->IsQuickPreview());
    EXPECT_TRUE(doc->IsProcessed());

    // Ctrl+S: the accelerator, the save dialog answered with a PNG name.
    vt_test::ScratchDir dir;
    vt_test::FileDialogAnswer::Start(dir.Path("export.png"));
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageA(view->m_hWnd, WM_KEYDOWN, 'S', 0x001F0001);
    vt_test::RunMessages(300);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    vt_test::FileDialogAnswer::Stop();
    EXPECT_EQ(vt_test::FileDialogAnswer::answered, 1);

    // The written file is the engine's rendering of the photo at full size
    // with the settings the slider left.
    CRasterImage written;
    ASSERT_EQ(written.Load(vt_test::FileDialogAnswer::path.c_str()), ImageOk);
    CRasterImage expected;
    ASSERT_EQ(LoadPhoto(photo.c_str(), expected), ImageOk);
    vt_test::ToneMap(expected, doc->GetToneSettings(), 1.0);
    ASSERT_EQ(written.GetWidth(), expected.GetWidth());
    ASSERT_EQ(written.GetHeight(), expected.GetHeight());
    ASSERT_EQ(written.GetBufferSize(), expected.GetBufferSize());
    EXPECT_EQ(memcmp(written.GetPixels(), expected.GetPixels(), expected.GetBufferSize()), 0);

    frame->SendMessage(WM_CLOSE);
    vt_test::RunMessages(100);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    theApp.ExitInstance();
}

}  // namespace
