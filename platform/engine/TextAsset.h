#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace platform::engine {

// Raw bytes packaged as an asset (configuration texts, assembly images).
class TextAsset final : public Object {
public:
    TextAsset(std::string r_name, std::shared_ptr<const std::vector<std::uint8_t>> r_bytes)
        : Object(std::move(r_name)), m_bytes(std::move(r_bytes)) {}

    static const EngineType& StaticType();
    const EngineType& type() const override { return StaticType(); }

    const std::vector<std::uint8_t>& bytes() const { return *m_bytes; }
    std::string text() const { return std::string(m_bytes->begin(), m_bytes->end()); }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
};

}  // namespace platform::engine
