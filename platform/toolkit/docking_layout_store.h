// The stored form of a DockingLayout: named, versioned values under one
// key per layout (the manager uses the profile section
// "DockingPaneLayouts\<name>"). Other programs and older versions write
// that key too, so reading treats every value as untrusted: each number,
// count, index and id is checked against the limits and the rest of the
// data, text values are read only up to MaxTextBytes, nothing is allocated
// from a stored count, and anything malformed rejects the whole layout.
//
// Values of version 1:
//   "Version"   number  1
//   "Groups"    number  count of groups (at most MaxGroups)
//   "Panes"     number  count of panes (at most MaxPanes)
//   "Group<i>"  text    "<side> <size> <left> <top> <right> <bottom> <front pane id>"
//                       side 0 left, 1 right, 2 top, 3 bottom, 4 floating;
//                       size: a docked strip's thickness; the box: a floating
//                       window's screen rectangle (zeros when docked)
//   "Pane<i>"   text    "<id> <group index or -1 when closed> <last side> <last size>"
//                       in tab order
// Numbers in texts are decimal, separated by single spaces.
#pragma once

#include <cstdint>
#include <string>

#include "docking_layout.h"

namespace docking {

const std::uint32_t LayoutVersion = 1;
// The longest text value a reader accepts.
const std::size_t MaxTextBytes = 256;

// Where a stored layout's values come from (the registry, a test's table,
// a fuzzer's input). Each answers FALSE when the value is missing or not
// of its kind; ReadText refuses values longer than MaxTextBytes.
class LayoutValueSource {
public:
    virtual ~LayoutValueSource() = default;
    virtual bool ReadNumber(const char* name, std::uint32_t& value) = 0;
    virtual bool ReadText(const char* name, std::string& value) = 0;
};

class LayoutValueSink {
public:
    virtual ~LayoutValueSink() = default;
    virtual bool WriteNumber(const char* name, std::uint32_t value) = 0;
    virtual bool WriteText(const char* name, const std::string& value) = 0;
};

// Reads a stored layout into out; FALSE, with out left empty, when any
// value is missing or malformed or the whole is inconsistent.
bool ReadLayout(LayoutValueSource& source, DockingLayout& out);
// Writes a valid layout; FALSE when the layout is invalid or a write fails.
bool WriteLayout(const DockingLayout& layout, LayoutValueSink& sink);

}  // namespace docking
