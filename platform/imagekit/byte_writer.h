// Builds a file's bytes in memory, fields one by one in the byte order the
// format asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imagekit {

class ByteWriter {
public:
    void U8(std::uint32_t v) { m_bytes.push_back(std::uint8_t(v)); }
    void U16le(std::uint32_t v) { U8(v); U8(v >> 8); }
    void U16be(std::uint32_t v) { U8(v >> 8); U8(v); }
    void U32le(std::uint32_t v) { U16le(v); U16le(v >> 16); }
    void U32be(std::uint32_t v) { U16be(v >> 16); U16be(v); }
    void Bytes(const void* data, std::size_t count)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + count);
    }
    void Fill(std::uint8_t value, std::size_t count) { m_bytes.insert(m_bytes.end(), count, value); }
    std::size_t Size() const { return m_bytes.size(); }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace imagekit
