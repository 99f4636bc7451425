#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace platform::engine {

// Raw bytes packaged as an asset (configuration texts, assembly images).
class TextAsset final : public Object {
public:
    TextAsset(std::string r_name, std::shared_ptr<const std::vector<std::uint8_t>> r_bytes)
        : Object(std::move(r_name)), m_bytes(*r_bytes), m_owner(std::move(r_bytes)) {}
    // Bytes inside a larger buffer (a bundle's, opened from memory), which r_owner keeps alive.
    TextAsset(std::string r_name, std::shared_ptr<const void> r_owner, std::span<const std::uint8_t> r_bytes)
        : Object(std::move(r_name)), m_bytes(r_bytes), m_owner(std::move(r_owner)) {}

    static const EngineType& StaticType();
    const EngineType& type() const override { return StaticType(); }

    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    std::string text() const { return std::string(m_bytes.begin(), m_bytes.end()); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::shared_ptr<const void> m_owner;
};

}  // namespace platform::engine
