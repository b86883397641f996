// Docking layouts: the arrangement of groups, the operations the manager
// runs on it, the stored form read from untrusted values, and saving and
// loading by name in the registry profile.
#include <windows.h>

#include <map>
#include <string>

#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/toolkit/docking_layout.h"
#include "platform/toolkit/docking_layout_store.h"
#include "platform/toolkit/docking_pane_layout.h"

namespace {

using namespace docking;

// Panes as the main window has them: 253 left, 254 right, 255 bottom.
DockingLayout ThreePanes()
{
    // ThreePanes adds its panes in this order so that the left strip is outermost, then the right,
    // then the bottom; the tests below count groups by this order.
    DockingLayout layout;
    EXPECT_TRUE(layout.AddDocked(253, SideLeft, 200));
    EXPECT_TRUE(layout.AddDocked(254, SideRight, 200));
    EXPECT_TRUE(layout.AddDocked(255, SideBottom, 80));
    return layout;
}

// Lays the layout out in a 1000 x 600 box and returns the box of the group at index `group`, not
// of a pane id; `at` throws if that index is past the end. If `rest` is given, it receives what is
// left for the view.
Box Arranged(const DockingLayout& layout, int group, Box* rest = nullptr)
{
    std::vector<Box> boxes;
    Box left;
    layout.Arrange(Box{0, 0, 1000, 600}, boxes, left);
    if (rest)
        *rest = left;
    return boxes.at(group);
}

TEST(DockingLayout, StripsNestInCreationOrderAndTheViewGetsTheRest)
{
    DockingLayout layout = ThreePanes();
    Box rest;
    // Worked numbers: the left strip takes x 0..200 and the right x 800..1000, both at full
    // height. The bottom strip then has only x 200..800 and takes its 80 from the foot, y
    // 520..600. The view keeps 200..800 by 0..520.
    EXPECT_EQ(Arranged(layout, 0, &rest), (Box{0, 0, 200, 600}));
    EXPECT_EQ(Arranged(layout, 1), (Box{800, 0, 1000, 600}));
    EXPECT_EQ(Arranged(layout, 2), (Box{200, 520, 800, 600}));
    EXPECT_EQ(rest, (Box{200, 0, 800, 520}));

    // Strips wider than what is left take only what is left.
    DockingLayout wide;
    wide.AddDocked(1, SideLeft, 900);
    wide.AddDocked(2, SideRight, 900);
    wide.AddDocked(3, SideTop, 50);
    // The left strip asks for 900 and gets x 0..900. The right asks for 900 but only 100 are left,
    // so it gets 900..1000. The top then has no width left and becomes the empty 900..900 by
    // 0..50.
    EXPECT_EQ(Arranged(wide, 1, &rest), (Box{900, 0, 1000, 600}));
    EXPECT_EQ(Arranged(wide, 2), (Box{900, 0, 900, 50}));
    EXPECT_EQ(rest.Width(), 0);
}

TEST(DockingLayout, AMissingPaneCountsAsClosedAndAClosedPaneComesBackWhereItWas)
{
    DockingLayout layout = ThreePanes();
    // 259 was never added, so it has no entry at all and still reads as closed.
    EXPECT_TRUE(layout.IsClosed(259));
    EXPECT_FALSE(layout.IsClosed(254));

    // Group 1 is the right strip (pane 254). It is resized to 230 before closing, so that Show
    // below must bring back the remembered 230 and not the original 200.
    ASSERT_TRUE(layout.Resize(1, 230));
    ASSERT_TRUE(layout.Close(254));
    EXPECT_TRUE(layout.IsClosed(254));
    // Its group went; the bottom strip is group 1 now.
    ASSERT_EQ(layout.groups.size(), 2u);
    // Removing the emptied group shifts every later group down by one index.
    EXPECT_EQ(layout.GroupOf(255), 1);
    EXPECT_TRUE(layout.IsValid());

    ASSERT_TRUE(layout.Show(254));
    int g = layout.GroupOf(254);
    ASSERT_GE(g, 0);
    EXPECT_EQ(layout.groups[g].side, SideRight);
    EXPECT_EQ(layout.groups[g].size, 230);
    // A pane never in the layout has no remembered side or size, so Show refuses it.
    EXPECT_FALSE(layout.Show(259));
}

TEST(DockingLayout, FloatingAndDockingAgainKeepTheDockedSize)
{
    DockingLayout layout = ThreePanes();
    ASSERT_TRUE(layout.Float(255, Box{100, 100, 500, 300}));
    EXPECT_EQ(layout.groups[layout.GroupOf(255)].side, SideFloating);
    // A float needs a window of real size.
    EXPECT_FALSE(layout.Float(253, Box{100, 100, 100, 300}));

    // Docking again puts the group at index 0, the outermost place, and keeps the 80 the pane had
    // before it floated.
    ASSERT_TRUE(layout.Dock(255, SideBottom));
    EXPECT_EQ(layout.GroupOf(255), 0);  // outermost
    EXPECT_EQ(layout.groups[0].size, 80);
    // Outermost: the bottom strip now spans the whole width.
    EXPECT_EQ(Arranged(layout, 0), (Box{0, 520, 1000, 600}));
    EXPECT_TRUE(layout.IsValid());
}

TEST(DockingLayout, JoiningAGroupMakesTheLastTabAndBringsItToTheFront)
{
    DockingLayout layout = ThreePanes();
    // Joining makes 255 the last tab of group 0 and selects it; its lastSide becomes the side of
    // the group it joined.
    ASSERT_TRUE(layout.JoinGroup(255, 0));
    EXPECT_EQ(layout.PanesOf(0), (std::vector<std::uint32_t>{253, 255}));
    EXPECT_EQ(layout.groups[0].selected, 255u);
    EXPECT_EQ(layout.Find(255)->lastSide, SideLeft);
    // Closing the front tab brings the other one forward.
    ASSERT_TRUE(layout.Close(255));
    EXPECT_EQ(layout.groups[0].selected, 253u);
    EXPECT_TRUE(layout.IsValid());
}

TEST(DockingLayout, CreatingRefusesDuplicatesAndKeepsToTheLimits)
{
    DockingLayout layout = ThreePanes();
    // Refused in turn: the id 253 already present, a floating side through AddDocked, a size one
    // past MaxExtent, and pane id 0.
    EXPECT_FALSE(layout.AddDocked(253, SideTop, 10));
    EXPECT_FALSE(layout.AddDocked(300, SideFloating, 10));
    EXPECT_FALSE(layout.AddDocked(300, SideLeft, MaxExtent + 1));
    EXPECT_FALSE(layout.AddDocked(0, SideLeft, 10));
    DockingLayout full;
    // Exactly MaxPanes panes fit; the next one past the limit is refused.
    for (int id = 1; id <= MaxPanes; ++id)
        ASSERT_TRUE(full.AddDocked(id, SideLeft, 1));
    EXPECT_FALSE(full.AddDocked(MaxPanes + 1, SideLeft, 1));
}

// Values by name, as the registry holds them: numbers and texts.
class TableValues : public LayoutValueSource, public LayoutValueSink {
public:
    // An absent name returns false and leaves `value` untouched.
    bool ReadNumber(const char* name, std::uint32_t& value) override
    {
        auto it = numbers.find(name);
        if (it == numbers.end())
            return false;
        value = it->second;
        return true;
    }
    bool ReadText(const char* name, std::string& value) override
    {
        auto it = texts.find(name);
        // Texts longer than MaxTextBytes read as absent; the "overlong text" case below relies on
        // this.
        if (it == texts.end() || it->second.size() > MaxTextBytes)
            return false;
        value = it->second;
        return true;
    }
    // Writes always succeed and overwrite any value already under that name.
    bool WriteNumber(const char* name, std::uint32_t value) override
    {
        numbers[name] = value;
        return true;
    }
    bool WriteText(const char* name, const std::string& value) override
    {
        texts[name] = value;
        return true;
    }

