#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace platform::engine {

// Bounds-checked little-endian reads over bytes that came from a file: every read fails (and
// keeps failing) once the data runs out, so a damaged bundle is refused instead of overread.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> r_bytes) : m_bytes(r_bytes) {}

    bool ok() const { return m_ok; }
    std::size_t offset() const { return m_offset; }
    std::size_t remaining() const { return m_ok ? m_bytes.size() - m_offset : 0; }

    template <class T>
    T Read() {
        T value{};
        if (!Take(sizeof(T))) return value;
        std::uint64_t raw = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            raw |= static_cast<std::uint64_t>(m_bytes[m_offset - sizeof(T) + i]) << (8 * i);
        std::memcpy(&value, &raw, sizeof(T));
        return value;
    }
    std::string Text() {
        const auto length = Read<std::uint32_t>();
        if (!Take(length)) return {};
        return std::string(reinterpret_cast<const char*>(m_bytes.data() + m_offset - length), length);
    }
    // A count of items that each take at least r_minimumSize bytes: a count the remaining data
    // cannot hold fails here, before anything is reserved for it.
    std::uint32_t Count(std::size_t r_minimumSize) {
        const auto count = Read<std::uint32_t>();
        if (m_ok && r_minimumSize > 0 && count > remaining() / r_minimumSize) m_ok = false;
        return m_ok ? count : 0;
    }

private:
    bool Take(std::size_t r_size) {
        if (!m_ok || r_size > m_bytes.size() - m_offset) {
            m_ok = false;
            return false;
        }
        m_offset += r_size;
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
    bool m_ok = true;
};

}  // namespace platform::engine
