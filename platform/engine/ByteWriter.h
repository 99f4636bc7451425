/*
 * Appends numbers and texts to a growing byte vector that the caller can move out when done.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::engine {

// The writing side of ByteReader: little-endian numbers and length-prefixed texts.
class ByteWriter {
public:
    template <class T>
    void Write(T r_value) {
        // Lowest byte first whatever the machine's own byte order: the u32 258 becomes 2, 1, 0, 0.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(r_value) >> (8 * i)));
    }
    void Text(std::string_view r_text) {
        Write(static_cast<std::uint32_t>(r_text.size()));
        m_bytes.insert(m_bytes.end(), r_text.begin(), r_text.end());
    }
    void Raw(std::span<const std::uint8_t> r_bytes) { m_bytes.insert(m_bytes.end(), r_bytes.begin(), r_bytes.end()); }

    // Mutable, so a caller can move the bytes out instead of copying them.
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace platform::engine
