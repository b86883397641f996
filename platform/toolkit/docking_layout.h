// DockingLayout: where every pane of a docking-pane manager is. Panes live in
// groups; a group is either docked along one edge of the frame's free area
// or floating in a window of its own, and shows its panes as tabs (one of
// them in front). A closed pane belongs to no group and remembers the edge
// and size it goes back to when it is shown again.
//
// Docked groups claim their strips in order: the first takes the whole
// length of its edge, the next what is left, and so on; the view gets the
// rest. So panes created left, right, then bottom give a bottom strip
// between the two side strips.
//
// Plain C++ without Win32 types: the manager keeps its live arrangement in
// one, layouts taken and applied are copies, and the stored form is read
// and written by docking_layout_store.h.
#pragma once

#include <cstdint>
#include <vector>

namespace docking {

enum Side : int {
    SideLeft = 0,
    SideRight = 1,
    SideTop = 2,
    SideBottom = 3,
    SideFloating = 4,
};

// A rectangle: client coordinates of the frame for docked strips, screen
// coordinates for floating windows.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Box& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct Group {
    Side side = SideLeft;
    // Docked: the strip's thickness (width at the left and right, height at
    // the top and bottom), splitter included.
    int size = 0;
    // Floating: the window's rectangle on the screen.
    Box floating;
    // The pane in front.
    std::uint32_t selected = 0;
};

struct PaneEntry {
    std::uint32_t id = 0;
    // Index into the groups, or -1 while the pane is closed.
    int group = -1;
    // Where the pane was last docked: it goes back there when it is shown
    // after being closed, or docked again from a floating window.
    Side lastSide = SideLeft;
    int lastSize = 0;
};

// Limits of every layout, checked whenever one comes from outside.
const int MaxPanes = 64;
const int MaxGroups = MaxPanes;
const int MaxExtent = 10000;       // thickness of a strip, size of a window
const int MaxCoordinate = 32000;   // screen coordinates of a floating window
const int MaxPaneId = 0xFFFF;
// Thickness of the splitter at a docked strip's inner edge.
const int SplitterSize = 4;

class DockingLayout {
public:
    std::vector<Group> groups;
    // Panes in tab order within each group.
    std::vector<PaneEntry> panes;

    // Whether every count, index, id, side and size is within the limits
    // and consistent: unique ids, each group has a pane, each group's front
    // pane is one of its own.
    bool IsValid() const;

    const PaneEntry* Find(std::uint32_t id) const;
    bool Contains(std::uint32_t id) const { return Find(id) != nullptr; }
    // A pane the layout lacks counts as closed.
    bool IsClosed(std::uint32_t id) const;
    // The panes of a group in tab order.
    std::vector<std::uint32_t> PanesOf(int group) const;
    int GroupOf(std::uint32_t id) const;

    // Adds a pane in a new group: docked innermost on side with the given
    // thickness, or floating at box. FALSE when the id is there already, the
    // layout is full or the arguments are out of range.
    bool AddDocked(std::uint32_t id, Side side, int size);
    bool AddFloating(std::uint32_t id, const Box& box, Side lastSide, int lastSize);
    // Moves a pane out of its group into a new one. Docking puts the new
    // strip outermost on its side (where the user dropped it, at the
    // frame's edge); size 0 takes the pane's remembered size.
    bool Dock(std::uint32_t id, Side side, int size = 0);
    bool Float(std::uint32_t id, const Box& box);
    // Moves a pane into another group as its last tab, in front.
    bool JoinGroup(std::uint32_t id, int group);
    // Closing remembers where the pane was docked; showing a closed pane
    // docks it there again (innermost) and brings it to the front of its
    // group.
    bool Close(std::uint32_t id);
    bool Show(std::uint32_t id);
    bool Select(std::uint32_t id);
    // A docked group's new thickness, kept between 0 and MaxExtent.
    bool Resize(int group, int size);
    bool MoveFloating(int group, const Box& box);
    // The pane's removal from the layout.
    bool Remove(std::uint32_t id);

    // Lays the docked groups out in area. boxes receives one box per group
    // (empty for floating groups), rest what is left for the view. Strips
    // never take more than what remains of the area.
    void Arrange(const Box& area, std::vector<Box>& boxes, Box& rest) const;

    bool operator==(const DockingLayout& o) const;

private:
    // A new group holding the new pane id; FALSE as for AddDocked.
    bool Add(std::uint32_t id, const Group& group, Side lastSide, int lastSize);
    int NewGroup(const Group& group);
    // Takes a pane out of its group, deleting the group when it empties
    // and keeping the front pane of what remains.
    void Detach(PaneEntry& pane);
    PaneEntry* FindEntry(std::uint32_t id);
};

}  // namespace docking
