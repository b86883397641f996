// The favourites file's bytes: the three narrow length forms, the wide form,
// and damaged files, which give an empty list.
#include <cstdint>
#include <string>
#include <vector>

#include "browser/FavouritesFile.h"
#include "gtest_wine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

std::vector<std::string> Parse(const Bytes& bytes, bool* ok = nullptr)
{
    std::vector<std::string> list = {"left over"};
    bool result = ParseFavourites(bytes.data(), bytes.size(), list);
    if (ok)
        *ok = result;
    return list;
}

TEST(FavouritesFile, LengthForms)
{
    const std::string s300(300, 'p'), s65534(65534, 'q'), s254(254, 'r'), s255(255, 's');
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> list;
    } cases[] = {
        {"empty list", {0, 0, 0, 0}, {}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 3, 'a', 'b', 'c'}, {}},
        {"one byte and 16 bits",
         Cat({{2, 0, 0, 0, 3}, Text("C:\\"), {0xFF, 0x2C, 0x01}, Text(s300)}),
         {"C:\\", s300}},
        {"254 and 255", Cat({{2, 0, 0, 0, 254}, Text(s254), {0xFF, 0xFF, 0x00}, Text(s255)}), {s254, s255}},
        {"32 bits", Cat({{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}, Text(s65534)}), {s65534}},
        {"empty string", {1, 0, 0, 0, 0}, {""}},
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
        bool ok = false;
        EXPECT_EQ(Parse(c.bytes, &ok), c.list) << c.what;
        EXPECT_TRUE(ok) << c.what;
    }
}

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
        bool ok = true;
        EXPECT_EQ(Parse(c.bytes, &ok), std::vector<std::string>{}) << c.what;
        EXPECT_FALSE(ok) << c.what;
    }
}

}  // namespace
