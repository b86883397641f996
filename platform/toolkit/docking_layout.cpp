/*
 * Keeps a docking layout's panes and groups consistent while panes are added, docked, floated,
 * joined, closed, shown and removed, and lays the docked groups out as strips. Panes refer to
 * groups by index into groups, so each step that erases or inserts a group renumbers the panes'
 * group fields. Detach is the shared step that takes a pane out of its group and erases the group
 * once it empties. Every mutator that returns false does so before changing anything. IsValid
 * checks a whole layout, such as one read from storage, against the same limits.
 */
#include "docking_layout.h"

#include <algorithm>

namespace docking {

namespace {

// SideFloating is excluded, so this accepts only the four edges; it checks both lastSide and
// docked group sides.
bool IsDockedSide(int side)
{
    return side >= SideLeft && side <= SideBottom;
}

bool IsSaneBox(const Box& box)
{
    // Each coordinate must lie within plus or minus MaxCoordinate, and the box must be non-empty
    // and no larger than MaxExtent each way; for example 0,0,0,100 fails on its zero width.
    auto inRange = [](int v) { return v >= -MaxCoordinate && v <= MaxCoordinate; };
    return inRange(box.left) && inRange(box.top) && inRange(box.right) && inRange(box.bottom) &&
           box.Width() > 0 && box.Height() > 0 && box.Width() <= MaxExtent &&
           box.Height() <= MaxExtent;
}

}  // namespace

bool DockingLayout::IsValid() const
{
    // Counts are checked first, which bounds the members vector and the quadratic id scan below.
    if (groups.size() > std::size_t(MaxGroups) || panes.size() > std::size_t(MaxPanes))
        return false;
    // Pane count per group index; every group must end up with at least one pane.
    std::vector<int> members(groups.size(), 0);
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const PaneEntry& pane = panes[i];
        if (pane.id == 0 || pane.id > std::uint32_t(MaxPaneId))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (panes[j].id == pane.id)
                return false;
        // -1 marks a closed pane; anything lower, or past the last group, is rejected.
        if (pane.group < -1 || pane.group >= int(groups.size()))
            return false;
        if (!IsDockedSide(pane.lastSide) || pane.lastSize < 0 || pane.lastSize > MaxExtent)
            return false;
        if (pane.group >= 0)
            ++members[pane.group];
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        if (members[g] == 0)
            return false;
        // A floating group is judged only by its box and a docked group only by its side and size,
        // so a group's unused fields may hold anything.
        if (group.side == SideFloating) {
            if (!IsSaneBox(group.floating))
                return false;
        } else if (!IsDockedSide(group.side) || group.size < 0 || group.size > MaxExtent) {
            return false;
        }
        // The front pane must belong to this very group; a selected id of 0 or an unknown id gives
        // GroupOf -1 and fails.
        if (GroupOf(group.selected) != int(g))
            return false;
    }
    return true;
}

const PaneEntry* DockingLayout::Find(std::uint32_t id) const
{
    for (const PaneEntry& pane : panes)
        if (pane.id == id)
            return &pane;
    return nullptr;
}

PaneEntry* DockingLayout::FindEntry(std::uint32_t id)
{
    // Find only reads, and this overload is reached through a non-const object, so the cast yields
    // a writable entry of panes.
    return const_cast<PaneEntry*>(Find(id));
}

bool DockingLayout::IsClosed(std::uint32_t id) const
{
    const PaneEntry* pane = Find(id);
    return !pane || pane->group < 0;
}

std::vector<std::uint32_t> DockingLayout::PanesOf(int group) const
{
    std::vector<std::uint32_t> ids;
    for (const PaneEntry& pane : panes)
        if (pane.group == group)
            ids.push_back(pane.id);
    return ids;
}

int DockingLayout::GroupOf(std::uint32_t id) const
{
    const PaneEntry* pane = Find(id);
    // Returns -1 both for a closed pane and for an id not in the layout.
    return pane ? pane->group : -1;
}

int DockingLayout::NewGroup(const Group& group)
{
    groups.push_back(group);
    // The new group is always last, so when docked it is the innermost strip, since Arrange hands
    // later groups what earlier ones left.
    return int(groups.size()) - 1;
}

