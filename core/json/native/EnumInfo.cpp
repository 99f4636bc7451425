#include "core/json/native/EnumInfo.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/json/NetText.h"

namespace JsonTree::NATIVE {

EnumInfo::EnumInfo(std::string r_fullName, bool r_flags, bool r_unsigned, std::string_view r_names,
                   std::vector<std::int64_t> r_values)
    : m_fullName(std::move(r_fullName)), m_flags(r_flags), m_unsigned(r_unsigned) {
    // r_names is the stringized list of enumerators, "A, B, C".
    std::size_t index = 0;
    while (!r_names.empty()) {
        const std::size_t comma = r_names.find(',');
        const std::string_view name = NetText::TrimWhiteSpace(r_names.substr(0, comma));
        if (index >= r_values.size()) throw std::logic_error("enumeration names and values differ: " + m_fullName);
        m_members.emplace_back(std::string(name), r_values[index++]);
        r_names = comma == std::string_view::npos ? std::string_view() : r_names.substr(comma + 1);
    }
}

std::string EnumInfo::Decimal(std::int64_t r_value) const {
    char buffer[24];
    const auto written = m_unsigned ? std::to_chars(buffer, buffer + 24, static_cast<std::uint64_t>(r_value))
                                    : std::to_chars(buffer, buffer + 24, r_value);
    return std::string(buffer, written.ptr);
}

std::string EnumInfo::NameOf(std::int64_t r_value) const {
    for (const auto& [name, value] : m_members)
        if (value == r_value) return name;
    if (!m_flags) return Decimal(r_value);

    // Take the largest members first, as the platform does; the text lists them ascending.
    std::vector<std::pair<std::uint64_t, const std::string*>> sorted;
    for (const auto& [name, value] : m_members) sorted.emplace_back(static_cast<std::uint64_t>(value), &name);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& r_a, const auto& r_b) { return r_a.first < r_b.first; });
    std::uint64_t rest = static_cast<std::uint64_t>(r_value);
    std::vector<const std::string*> taken;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (it->first == 0) break;
        if ((rest & it->first) == it->first) {
            rest -= it->first;
            taken.push_back(it->second);
        }
    }
    if (rest != 0) return Decimal(r_value);
    std::string text;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        if (!text.empty()) text += ", ";
        text += **it;
    }
    return text;
}

bool EnumInfo::Parse(std::string_view r_names, std::int64_t& r_value) const {
    std::int64_t combined = 0;
    while (true) {
        const std::size_t comma = r_names.find(',');
        const std::string_view name = NetText::TrimWhiteSpace(r_names.substr(0, comma));
        const auto found = std::find_if(m_members.begin(), m_members.end(),
                                        [name](const auto& r_member) { return r_member.first == name; });
        if (found == m_members.end()) return false;
        combined |= found->second;
        if (comma == std::string_view::npos) break;
        r_names = r_names.substr(comma + 1);
    }
    r_value = combined;
    return true;
}

}  // namespace JsonTree::NATIVE
