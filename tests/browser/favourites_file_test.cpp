// The favourites file's bytes: the three narrow length forms, the wide form,
// the limits of what is read, the bytes written, and damaged files, which
// give an empty list.
#include <cstdint>
#include <string>
#include <vector>

#include "browser/FavouritesFile.h"
#include "gtest_wine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the order given, so a test file can be built from length prefixes and text
// pieces.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Copies the characters with no terminator, so each entry holds exactly as many bytes as its
// length prefix says.
Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

std::vector<std::string> Parse(const Bytes& bytes, bool* ok = nullptr)
{
    // The list starts non-empty so each expected list also shows that ParseFavourites replaces
    // what the list held rather than adding to it.
    std::vector<std::string> list = {"left over"};
    bool result = ParseFavourites(bytes.data(), bytes.size(), list);
    if (ok)
        *ok = result;
    return list;
}

// Counts are 4 bytes little-endian. A length below 255 is one byte; 0xFF followed by two bytes is
// a 16-bit length (0xFF 0x04 0x01 is 0x0104 = 260). 0xFF 0xFF 0xFF followed by four bytes is a
// 32-bit length. 0xFF 0xFE 0xFF marks a wide entry counted in UTF-16 units. A count of 0xFFFFFFFF
// reads as an empty list that still succeeds.
TEST(FavouritesFile, LengthForms)
{
    const std::string s260(260, 'p'), s254(254, 'r'), s255(255, 's');
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> list;
    } cases[] = {
        {"empty list", {0, 0, 0, 0}, {}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 3, 'a', 'b', 'c'}, {}},
        {"one byte and 16 bits",
         Cat({{2, 0, 0, 0, 3}, Text("C:\\"), {0xFF, 0x04, 0x01}, Text(s260)}),
         {"C:\\", s260}},
        {"254 and 255", Cat({{2, 0, 0, 0, 254}, Text(s254), {0xFF, 0xFF, 0x00}, Text(s255)}), {s254, s255}},
        {"32 bits", Cat({{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}, Text("D:\\")}), {"D:\\"}},
        {"bytes after the list", {1, 0, 0, 0, 1, 'D', 9, 9}, {"D"}},
        // Wide: "C:\" then "Фото" (U+0424 U+043E U+0442 U+043E) and U+1F600 as
        // a surrogate pair; an unpaired surrogate becomes U+FFFD.
        {"wide form",
         {2, 0, 0, 0, 0xFF, 0xFE, 0xFF, 3, 'C', 0, ':', 0, '\\', 0,
          0xFF, 0xFE, 0xFF, 6, 0x24, 0x04, 0x3E, 0x04, 0x42, 0x04, 0x3E, 0x04, 0x3D, 0xD8, 0x00, 0xDE},
         {"C:\\", "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE\xF0\x9F\x98\x80"}},
        {"wide with a 16-bit length and a lone surrogate",
         Cat({{1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00}, {0x00, 0xD8}}),
         {"\xEF\xBF\xBD"}},
    };
    for (const Case& c : cases) {
        // ok starts false, so passing needs the parser to report success itself.
        bool ok = false;
        EXPECT_EQ(Parse(c.bytes, &ok), c.list) << c.what;
        EXPECT_TRUE(ok) << c.what;
    }
}

