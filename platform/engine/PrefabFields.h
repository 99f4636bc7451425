#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform::engine {

// The values an object template stores for one component, by field name, each as text (numbers in
// their JSON spelling). A component made from a template reads what it knows and ignores the rest.
class PrefabFields {
public:
    void Set(std::string r_name, std::string r_value) { m_values[std::move(r_name)] = std::move(r_value); }
    bool Has(std::string_view r_name) const { return m_values.find(std::string(r_name)) != m_values.end(); }
    // The text of the field, or r_default when absent.
    std::string Text(std::string_view r_name, std::string r_default = {}) const;
    // The field as a float, or r_default when absent or not a number.
    float Number(std::string_view r_name, float r_default = 0.0f) const;
    bool Flag(std::string_view r_name, bool r_default = false) const;
    const std::map<std::string, std::string, std::less<>>& values() const { return m_values; }

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

}  // namespace platform::engine
