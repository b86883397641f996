/*
 * Parses and writes the command bars' text format. Both readers run SplitLines first, which checks
 * the header line and yields non-empty word lists. ParseFields then turns each record's words into
 * name and value pairs, and the typed parsers check each value against a range. Results are built
 * in locals and copied into the State only when every line has passed, so a failed read leaves it
 * untouched. ReadBarState attaches control lists to bars only after all lines are read, so records
 * may come in any order; the writers emit the same record layout.
 */
#include "platform/toolkit/bar_state.h"

#include <algorithm>
#include <cstring>

namespace barstate {
namespace {

// The first word of the first line. It must be followed by a version from 1 to kVersion, so a
// higher version is refused.
const char kHeader[] = "VeltraneCommandBars";

// One "name=value" of a record.
struct Field {
    std::string name, value;
};

// Declared ahead because SplitLines uses it before its definition below.
bool ParseInt(const std::string& text, long low, long high, long& out);

// Splits data into lines and lines into words; false when the header line
// is missing or names another format or a later version.
bool SplitLines(const std::uint8_t* data, std::size_t size,
                std::vector<std::vector<std::string>>& lines)
{
    // Null data, empty data and texts over kMaxBytes are refused before any splitting.
    if (!data || size == 0 || size > kMaxBytes)
        return false;
    std::vector<std::string> words;
    std::string word;
    auto endWord = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    // Running one past the end with a made-up newline flushes the last line when the text does not
    // end in one.
    for (std::size_t i = 0; i <= size; ++i) {
        char c = i < size ? char(data[i]) : '\n';
        // A newline ends a line. Space, tab and '\r' only end a word, so lines ending in CR LF
        // parse the same as plain ones.
        if (c == '\n') {
            endWord();
            // Blank lines are dropped, so every kept line has at least one word. The readers rely
            // on this when they read lines[l][0].
            if (!words.empty())
                lines.push_back(words);
            words.clear();
        } else if (c == ' ' || c == '\t' || c == '\r') {
            endWord();
        } else if (c == '\0') {
            // A NUL byte anywhere rejects the whole text.
            return false;
        } else {
            word += c;
        }
    }
    if (lines.empty() || lines[0].size() != 2 || lines[0][0] != kHeader)
        return false;
    long version = 0;
    return ParseInt(lines[0][1], 1, kVersion, version);
}

bool ParseFields(const std::vector<std::string>& words, std::vector<Field>& fields)
{
    // Starts at 1 to skip the record's own word. "ids=" yields an empty value, and a word with no
    // '=' or starting with '=' rejects the line. Repeated names are kept in order, so where the
    // caller assigns each one, the last wins.
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return false;
        fields.push_back({words[i].substr(0, eq), words[i].substr(eq + 1)});
    }
    return true;
}

// A decimal integer in [low, high], nothing else.
bool ParseInt(const std::string& text, long low, long high, long& out)
{
    std::size_t i = 0;
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    // Allowing at most nine digits keeps value * 10 within a 32-bit long, since 999999999 is the
    // largest. A lone "-" or empty text fails, and "+5" fails the digit check. Leading zeros pass,
    // so "007" gives 7.
    if (i >= text.size() || text.size() - i > 9)
        return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

// Only the integers 0 and 1 pass, so a word like "true" fails.
bool ParseBool(const std::string& text, bool& out)
{
    long v;
    if (!ParseInt(text, 0, 1, v))
        return false;
    out = v != 0;
    return true;
}

// Narrows to int. Every caller's bounds lie within -32768 to 32767.
bool ParseInt(const std::string& text, long low, long high, int& out)
{
    long v;
    if (!ParseInt(text, low, high, v))
        return false;
    out = int(v);
    return true;
}

// A comma-separated list of command ids, each in the catalogue (or 0 where
// separators are allowed), at most `limit` of them.
bool ParseIds(const std::string& text, const Catalogue& catalogue, bool separators,
              std::size_t limit, std::vector<unsigned>& out)
{
    std::vector<unsigned> ids;
    // An empty list is valid and clears out, so "ids=" stores a bar with no controls.
    if (text.empty()) {
        out.clear();
        return true;
    }
    std::size_t start = 0;
    // Each item between commas must parse, so "1,,2" and a trailing comma both fail on the empty
    // item.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos
                                                                           : comma - start);
        long id;
        if (!ParseInt(item, 0, 65535, id))
            return false;
        if (id == 0 ? !separators : !catalogue.commands.count(unsigned(id)))
            return false;
        // The limit is checked before each push. With limit 2, "5,6,7" fails when the third id
        // finds the list full.
        if (ids.size() == limit)
            return false;
        ids.push_back(unsigned(id));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // out changes only when the whole list passed.
    out.swap(ids);
    return true;
}

bool ReadBar(const std::vector<Field>& fields, const Catalogue& catalogue, Bar& bar)
{
    // Unknown names are skipped. A record with no name field fails, and the name must be one of
    // the catalogue's bars.
    bool named = false;
    for (const Field& f : fields) {
        bool ok = true;
        if (f.name == "name") {
            ok = catalogue.bars.count(f.value) != 0;
            bar.name = f.value;
            named = true;
        } else if (f.name == "visible") {
            ok = ParseBool(f.value, bar.visible);
        } else if (f.name == "position") {
            ok = ParseInt(f.value, 0, 4, bar.position);
        } else if (f.name == "row") {
            ok = ParseInt(f.value, 0, 31, bar.row);
        } else if (f.name == "offset") {
            ok = ParseInt(f.value, 0, 32767, bar.offset);
        } else if (f.name == "x") {
            ok = ParseInt(f.value, -32768, 32767, bar.x);
        } else if (f.name == "y") {
            ok = ParseInt(f.value, -32768, 32767, bar.y);
        }
        if (!ok)
            return false;
    }
    return named;
}

Bar* FindBar(std::vector<Bar>& bars, const std::string& name)
{
    for (Bar& b : bars)
        if (b.name == name)
            return &b;
    return nullptr;
}

}  // namespace

