// The only door to a file's bytes for the hand-written readers: reads that
// cannot pass the end. Running out sets a sticky flag that the reader checks
// (and reports as truncation) instead of inventing bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imagekit {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Size() const { return m_size; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }
    // False once any read, skip or seek ran past the end.
    bool Ok() const { return !m_overrun; }

    bool Seek(std::size_t position);
    bool Skip(std::size_t count);

    std::uint8_t U8();
    std::uint16_t U16le();
    std::uint16_t U16be();
    std::uint32_t U32le();
    std::uint32_t U32be();
    // Copies count bytes; false (and nothing copied) when fewer remain.
    bool Read(std::uint8_t* out, std::size_t count);
    // Pointer to the next count bytes, advancing past them; null when fewer remain.
    const std::uint8_t* Take(std::size_t count);
    const std::uint8_t* Data() const { return m_data; }

private:
    bool Fail()
    {
        m_overrun = true;
        m_pos = m_size;
        return false;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_overrun = false;
};

}  // namespace imagekit
