#include "platform/engine/PrefabFields.h"

#include <charconv>

namespace platform::engine {

std::string PrefabFields::Text(std::string_view r_name, std::string r_default) const {
    auto found = m_values.find(r_name);
    return found != m_values.end() ? found->second : r_default;
}

float PrefabFields::Number(std::string_view r_name, float r_default) const {
    auto found = m_values.find(r_name);
    if (found == m_values.end()) return r_default;
    float value = 0.0f;
    const std::string& text = found->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (error == std::errc() && end == text.data() + text.size()) ? value : r_default;
}

bool PrefabFields::Flag(std::string_view r_name, bool r_default) const {
    auto found = m_values.find(r_name);
    if (found == m_values.end()) return r_default;
    return found->second == "true" || found->second == "1";
}

}  // namespace platform::engine