bool ReadOptions(const std::uint8_t* data, std::size_t size, State& state)
{
    std::vector<std::vector<std::string>> lines;
    if (!SplitLines(data, size, lines))
        return false;
    // Starts from the defaults, not from state.options, so an option missing from the text takes
    // its default. Several option lines apply in order.
    Options options;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        // Other records belong to ReadBarState and are skipped here.
        if (lines[l][0] != "option")
            continue;
        std::vector<Field> fields;
        if (!ParseFields(lines[l], fields))
            return false;
        for (const Field& f : fields) {
            bool ok = true;
            if (f.name == "tooltips")
                ok = ParseBool(f.value, options.tooltips);
            else if (f.name == "keys")
                ok = ParseBool(f.value, options.keysInTooltips);
            else if (f.name == "fullmenus")
                ok = ParseBool(f.value, options.alwaysFullMenus);
            else if (f.name == "largeicons")
                ok = ParseBool(f.value, options.largeIcons);
            if (!ok)
                return false;
        }
    }
    state.options = options;
    return true;
}

bool ReadBarState(const std::uint8_t* data, std::size_t size, const Catalogue& catalogue,
                  State& state)
{
    std::vector<std::vector<std::string>> lines;
    if (!SplitLines(data, size, lines))
        return false;
    std::vector<Bar> bars;
    std::vector<unsigned> used;
    std::vector<std::pair<std::string, std::vector<unsigned>>> controlLists;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::string& record = lines[l][0];
        if (record != "bar" && record != "controls" && record != "used")
            continue;
        std::vector<Field> fields;
        if (!ParseFields(lines[l], fields))
            return false;
        if (record == "bar") {
            Bar bar;
            // Fails on a bad field, a second record for the same name, or a bar past kMaxBars.
            if (!ReadBar(fields, catalogue, bar) || FindBar(bars, bar.name) ||
                bars.size() == kMaxBars)
                return false;
            bars.push_back(bar);
        } else if (record == "controls") {
            std::string name;
            std::vector<unsigned> ids;
            bool haveIds = false;
            for (const Field& f : fields) {
                if (f.name == "name")
                    name = f.value;
                else if (f.name == "ids") {
                    // Separators (0) are allowed in control lists.
                    if (!ParseIds(f.value, catalogue, true, kMaxControls, ids))
                        return false;
                    haveIds = true;
                }
            }
            // A controls record needs an ids field and a known bar name, and each bar may have
            // only one list.
            if (!haveIds || !catalogue.bars.count(name))
                return false;
            for (const auto& list : controlLists)
                if (list.first == name)
                    return false;
            controlLists.emplace_back(name, ids);
        } else {
            for (const Field& f : fields)
                if (f.name == "ids") {
                    std::vector<unsigned> ids;
                    // The limit is whatever kMaxUsed leaves after earlier used records, so several
                    // used lines together hold at most kMaxUsed ids. Separators are refused here.
                    if (!ParseIds(f.value, catalogue, false, kMaxUsed - std::min(kMaxUsed, used.size()), ids))
                        return false;
                    used.insert(used.end(), ids.begin(), ids.end());
                }
        }
    }
    // A control list belongs to a bar record of the same text.
    for (auto& list : controlLists) {
        // A list that names a bar with no bar record fails the whole read.
        Bar* bar = FindBar(bars, list.first);
        if (!bar)
            return false;
        // Marking the bar customized makes WriteBarState write its controls line back.
        bar->customized = true;
        bar->controls.swap(list.second);
    }
    // Options are left alone; only the bars and the used list are replaced.
    state.bars.swap(bars);
    state.used.swap(used);
    return true;
}

namespace {

std::string Join(const std::vector<unsigned>& ids)
{
    std::string text;
    for (unsigned id : ids) {
        // Commas go only between ids: {1,0,2} gives "1,0,2".
        if (!text.empty())
            text += ',';
        text += std::to_string(id);
    }
    return text;
}

std::string Header()
{
    // The header word, a space, the version number and a newline, which is the form SplitLines
    // checks.
    return std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
}

}  // namespace

std::string WriteOptions(const Options& o)
{
    // std::to_string on a bool writes "0" or "1", which ParseBool reads back.
    return Header() + "option tooltips=" + std::to_string(o.tooltips) +
           " keys=" + std::to_string(o.keysInTooltips) +
           " fullmenus=" + std::to_string(o.alwaysFullMenus) +
           " largeicons=" + std::to_string(o.largeIcons) + "\n";
}

std::string WriteBarState(const State& state)
{
    std::string text = Header();
    for (const Bar& b : state.bars) {
        text += "bar name=" + b.name + " visible=" + std::to_string(b.visible) +
                " position=" + std::to_string(b.position) + " row=" + std::to_string(b.row) +
                " offset=" + std::to_string(b.offset) + " x=" + std::to_string(b.x) +
                " y=" + std::to_string(b.y) + "\n";
        // Only customized bars get a controls line, so a read followed by a write keeps track of
        // which bars had lists.
        if (b.customized)
            text += "controls name=" + b.name + " ids=" + Join(b.controls) + "\n";
    }
    // An empty used list writes no line at all.
    if (!state.used.empty())
        text += "used ids=" + Join(state.used) + "\n";
    return text;
}

}  // namespace barstate