void DockingLayout::Detach(PaneEntry& pane)
{
    int g = pane.group;
    if (g < 0)
        return;
    // The pane is marked closed before PanesOf runs, so rest lists only the other members.
    pane.group = -1;
    std::vector<std::uint32_t> rest = PanesOf(g);
    // An emptied group is erased and every higher index drops by one; for example, erasing group 1
    // moves a pane in group 2 to group 1.
    if (rest.empty()) {
        groups.erase(groups.begin() + g);
        for (PaneEntry& other : panes)
            if (other.group > g)
                --other.group;
    } else if (groups[g].selected == pane.id) {
        // The first remaining tab becomes the front pane.
        groups[g].selected = rest.front();
    }
}

bool DockingLayout::Add(std::uint32_t id, const Group& group, Side lastSide, int lastSize)
{
    if (id == 0 || id > std::uint32_t(MaxPaneId) || Contains(id) || !IsDockedSide(lastSide) ||
        lastSize < 0 || lastSize > MaxExtent || panes.size() >= std::size_t(MaxPanes))
        return false;
    PaneEntry pane;
    pane.id = id;
    // Add requires the id to be new, so the group gets exactly this pane.
    pane.group = NewGroup(group);
    pane.lastSide = lastSide;
    pane.lastSize = lastSize;
    panes.push_back(pane);
    groups.back().selected = id;
    return true;
}

bool DockingLayout::AddDocked(std::uint32_t id, Side side, int size)
{
    Group group;
    group.side = side;
    group.size = size;
    // The group's side and size double as lastSide and lastSize, so Add's checks of those cover
    // the group as well.
    return Add(id, group, side, size);
}

bool DockingLayout::AddFloating(std::uint32_t id, const Box& box, Side lastSide, int lastSize)
{
    // Add checks only the pane fields, so the floating box is checked here.
    if (!IsSaneBox(box))
        return false;
    Group group;
    group.side = SideFloating;
    group.floating = box;
    return Add(id, group, lastSide, lastSize);
}

bool DockingLayout::Dock(std::uint32_t id, Side side, int size)
{
    PaneEntry* pane = FindEntry(id);
    if (!pane || !IsDockedSide(side) || size < 0 || size > MaxExtent)
        return false;
    if (size == 0)
        size = pane->lastSize;
    // Detach runs first, so its possible erase and renumbering finish before the new group is
    // inserted. The pane pointer stays valid because panes is not resized.
    Detach(*pane);
    Group group;
    group.side = side;
    group.size = size;
    group.selected = id;
    // Index 0 is the outermost strip in Arrange. Every open pane's index then shifts up by one;
    // the detached pane is at -1 and is skipped.
    groups.insert(groups.begin(), group);
    for (PaneEntry& other : panes)
        if (other.group >= 0)
            ++other.group;
    pane->group = 0;
    pane->lastSide = side;
    pane->lastSize = size;
    return true;
}

bool DockingLayout::Float(std::uint32_t id, const Box& box)
{
    PaneEntry* pane = FindEntry(id);
    if (!pane || !IsSaneBox(box))
        return false;
    // Only a docked placement is remembered; from a floating group, the earlier lastSide and
    // lastSize stay.
    if (pane->group >= 0 && groups[pane->group].side != SideFloating) {
        pane->lastSide = groups[pane->group].side;
        pane->lastSize = groups[pane->group].size;
    }
    Detach(*pane);
    Group group;
    group.side = SideFloating;
    group.floating = box;
    group.selected = id;
    pane->group = NewGroup(group);
    return true;
}

bool DockingLayout::JoinGroup(std::uint32_t id, int group)
{
    PaneEntry* found = FindEntry(id);
    if (!found || group < 0 || group >= int(groups.size()) || found->group == group)
        return false;
    // A copy is kept because the entry is erased and appended again, which makes it the group's
    // last tab.
    PaneEntry pane = *found;
    // In a valid layout the front pane belongs to its group, so its id finds the target group
    // again after Detach.
    std::uint32_t target = groups[group].selected;
    Detach(*found);
    // The target group's index may have moved when the pane's own group went.
    int g = GroupOf(target);
    // found still points at the entry, since Detach changes only group fields and never resizes
    // panes.
    panes.erase(panes.begin() + (found - panes.data()));
    pane.group = g;
    // Joining a docked group adopts its edge and thickness as the place to return to; joining a
    // floating group keeps the old ones.
    if (groups[g].side != SideFloating) {
        pane.lastSide = groups[g].side;
        pane.lastSize = groups[g].size;
    }
    panes.push_back(pane);
    groups[g].selected = id;
    return true;
}