    std::map<std::string, std::uint32_t> numbers;
    std::map<std::string, std::string> texts;
};

// Three panes, one floating with a second tab, one closed.
DockingLayout Mixed()
{
    DockingLayout layout = ThreePanes();
    // The floating window starts at x -40, partly off the left of the screen. It remembers the
    // right side and a size of 150, and it becomes group 3.
    EXPECT_TRUE(layout.AddFloating(259, Box{-40, 100, 260, 500}, SideRight, 150));
    // Joining 254 to the floating group empties the right strip. Closing 255 then leaves the left
    // strip as group 0 and the floating group as group 1.
    EXPECT_TRUE(layout.JoinGroup(254, 3));
    EXPECT_TRUE(layout.Close(255));
    return layout;
}

TEST(DockingLayoutStore, WhatIsWrittenReadsBackTheSame)
{
    DockingLayout layout = Mixed();
    ASSERT_TRUE(layout.IsValid());
    TableValues values;
    ASSERT_TRUE(WriteLayout(layout, values));
    EXPECT_EQ(values.numbers["Version"], 1u);
    // As the expected texts show, a group is written as side, size, the four window edges and the
    // front pane. A pane is written as id, group index (-1 when closed), last side and size.
    EXPECT_EQ(values.texts["Group1"], "4 0 -40 100 260 500 254");
    EXPECT_EQ(values.texts["Pane1"], "255 -1 3 80");
    DockingLayout read;
    ASSERT_TRUE(ReadLayout(values, read));
    // Equality covers everything read, so the stored form loses nothing of this layout.
    EXPECT_TRUE(read == layout);
}

TEST(DockingLayoutStore, AnythingMalformedRejectsTheWholeLayout)
{
    struct Case {
        const char* what;
        const char* name;
        const char* text;  // null: the number below; "" with a number of -1: remove
        std::int64_t number;
    };
    // Each case changes or removes one value of a good stored layout; every other value stays
    // valid.
    const Case cases[] = {
        {"no version", "Version", nullptr, -1},
        {"a later version", "Version", nullptr, 2},
        {"more groups than allowed", "Groups", nullptr, MaxGroups + 1},
        {"a huge pane count", "Panes", nullptr, 0xFFFFFFFF},
        {"more panes than values", "Panes", nullptr, 5},
        {"fewer groups than used", "Groups", nullptr, 1},
        {"a missing group", "Group0", "", -1},
        {"an extra number", "Group0", "0 204 0 0 0 0 253 1", 0},
        {"a missing number", "Pane0", "253 0 0", 0},
        {"a letter", "Pane0", "253 0 0 2x4", 0},
        {"a leading space", "Pane0", " 253 0 0 204", 0},
        {"two spaces", "Pane0", "253  0 0 204", 0},
        {"a trailing space", "Pane0", "253 0 0 204 ", 0},
        {"a lone minus", "Pane0", "253 - 0 204", 0},
        {"seven digits", "Group0", "0 0000204 0 0 0 0 253", 0},
        {"an unknown side", "Group0", "5 204 0 0 0 0 253", 0},
        {"a negative size", "Group0", "0 -1 0 0 0 0 253", 0},
        {"a size past the limit", "Group0", "0 10001 0 0 0 0 253", 0},
        {"a front pane of another group", "Group0", "0 204 0 0 0 0 255", 0},
        {"an empty floating window", "Group1", "4 0 10 10 10 300 254", 0},
        {"a window far off the screen", "Group1", "4 0 40000 10 40200 300 254", 0},
        {"a group index past the end", "Pane0", "253 7 0 204", 0},
        {"a group index below -1", "Pane0", "253 -2 0 204", 0},
        {"pane id 0", "Pane2", "0 -1 3 80", 0},
        {"a pane id past the limit", "Pane2", "70000 -1 3 80", 0},
        {"a repeated pane id", "Pane2", "253 -1 3 80", 0},
        {"floating as last side", "Pane2", "255 -1 4 80", 0},
        {"a group left without panes", "Pane0", "253 -1 0 204", 0},
        {"an overlong text", "Pane3", nullptr, -2},
    };
    // The good values are written once and copied for each case, so the cases never affect one
    // another.
    TableValues good;
    ASSERT_TRUE(WriteLayout(Mixed(), good));
    for (const Case& c : cases) {
        TableValues values = good;
        if (c.text && *c.text)
            values.texts[c.name] = c.text;
        else if (c.text)
            values.texts.erase(c.name);
        else if (c.number == -1)
            values.numbers.erase(c.name);
        else if (c.number == -2)
            values.texts[c.name] = "259 1 1 150" + std::string(300, ' ');
        else
            values.numbers[c.name] = std::uint32_t(c.number);
        // The target starts full. The check below then shows that a failed read empties it rather
        // than keeping old or partly read data.
        DockingLayout read = Mixed();
        EXPECT_FALSE(ReadLayout(values, read)) << c.what;
        EXPECT_TRUE(read.panes.empty() && read.groups.empty()) << c.what;
    }
}

// A key of its own: this program runs beside the window tests, which use and
// delete theirs.
const char kTestKey[] = "VeltraneToolkitLayoutTest";

class LayoutApp : public CWinApp {
public:
    LayoutApp() : CWinApp("Раскладки")
    {
        // The key is set before anything touches the profile, so every read and write goes under
        // the test's own key.
        SetRegistryKey(kTestKey);
        // Each test starts from an empty layouts section, which the "NormalLayout" check depends
        // on.
        WriteProfileString(CDockingPaneLayout::ProfileSection, nullptr, nullptr);
    }
    // Deletes the whole tree under HKEY_CURRENT_USER\Software\<test key> when the app object goes
    // out of scope.
    ~LayoutApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\") + kTestKey).c_str()); }
};

TEST(DockingPaneLayout, SavedLayoutsLoadByNameAndAnAbsentNameFails)
{
    LayoutApp app;
    CDockingPaneLayout saved;
    // GetData gives a reference that can be assigned to, so a whole layout can be put in before
    // saving.
    saved.GetData() = Mixed();
    ASSERT_TRUE(saved.Save("Default"));
    CDockingPaneLayout other;
    other.GetData() = ThreePanes();
    ASSERT_TRUE(other.Save("Second"));

    CDockingPaneLayout loaded;
    ASSERT_TRUE(loaded.Load("Default"));
    EXPECT_TRUE(loaded.GetData() == Mixed());
    ASSERT_TRUE(loaded.Load("Second"));
    EXPECT_TRUE(loaded.GetData() == ThreePanes());

    EXPECT_FALSE(loaded.Load("NormalLayout"));
    // A failed Load leaves the data from the last successful one.
    EXPECT_TRUE(loaded.GetData() == ThreePanes());  // unchanged
    // A shorter layout saved over a longer one leaves none of its values.
    CDockingPaneLayout one;
    one.GetData().AddDocked(7, SideTop, 30);
    ASSERT_TRUE(one.Save("Default"));
    // Mixed has four panes, so "Default" held Pane0 to Pane3. Saving one pane over it must remove
    // Pane3 too, not just rewrite Pane0.
    HKEY key = app.OpenSectionKey("DockingPaneLayouts\\Default", FALSE);
    ASSERT_TRUE(key);
    EXPECT_NE(RegQueryValueExA(key, "Pane3", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    // Nothing to save in an empty layout.
    EXPECT_FALSE(CDockingPaneLayout().Save("Empty"));
}

TEST(DockingPaneLayout, RegistryValuesOfTheWrongKindOrSizeFailToLoad)
{
    LayoutApp app;
    CDockingPaneLayout saved;
    saved.GetData() = Mixed();
    struct Case {
        const char* what;
        const char* name;
        DWORD type;
        std::string data;
    };
    // The text is far longer than any valid group text.
    const std::string huge(100000, '7');
    const Case cases[] = {
        {"the version as text", "Version", REG_SZ, "1"},
        {"a count of two bytes", "Groups", REG_BINARY, std::string("\x02\x00", 2)},
        {"a pane as binary", "Pane0", REG_BINARY, "253 0 0 204"},
        {"a text of 100000 bytes", "Group0", REG_SZ, huge},
    };
    for (const Case& c : cases) {
        // Each case first saves a good layout again, then overwrites one value directly in the
        // registry with the wrong kind or size.
        ASSERT_TRUE(saved.Save("Bad"));
        HKEY key = app.OpenSectionKey("DockingPaneLayouts\\Bad", FALSE);
        ASSERT_TRUE(key);
        RegSetValueExA(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.data.c_str()),
                       DWORD(c.data.size() + (c.type == REG_SZ ? 1 : 0)));
        RegCloseKey(key);
        CDockingPaneLayout loaded;
        EXPECT_FALSE(loaded.Load("Bad")) << c.what;
        // A failed Load leaves the layout empty, not half filled.
        EXPECT_TRUE(loaded.IsEmpty()) << c.what;
    }
    // The same values written properly load.
    ASSERT_TRUE(saved.Save("Bad"));
    CDockingPaneLayout loaded;
    EXPECT_TRUE(loaded.Load("Bad"));
}

}  // namespace
