// The frame's layout: parts take their room from the client area in the
// order they were added, the view gets what remains.
#include <windows.h>

#include <string>
#include <vector>

#include "gtest_wine.h"
#include "platform/framework/frame.h"

namespace {

// Takes `size` pixels from one edge and records the rectangle it was offered.
class EdgePart : public CFrameLayoutPart {
public:
    EdgePart(std::vector<std::string>* log, const char* name, int edge, int size)
        : m_log(log), m_name(name), m_edge(edge), m_size(size)
    {
    }
    void LayoutInFrame(CRect& remaining) override
    {
        offered = remaining;
        m_log->push_back(m_name);
        switch (m_edge) {
        case 0: remaining.top += m_size; break;
        case 1: remaining.bottom -= m_size; break;
        case 2: remaining.left += m_size; break;
        default: remaining.right -= m_size; break;
        }
    }
    CRect offered;

private:
    std::vector<std::string>* m_log;
    const char* m_name;
    int m_edge, m_size;
};

struct FrameWithView {
    FrameWithView()
    {
        frame = new CFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "layout", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame,
                    AFX_IDW_PANE_FIRST);
        frame->GetClientRect(&client);
    }
    ~FrameWithView() { frame->DestroyWindow(); }

    CRect ViewRect() const
    {
        CRect r;
        view.GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    }

    CFrameWnd* frame;
    CWnd view;
    CRect client;
};

TEST(FrameLayout, PartsTakeRoomInTheOrderAddedAndTheViewGetsTheRest)
{
    FrameWithView f;
    std::vector<std::string> log;
    EdgePart bars(&log, "bars", 0, 30), status(&log, "status", 1, 20), panes(&log, "panes", 2, 100);
    f.frame->AddLayoutPart(&bars);
    f.frame->AddLayoutPart(&status);
    f.frame->AddLayoutPart(&panes);
    f.frame->AddLayoutPart(&bars);  // already there: still once, first
    f.frame->RecalcLayout();

    EXPECT_EQ(log, (std::vector<std::string>{"bars", "status", "panes"}));
    // Each part sees what the parts before it left: the panes sit inside
    // the bars and the status bar.
    EXPECT_EQ(status.offered, CRect(0, 30, f.client.right, f.client.bottom));
    EXPECT_EQ(panes.offered, CRect(0, 30, f.client.right, f.client.bottom - 20));
    EXPECT_EQ(f.ViewRect(), CRect(100, 30, f.client.right, f.client.bottom - 20));

    f.frame->RemoveLayoutPart(&status);
    log.clear();
    f.frame->RecalcLayout();
    EXPECT_EQ(log, (std::vector<std::string>{"bars", "panes"}));
    EXPECT_EQ(f.ViewRect(), CRect(100, 30, f.client.right, f.client.bottom));
    f.frame->RemoveLayoutPart(&bars);
    f.frame->RemoveLayoutPart(&panes);
}

TEST(FrameLayout, PartsThatAskForMoreThanThereIsLeaveTheViewEmptyNotInverted)
{
    FrameWithView f;
    std::vector<std::string> log;
    EdgePart huge(&log, "huge", 2, 5000), after(&log, "after", 0, 10);
    f.frame->AddLayoutPart(&huge);
    f.frame->AddLayoutPart(&after);
    f.frame->RecalcLayout();
    EXPECT_EQ(after.offered.Width(), 0);
    EXPECT_GE(after.offered.left, f.client.left);
    CRect view = f.ViewRect();
    EXPECT_EQ(view.Width(), 0);
    EXPECT_GE(view.Height(), 0);
    f.frame->RemoveLayoutPart(&huge);
    f.frame->RemoveLayoutPart(&after);
}

}  // namespace
