// The stored form of the command bars' options and bar state, and its
// reader. Plain C++ with no Win32 types, so it builds natively for fuzzing.
//
// Both are UTF-8 text kept as binary registry values; the first line names
// the format and its version, every further line is one record of
// space-separated named values:
//
//   VeltraneCommandBars 1
//   option tooltips=1 keys=0 fullmenus=1 largeicons=0
//   bar name=tool128 visible=1 position=0 row=0 offset=0 x=100 y=120
//   controls name=tool128 ids=32791,57603,0,57634
//   used ids=32791,57603
//
// Bars are named "menu<id>" or "tool<id>" by their resource. In "ids", 0
// stands for a separator. Unknown records and unknown names are skipped,
// so a later version can add to them; a malformed value, a repeated bar, a
// bar or command the program does not have, or a list past its limit makes
// the whole text invalid and the caller keeps its defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace barstate {

const int kVersion = 1;
const std::size_t kMaxBars = 32;
const std::size_t kMaxControls = 256;
const std::size_t kMaxUsed = 1024;
// Larger stored values are not read at all.
const std::size_t kMaxBytes = 64 * 1024;

struct Options {
    bool tooltips = true;
    bool keysInTooltips = false;
    bool alwaysFullMenus = true;
    bool largeIcons = false;
};

struct Bar {
    std::string name;
    bool visible = true;
    int position = 0;  // 0 top, 1 bottom, 2 left, 3 right, 4 floating
    int row = 0;       // row at its edge, counted from the frame's border
    int offset = 0;    // pixels from the row's start
    int x = 0, y = 0;  // screen position while floating
    bool customized = false;
    std::vector<unsigned> controls;  // command ids, 0 a separator
};

struct State {
    Options options;
    std::vector<Bar> bars;
    std::vector<unsigned> used;  // commands the user has chosen
};

// What the program has: the names of its bars and its command ids.
struct Catalogue {
    std::set<std::string> bars;
    std::set<unsigned> commands;
};

// Reads options into state.options: false (state unchanged) when the data
// is malformed.
bool ReadOptions(const std::uint8_t* data, std::size_t size, State& state);
// Reads bar records, control lists and used commands against the
// catalogue: false (state unchanged) when the data is malformed.
bool ReadBarState(const std::uint8_t* data, std::size_t size, const Catalogue& catalogue,
                  State& state);

std::string WriteOptions(const Options& options);
std::string WriteBarState(const State& state);

}  // namespace barstate
