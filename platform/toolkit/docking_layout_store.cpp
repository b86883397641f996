/*
 * Converts a DockingLayout to and from the named, versioned values described in its header.
 * ReadLayout checks the version and counts first, then reads and parses one text per group and per
 * pane into fixed arrays. It builds a separate layout and gives it to out only after IsValid
 * accepts it, so out stays empty on any failure. WriteLayout refuses an invalid layout, then
 * writes the counts followed by the group and pane texts in index order.
 */
#include "docking_layout_store.h"

#include <cstdio>

namespace docking {

namespace {

// Splits text into exactly count decimal integers separated by single
// spaces, each within [-999999, 999999]; FALSE on anything else.
bool ParseNumbers(const std::string& text, int* numbers, int count)
{
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Exactly one space is allowed between numbers, so a leading, doubled or trailing
            // space fails.
            if (at >= text.size() || text[at] != ' ')
                return false;
            ++at;
        }
        bool negative = at < text.size() && text[at] == '-';
        if (negative)
            ++at;
        int digits = 0;
        long value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // The six-digit cap keeps each value within plus or minus 999999, well inside int;
            // even 0000001 is rejected for its seven digits.
            if (++digits > 6)
                return false;
            value = value * 10 + (text[at] - '0');
            ++at;
        }
        // A lone minus sign or an empty field fails here.
        if (digits == 0)
            return false;
        numbers[i] = int(negative ? -value : value);
    }
    // Anything after the last number fails; for example, "1 2 3" with count 2.
    return at == text.size();
}

std::string Indexed(const char* prefix, int index)
{
    char name[32];
    // For example, "Group" and 3 give "Group3".
    std::snprintf(name, sizeof name, "%s%d", prefix, index);
    return name;
}

}  // namespace

bool ReadLayout(LayoutValueSource& source, DockingLayout& out)
{
    // out is cleared first, so every early return leaves it empty.
    out = DockingLayout();
    std::uint32_t version = 0, groupCount = 0, paneCount = 0;
    // The counts are bounded before either loop, so reading stops after at most MaxGroups and
    // MaxPanes values.
    if (!source.ReadNumber("Version", version) || version != LayoutVersion ||
        !source.ReadNumber("Groups", groupCount) || groupCount > std::uint32_t(MaxGroups) ||
        !source.ReadNumber("Panes", paneCount) || paneCount > std::uint32_t(MaxPanes))
        return false;

    DockingLayout layout;
    std::string text;
    for (int g = 0; g < int(groupCount); ++g) {
        int v[7];
        if (!source.ReadText(Indexed("Group", g).c_str(), text) || text.size() > MaxTextBytes ||
            !ParseNumbers(text, v, 7))
            return false;
        // Only the side range and a positive front id are checked here; sizes, boxes and whether
        // the front pane fits its group are left to IsValid.
        if (v[0] < SideLeft || v[0] > SideFloating || v[6] <= 0)
            return false;
        Group group;
        group.side = Side(v[0]);
        group.size = v[1];
        group.floating = Box{v[2], v[3], v[4], v[5]};
        group.selected = std::uint32_t(v[6]);
        layout.groups.push_back(group);
    }
    for (int i = 0; i < int(paneCount); ++i) {
        int v[4];
        if (!source.ReadText(Indexed("Pane", i).c_str(), text) || text.size() > MaxTextBytes ||
            !ParseNumbers(text, v, 4))
            return false;
        // lastSide must be a docked edge; the group index, lastSize and id uniqueness are left to
        // IsValid.
        if (v[0] <= 0 || v[2] < SideLeft || v[2] > SideBottom)
            return false;
        PaneEntry pane;
        pane.id = std::uint32_t(v[0]);
        pane.group = v[1];
        pane.lastSide = Side(v[2]);
        pane.lastSize = v[3];
        layout.panes.push_back(pane);
    }
    if (!layout.IsValid())
        return false;
    out = layout;
    return true;
}

bool WriteLayout(const DockingLayout& layout, LayoutValueSink& sink)
{
    if (!layout.IsValid())
        return false;
    if (!sink.WriteNumber("Version", LayoutVersion) ||
        !sink.WriteNumber("Groups", std::uint32_t(layout.groups.size())) ||
        !sink.WriteNumber("Panes", std::uint32_t(layout.panes.size())))
        return false;
    // The widest group text is seven numbers of at most 11 characters plus six spaces, far below
    // MaxTextBytes.
    char text[MaxTextBytes];
    for (std::size_t g = 0; g < layout.groups.size(); ++g) {
        const Group& group = layout.groups[g];
        // Docked groups are written with a zero box and floating groups with size 0, matching the
        // stored format.
        Box box = group.side == SideFloating ? group.floating : Box();
        int size = group.side == SideFloating ? 0 : group.size;
        std::snprintf(text, sizeof text, "%d %d %d %d %d %d %u", int(group.side), size, box.left,
                      box.top, box.right, box.bottom, unsigned(group.selected));
        if (!sink.WriteText(Indexed("Group", int(g)).c_str(), text))
            return false;
    }
    for (std::size_t i = 0; i < layout.panes.size(); ++i) {
        const PaneEntry& pane = layout.panes[i];
        std::snprintf(text, sizeof text, "%u %d %d %d", unsigned(pane.id), pane.group,
                      int(pane.lastSide), pane.lastSize);
        if (!sink.WriteText(Indexed("Pane", int(i)).c_str(), text))
            return false;
    }
    return true;
}

}  // namespace docking
