/*
 * Reads and writes the favourites file's bytes without the window framework. ByteCursor keeps
 * every read inside the input, ReadLength decodes one length prefix and WideToUtf8 converts wide
 * strings to UTF-8. ParseFavourites drops entries that IsKeptFavourite rejects, and
 * EncodeFavourites writes only the narrow prefixes that ReadLength reads back.
 */
#include "browser/FavouritesFile.h"

#include <algorithm>

namespace {

// A cursor over the input that cannot pass its end.
class ByteCursor {
public:
    ByteCursor(const std::uint8_t* data, std::size_t size) : m_data(data), m_left(size) {}

    std::size_t Left() const { return m_left; }

    // Reads little-endian: the loop starts at the last byte, so the bytes 0x34 0x12 give 0x1234.
    // When too few bytes are left, nothing is consumed and value is left unchanged.
    bool Take(std::size_t bytes, std::uint64_t& value)
    {
        if (bytes > m_left)
            return false;
        value = 0;
        for (std::size_t i = bytes; i-- > 0;)
            value = (value << 8) | m_data[i];
        Skip(bytes);
        return true;
    }

    const std::uint8_t* Here() const { return m_data; }
    // Does no bounds check of its own; callers compare against Left first.
    void Skip(std::size_t bytes)
    {
        m_data += bytes;
        m_left -= bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_left;
};

// Reads a length prefix; wide is set for the wide form.
bool ReadLength(ByteCursor& in, std::uint64_t& length, bool& wide)
{
    wide = false;
    if (!in.Take(1, length))
        return false;
    // A first byte of 0 to 254 is the length itself. 0xFF means a 16-bit length follows, so FF 2C
    // 01 gives 300. 0xFFFE in that field switches to the wide form and reads the prefix again, and
    // 0xFFFF means a 32-bit length follows.
    if (length < 0xFF)
        return true;
    if (!in.Take(2, length))
        return false;
    if (length == 0xFFFE) {
        wide = true;
        if (!in.Take(1, length))
            return false;
        if (length < 0xFF)
            return true;
        if (!in.Take(2, length))
            return false;
    }
    if (length == 0xFFFF)
        return in.Take(4, length);
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t c)
{
    // Encodes by range: one byte below 0x80, two below 0x800, three below 0x10000 and four above.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UTF-16 units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(const std::uint8_t* units, std::size_t count)
{
    std::string out;
    out.reserve(count);
    // Each unit is two little-endian bytes; the caller has already checked that 2 * count bytes
    // remain.
    auto unit = [units](std::size_t i) { return std::uint32_t(units[2 * i] | (units[2 * i + 1] << 8)); };
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = unit(i);
        // A high surrogate followed by a low one makes one code point: D83D then DE00 gives
        // 0x1F600. A lone surrogate of either kind, or one at the end, becomes U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

bool IsKeptFavourite(const std::string& path)
{
    std::size_t characters = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so even a malformed
    // sequence counts one character per lead byte.
    for (char c : path)
        characters += (std::uint8_t(c) & 0xC0) != 0x80;
    return characters > 0 && characters <= kMaxFavouriteLength;
}

bool ParseFavourites(const std::uint8_t* data, std::size_t size, std::vector<std::string>& favourites)
{
    favourites.clear();
    ByteCursor in(data, size);
    std::uint64_t raw;
    if (!in.Take(4, raw))
        return false;
    // The count is signed, so 0x80000000 and above are negative; they give an empty list and true.
    const std::int32_t count = std::int32_t(std::uint32_t(raw));
    if (count <= 0)
        return true;
    // Entries past kMaxFavourites are never read, so their bytes are not checked.
    const std::size_t entries = std::min(std::size_t(count), kMaxFavourites);
    // Every string takes at least its one-byte prefix.
    if (entries > in.Left())
        return false;
    std::vector<std::string> read;
    for (std::size_t i = 0; i < entries; ++i) {
        std::uint64_t length;
        bool wide;
        if (!ReadLength(in, length, wide))
            return false;
        // A wide length counts two-byte units and is converted to bytes before the bound check.
        const std::uint64_t bytes = wide ? length * 2 : length;
        if (bytes > in.Left())
            return false;
        // Longer than any kept path even at four bytes a character.
        if (length > (wide ? 2 : 4) * kMaxFavouriteLength) {
            in.Skip(std::size_t(bytes));
            continue;
        }
        std::string path = wide ? WideToUtf8(in.Here(), std::size_t(length))
                                : std::string(reinterpret_cast<const char*>(in.Here()), std::size_t(length));
        // The cursor moves past the whole string whether or not the path is kept.
        in.Skip(std::size_t(bytes));
        if (IsKeptFavourite(path))
            read.push_back(std::move(path));
    }
    // favourites changes only on success; each failure above returns with the list cleared at the
    // start.
    favourites = std::move(read);
    return true;
}

std::vector<std::uint8_t> EncodeFavourites(const std::vector<std::string>& favourites)
{
    std::vector<std::uint8_t> out;
    auto put = [&out](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(std::uint8_t(value >> (8 * i)));
    };
    put(favourites.size(), 4);
    for (const std::string& s : favourites) {
        const std::uint64_t length = s.size();
        // Lengths up to 254 take one byte and 255 to 65533 take FF and two bytes. From 65534
        // upwards the prefix is FF, FF FF and four bytes, because FFFE in the two-byte field would
        // read as the wide marker.
        if (length < 0xFF) {
            put(length, 1);
        } else if (length < 0xFFFE) {
            put(0xFF, 1);
            put(length, 2);
        } else {
            put(0xFF, 1);
            put(0xFFFF, 2);
            put(length, 4);
        }
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}