// Only the first kMaxFavourites entries are read, and of those only
// non-empty paths of at most MAX_PATH characters are kept: a file of many
// empty entries gives a short, usable list whatever its count.
TEST(FavouritesFile, OnlyTheFirstEntriesAndOnlyPathsAreKept)
{
    // Picks the one-byte form below 255 and the 0xFF plus 16-bit form otherwise. For example, 261
    // characters become 0xFF 0x05 0x01.
    auto entry = [](const std::string& s) {
        return s.size() < 0xFF ? Cat({{std::uint8_t(s.size())}, Text(s)})
                               : Cat({{0xFF, std::uint8_t(s.size()), std::uint8_t(s.size() >> 8)}, Text(s)});
    };
    auto count = [](std::uint32_t n) {
        return Bytes{std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24)};
    };
    // 130 pairs of two-byte characters make 260 characters in 520 bytes, so the MAX_PATH limit is
    // checked in characters, not bytes.
    std::string cyrillic260;  // 260 characters, 520 bytes
    for (int i = 0; i < 130; ++i)
        cyrillic260 += "\xD0\xA4\xD0\xBE";
    // s260 is 3 + 257 = 260 characters, which is kept; s261 is one more and is dropped.
    const std::string s260 = "C:\\" + std::string(257, 'a'), s261 = s260 + "b";

    // One entry more than is read is written, and first collects only the entries the parser
    // should return.
    Bytes many = count(kMaxFavourites + 1);
    std::vector<std::string> first;
    for (std::size_t i = 0; i <= kMaxFavourites; ++i) {
        const std::string path = "C:\\" + std::to_string(i);
        many = Cat({many, entry(path)});
        if (i < kMaxFavourites)
            first.push_back(path);
    }
    // Fifty million empty entries counted, the file cut after the entries
    // that are read.
    Bytes empties = count(50000000);
    // The kMaxFavourites zero bytes are that many empty one-byte-length entries. The real entry
    // after them lies past the read ones, so the result is empty and still succeeds, although the
    // count claims fifty million.
    empties.resize(empties.size() + kMaxFavourites, 0);
    empties = Cat({empties, entry("C:\\")});

    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> list;
    } cases[] = {
        {"empty entries dropped", Cat({count(3), entry(""), entry("C:\\"), entry("")}), {"C:\\"}},
        {"MAX_PATH characters kept, one more dropped",
         Cat({count(3), entry(s261), entry(s260), entry(cyrillic260)}), {s260, cyrillic260}},
        {"wide: 261 units dropped",
         Cat({count(2), {0xFF, 0xFE, 0xFF, 0xFF, 0x05, 0x01}, Bytes(522, 'w'), {0xFF, 0xFE, 0xFF, 1, 'E', 0}}),
         {"E"}},
        {"over-long entry skipped unread",
         Cat({count(2), {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, Bytes(65536, 'x'), entry("F:\\")}), {"F:\\"}},
        {"only the first kMaxFavourites entries", many, first},
        {"a huge count of empty entries", empties, {}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Parse(c.bytes, &ok), c.list) << c.what;
        EXPECT_TRUE(ok) << c.what;
    }
}

// What is written reads back, in the framework archive's narrow forms.
TEST(FavouritesFile, WrittenBytesReadBack)
{
    // The lengths 3, 254 and 260 select the one-byte form, the one-byte form at its top, and the
    // 16-bit form.
    const std::vector<std::string> list = {"C:\\", "D:\\" + std::string(251, 'd'), "E:\\" + std::string(257, 'e')};
    const Bytes bytes = EncodeFavourites(list);
    Bytes expected = Cat({{3, 0, 0, 0, 3}, Text(list[0]), {254}, Text(list[1]), {0xFF, 0x04, 0x01}, Text(list[2])});
    EXPECT_EQ(bytes, expected);
    bool ok = false;
    EXPECT_EQ(Parse(bytes, &ok), list);
    EXPECT_TRUE(ok);
    // An empty list is written as its zero count alone.
    EXPECT_EQ(EncodeFavourites({}), (Bytes{0, 0, 0, 0}));

    // The writer's forms at their boundary: one byte up to 254, 0xFF and
    // 16 bits from 255 on.
    const struct {
        std::size_t length;
        Bytes prefix;
    } boundary[] = {
        {254, {254}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {kMaxFavouriteLength, {0xFF, 0x04, 0x01}},
    };
    for (const auto& c : boundary) {
        // The path is made exactly c.length long: the 3 characters of "C:\\" plus c.length - 3
        // filler characters.
        const std::string path = "C:\\" + std::string(c.length - 3, 'b');
        const Bytes written = EncodeFavourites({path});
        EXPECT_EQ(written, Cat({{1, 0, 0, 0}, c.prefix, Text(path)})) << c.length;
        ok = false;
        EXPECT_EQ(Parse(written, &ok), std::vector<std::string>{path}) << c.length;
        EXPECT_TRUE(ok) << c.length;
    }
}

// Every case here is a length or count that runs past the end of the data, or wide bytes of odd
// number. The last case shows that one bad entry empties the whole list, including the good first
// entry "a".
TEST(FavouritesFile, DamagedFilesGiveNoList)
{
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no count", {}},
        {"short count", {1, 0, 0}},
        {"count beyond the file", {0xFF, 0xFF, 0xFF, 0x7F, 1, 'a'}},
        {"fewer strings than counted", {3, 0, 0, 0, 1, 'a', 1, 'b'}},
        {"length beyond the file", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
        {"string cut short", {1, 0, 0, 0, 5, 'a', 'b'}},
        {"16-bit length cut", {1, 0, 0, 0, 0xFF, 0x01}},
        {"32-bit length cut", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x01}},
        {"wide length beyond the file", {1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}},
        {"odd wide bytes", {1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b'}},
        {"second string damaged", {2, 0, 0, 0, 1, 'a', 9, 'b'}},
    };
    for (const Case& c : cases) {
        // ok starts true, so passing needs the parser to report failure itself.
        bool ok = true;
        EXPECT_EQ(Parse(c.bytes, &ok), std::vector<std::string>{}) << c.what;
        EXPECT_FALSE(ok) << c.what;
    }
}

}  // namespace
