// The stored options and bar state: what the program writes reads back the
// same, and text that other programs or older versions left in the profile
// is either read in full or refused without touching the state.
#include <string>

#include "gtest_wine.h"
#include "platform/toolkit/bar_state.h"

namespace {

using barstate::Catalogue;
using barstate::State;

// Lists the bar names and command ids the program knows. As the malformed cases show, the reader
// refuses any bar or id outside these lists.
Catalogue ProgramCatalogue()
{
    Catalogue c;
    c.bars = {"menu128", "tool128"};
    c.commands = {32791, 57603, 57634, 57637, 32817, 32818, 59392};
    return c;
}

bool Read(const std::string& text, State& state)
{
    // The reader takes raw bytes and a length, so text with a nul byte is passed in full rather
    // than cut short.
    return barstate::ReadBarState(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                  ProgramCatalogue(), state);
}

TEST(BarState, WhatIsWrittenReadsBackTheSame)
{
    State state;
    barstate::Bar menu;
    menu.name = "menu128";
    barstate::Bar tools;
    tools.name = "tool128";
    tools.visible = false;
    tools.position = 4;
    tools.row = 3;
    tools.offset = 120;
    tools.x = -40;
    tools.y = 700;
    tools.customized = true;
    // A 0 among a bar's controls is accepted, while the malformed cases refuse a 0 in the used
    // list.
    tools.controls = {32791, 0, 57603, 32818};
    state.bars = {menu, tools};
    state.used = {32817, 59392};
    std::string text = barstate::WriteBarState(state);

    State read;
    // The written text is printed on failure, so a refusal shows what was produced.
    ASSERT_TRUE(Read(text, read)) << text;
    ASSERT_EQ(read.bars.size(), 2u);
    const barstate::Bar& b = read.bars[1];
    EXPECT_EQ(b.name, "tool128");
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(b.position, 4);
    EXPECT_EQ(b.row, 3);
    EXPECT_EQ(b.offset, 120);
    EXPECT_EQ(b.x, -40);
    EXPECT_EQ(b.y, 700);
    EXPECT_TRUE(b.customized);
    EXPECT_EQ(b.controls, tools.controls);
    // The menu bar was left at its defaults, so it must read back as not customized.
    EXPECT_FALSE(read.bars[0].customized);
    EXPECT_EQ(read.used, state.used);

    // A customized toolbar without buttons stays customized and empty.
    state.bars[1].controls.clear();
    // Reading into the state already filled above shows that the new text's controls replace the
    // old list.
    ASSERT_TRUE(Read(barstate::WriteBarState(state), read));
    EXPECT_TRUE(read.bars[1].customized);
    EXPECT_TRUE(read.bars[1].controls.empty());

    barstate::Options options;
    options.tooltips = false;
    options.alwaysFullMenus = false;
    options.keysInTooltips = true;
    std::string optionText = barstate::WriteOptions(options);
    // Options are written and read on their own, but land in the same State's options member.
    ASSERT_TRUE(barstate::ReadOptions(reinterpret_cast<const std::uint8_t*>(optionText.data()),
                                      optionText.size(), read));
    EXPECT_FALSE(read.options.tooltips);
    EXPECT_FALSE(read.options.alwaysFullMenus);
    EXPECT_TRUE(read.options.keysInTooltips);
}

TEST(BarState, RecordsAndNamesOfLaterVersionsAreSkipped)
{
    State state;
    // The header line ends in \r\n while the rest use \n. The unknown record theme and the unknown
    // field colour are passed over, and a blank last line is allowed.
    ASSERT_TRUE(Read("VeltraneCommandBars 1\r\n"
                     "theme name=blue\n"
                     "bar name=tool128 position=2 colour=7\n"
                     "\n",
                     state));
    ASSERT_EQ(state.bars.size(), 1u);
    EXPECT_EQ(state.bars[0].position, 2);
}

TEST(BarState, MalformedTextIsRefusedAndTheStateKept)
{
    // 257 ids in all: 32791 followed by 256 more copies.
    const std::string tooManyIds = [] {
        std::string ids = "32791";
        for (int i = 0; i < 256; ++i)
            ids += ",32791";
        return ids;
    }();
    const std::string manyBars = [] {
        // Forty records that all name the same bar.
        std::string text = "VeltraneCommandBars 1\n";
        for (int i = 0; i < 40; ++i)
            text += "bar name=tool128\n";
        return text;
    }();
    // The nul case is built with an explicit length of 40, so the string keeps the nul and the 128
    // after it. The literal is split so that \0 and 128 are not read as one octal escape.
    const struct {
        const char* why;
        // Limits shown by the cases: position 4 reads back above but 5 is refused, row 3 reads but
        // -1 and 32 do not, and x = -40 reads but 40000 does not.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another format", "Something 1\nbar name=tool128\n"},
        {"a later version", "VeltraneCommandBars 2\nbar name=tool128\n"},
        {"version not a number", "VeltraneCommandBars 1x\n"},
        {"a nul byte", std::string("VeltraneCommandBars 1\nbar name=tool\0" "128\n", 40)},
        {"a bar the program lacks", "VeltraneCommandBars 1\nbar name=tool129\n"},
        {"a bar without a name", "VeltraneCommandBars 1\nbar visible=1\n"},
        {"a bar twice", "VeltraneCommandBars 1\nbar name=tool128\nbar name=tool128\n"},
        {"more bars than allowed", manyBars},
        {"an edge that does not exist", "VeltraneCommandBars 1\nbar name=tool128 position=5\n"},
        {"a negative row", "VeltraneCommandBars 1\nbar name=tool128 row=-1\n"},
        {"a row too far", "VeltraneCommandBars 1\nbar name=tool128 row=32\n"},
        {"visible neither 0 nor 1", "VeltraneCommandBars 1\nbar name=tool128 visible=2\n"},
        {"a coordinate past 16 bits", "VeltraneCommandBars 1\nbar name=tool128 x=40000\n"},
        {"a huge number", "VeltraneCommandBars 1\nbar name=tool128 y=99999999999999999999\n"},
        {"a field without a value name", "VeltraneCommandBars 1\nbar =tool128\n"},
        {"a field without '='", "VeltraneCommandBars 1\nbar name\n"},
        {"an unknown command", "VeltraneCommandBars 1\nbar name=tool128\ncontrols name=tool128 ids=32791,4\n"},
        {"an empty id", "VeltraneCommandBars 1\nbar name=tool128\ncontrols name=tool128 ids=32791,,57603\n"},
        {"too many controls", "VeltraneCommandBars 1\nbar name=tool128\ncontrols name=tool128 ids=" + tooManyIds + "\n"},
        {"controls of a bar without its record", "VeltraneCommandBars 1\ncontrols name=tool128 ids=32791\n"},
        {"controls twice", "VeltraneCommandBars 1\nbar name=tool128\ncontrols name=tool128 ids=32791\ncontrols name=tool128 ids=32791\n"},
        {"a separator among used commands", "VeltraneCommandBars 1\nused ids=32791,0\n"},
    };
    for (const auto& c : cases) {
        State state;
        // The state holds a bar named kept and a used list of {1} before each read, so any change
        // a refused read made would show.
        state.bars.resize(1);
        state.bars[0].name = "kept";
        state.used = {1};
        EXPECT_FALSE(Read(c.text, state)) << c.why;
        ASSERT_EQ(state.bars.size(), 1u) << c.why;
        EXPECT_EQ(state.bars[0].name, "kept") << c.why;
        EXPECT_EQ(state.used, std::vector<unsigned>{1}) << c.why;
    }
    // Options the same way.
    State state;
    state.options.tooltips = false;
    const std::string bad = "VeltraneCommandBars 1\noption tooltips=yes\n";
    // yes is neither 0 nor 1, so the option line is refused and tooltips keeps the false set
    // above.
    EXPECT_FALSE(barstate::ReadOptions(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size(), state));
    EXPECT_FALSE(state.options.tooltips);
}

TEST(BarState, StoredValuesLargerThanTheLimitAreNotRead)
{
    std::string text = "VeltraneCommandBars 1\nbar name=tool128\n";
    State state;
    EXPECT_TRUE(Read(text, state));
    // Appending kMaxBytes spaces puts the text over the limit while its records stay unchanged, so
    // the refusal comes from the size alone.
    text.append(barstate::kMaxBytes, ' ');
    EXPECT_FALSE(Read(text, state));
}

}  // namespace