bool DockingLayout::Close(std::uint32_t id)
{
    PaneEntry* pane = FindEntry(id);
    if (!pane)
        return false;
    // This remembers the placement the same way Float does, before Detach can erase the group.
    if (pane->group >= 0 && groups[pane->group].side != SideFloating) {
        pane->lastSide = groups[pane->group].side;
        pane->lastSize = groups[pane->group].size;
    }
    Detach(*pane);
    return true;
}

bool DockingLayout::Show(std::uint32_t id)
{
    PaneEntry* pane = FindEntry(id);
    if (!pane)
        return false;
    // A pane that is already open is only brought to the front.
    if (pane->group >= 0)
        return Select(id);
    // A closed pane reopens in a new group appended last, which makes it innermost on its
    // remembered edge.
    Group group;
    group.side = pane->lastSide;
    group.size = pane->lastSize;
    group.selected = id;
    pane->group = NewGroup(group);
    return true;
}

bool DockingLayout::Select(std::uint32_t id)
{
    const PaneEntry* pane = Find(id);
    if (!pane || pane->group < 0)
        return false;
    groups[pane->group].selected = id;
    return true;
}

bool DockingLayout::Resize(int group, int size)
{
    if (group < 0 || group >= int(groups.size()) || groups[group].side == SideFloating)
        return false;
    // For example, -5 becomes 0 and 12000 becomes 10000; every pane of the group then remembers
    // the clamped thickness.
    groups[group].size = std::clamp(size, 0, MaxExtent);
    for (PaneEntry& pane : panes)
        if (pane.group == group)
            pane.lastSize = groups[group].size;
    return true;
}

bool DockingLayout::MoveFloating(int group, const Box& box)
{
    if (group < 0 || group >= int(groups.size()) || groups[group].side != SideFloating ||
        !IsSaneBox(box))
        return false;
    groups[group].floating = box;
    return true;
}

bool DockingLayout::Remove(std::uint32_t id)
{
    PaneEntry* pane = FindEntry(id);
    if (!pane)
        return false;
    Detach(*pane);
    // The pointer is still valid after Detach, because Detach touched only group fields.
    panes.erase(panes.begin() + (pane - panes.data()));
    return true;
}

void DockingLayout::Arrange(const Box& area, std::vector<Box>& boxes, Box& rest) const
{
    rest = area;
    // An inverted area collapses to an empty one, so Width and Height below are never negative.
    rest.right = std::max(rest.right, rest.left);
    rest.bottom = std::max(rest.bottom, rest.top);
    // Floating groups keep the empty Box.
    boxes.assign(groups.size(), Box());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        if (group.side == SideFloating)
            continue;
        Box strip = rest;
        switch (group.side) {
        case SideLeft:
            // Example: area x 0..800 with a left group of size 200 gives strip 0..200 and rest
            // 200..800; a right group of size 300 then gives 500..800 and rest 200..500, so a
            // later bottom strip spans only 200..500.
            strip.right = rest.left + std::min(group.size, rest.Width());
            rest.left = strip.right;
            break;
        case SideRight:
            strip.left = rest.right - std::min(group.size, rest.Width());
            rest.right = strip.left;
            break;
        case SideTop:
            strip.bottom = rest.top + std::min(group.size, rest.Height());
            rest.top = strip.bottom;
            break;
        // Only SideBottom reaches here, since floating groups were skipped and the other edges
        // have their own cases.
        default:
            strip.top = rest.bottom - std::min(group.size, rest.Height());
            rest.bottom = strip.top;
            break;
        }
        boxes[g] = strip;
    }
}

bool DockingLayout::operator==(const DockingLayout& o) const
{
    if (groups.size() != o.groups.size() || panes.size() != o.panes.size())
        return false;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& a = groups[g];
        const Group& b = o.groups[g];
        // Only the fields that matter for the group's kind are compared. Order counts, so the same
        // groups or panes in another order compare unequal.
        if (a.side != b.side || a.selected != b.selected ||
            (a.side == SideFloating ? !(a.floating == b.floating) : a.size != b.size))
            return false;
    }
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const PaneEntry& a = panes[i];
        const PaneEntry& b = o.panes[i];
        if (a.id != b.id || a.group != b.group || a.lastSide != b.lastSide ||
            a.lastSize != b.lastSize)
            return false;
    }
    return true;
}

}  // namespace docking
