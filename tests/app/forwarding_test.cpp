// The document's calls into the main frame, in order, on a frame that
// records them: a photo opened, a new document, and the document closed.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainFrame.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
#include "res/resource.h"
#include "test_paths.h"

namespace {

std::vector<std::string> g_calls;

class RecordingFrame : public CMainFrame {
public:
    void SetDocument(CVeltraneDoc* doc) override
    {
        g_calls.push_back(doc ? "SetDocument" : "SetDocument(null)");
        CMainFrame::SetDocument(doc);
    }
    void SetCurrentFile(const CString& path) override
    {
        g_calls.push_back("SetCurrentFile " + FileName(path));
        CMainFrame::SetCurrentFile(path);
    }
    void UpdateNavigator() override { g_calls.push_back("UpdateNavigator"); }
    void UpdateHistogram() override
    {
        g_calls.push_back("UpdateHistogram");
        CMainFrame::UpdateHistogram();
    }
    void SetStatusText(const CString& text) override
    {
        g_calls.push_back("SetStatusText " + text.str());
        CMainFrame::SetStatusText(text);
    }
    DECLARE_DYNCREATE(RecordingFrame)

private:
    static std::string FileName(const CString& path) { return path.Mid(path.ReverseFind('\\') + 1).str(); }
};

IMPLEMENT_DYNCREATE(RecordingFrame, CMainFrame)

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Veltrane") { SetRegistryKey("VeltraneForwardingTest"); }
    ~TestApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneForwardingTest"); }
    int DoMessageBox(LPCSTR, UINT, UINT) override { return IDNO; }
};

TestApp theApp;

TEST(Forwarding, DocumentReachesThePanesThroughTheFrameInOrder)
{
    theApp.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVeltraneDoc),
                                                 RUNTIME_CLASS(RecordingFrame), RUNTIME_CLASS(CVeltraneView)));
    CCommandLineInfo info;
    ASSERT_TRUE(theApp.ProcessShellCommand(info));
    auto* frame = dynamic_cast<RecordingFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument());
    frame->MoveWindow(0, 0, 1500, 1000);
    // The view's first update gives the panes the document (the new
    // document came before the frame was the main window).
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SetDocument"}));

    g_calls.clear();
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto("nature/FreshFlower.jpg").c_str()), 1);
    // The panes get the document first; the film strip and the navigator
    // hear of the photo, the fitted region's run recounts the histogram,
    // and the status bar names the photo last.
    ASSERT_GE(g_calls.size(), 5u);
    EXPECT_EQ(g_calls[0], "SetDocument");
    const auto at = [&](const std::string& call) {
        return std::find(g_calls.begin(), g_calls.end(), call) - g_calls.begin();
    };
    EXPECT_LT(at("SetCurrentFile FreshFlower.jpg"), at("UpdateNavigator"));
    EXPECT_LT(at("UpdateNavigator"), at("UpdateHistogram"));
    EXPECT_EQ(g_calls.back(), "SetStatusText FreshFlower.jpg : 1600 x 1203");
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "FreshFlower.jpg : 1600 x 1203");

    // Closing the document clears it from the panes.
    g_calls.clear();
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.back(), "SetDocument(null)");
}

}  // namespace
