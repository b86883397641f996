/*
 * Bounds-checked cursor over a caller-owned byte buffer. Each read, skip, seek or take checks the
 * bytes left before moving; any overrun goes through Fail, which sets the sticky flag and parks
 * the position at the end, so later reads fail too.
 */
#include "byte_reader.h"

#include <cstring>

namespace imagekit {

bool ByteReader::Seek(std::size_t position)
{
    // Seeking to exactly the size is allowed and leaves nothing to read.
    if (position > m_size)
        return Fail();
    m_pos = position;
    return true;
}

bool ByteReader::Skip(std::size_t count)
{
    if (count > Remaining())
        return Fail();
    m_pos += count;
    return true;
}

std::uint8_t ByteReader::U8()
{
    if (m_pos >= m_size) {
        Fail();
        return 0;
    }
    return m_data[m_pos++];
}

std::uint16_t ByteReader::U16le()
{
    // The low byte is read in its own statement because operand order inside one expression is
    // unspecified.
    std::uint16_t lo = U8();
    return std::uint16_t(lo | U8() << 8);
}

std::uint16_t ByteReader::U16be()
{
    std::uint16_t hi = U8();
    return std::uint16_t(hi << 8 | U8());
}

std::uint32_t ByteReader::U32le()
{
    std::uint32_t lo = U16le();
    return lo | std::uint32_t(U16le()) << 16;
}

std::uint32_t ByteReader::U32be()
{
    std::uint32_t hi = U16be();
    return hi << 16 | U16be();
}

bool ByteReader::Read(std::uint8_t* out, std::size_t count)
{
    const std::uint8_t* p = Take(count);
    if (!p)
        return false;
    if (count)
        std::memcpy(out, p, count);
    return true;
}

const std::uint8_t* ByteReader::Take(std::size_t count)
{
    if (count > Remaining()) {
        Fail();
        return nullptr;
    }
    const std::uint8_t* p = m_data + m_pos;
    m_pos += count;
    return p;
}

}  // namespace imagekit
