#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace JsonTree::NATIVE {

// The member names of a host enumeration, registered with JSON_ENUM. Enumerations carry no names
// of their own in C++, and the serializer writes dictionary keys and reads values by name.
class EnumInfo {
public:
    EnumInfo(std::string r_fullName, bool r_flags, bool r_unsigned, std::string_view r_names,
             std::vector<std::int64_t> r_values);

    const std::string& FullName() const { return m_fullName; }

    // The platform's text of a value: its member name; for a flags enumeration the names of the
    // members it combines, ascending and joined by ", "; otherwise the decimal integer.
    std::string NameOf(std::int64_t r_value) const;
    // One name or names joined by commas (white space around each allowed, exact case), their
    // values combined; false when a name is unknown.
    bool Parse(std::string_view r_names, std::int64_t& r_value) const;

private:
    std::string Decimal(std::int64_t r_value) const;

    std::string m_fullName;
    bool m_flags;
    bool m_unsigned;
    std::vector<std::pair<std::string, std::int64_t>> m_members;  // declaration order
};

template <class E>
EnumInfo MakeEnumInfo(const char* r_fullName, bool r_flags, const char* r_names, std::initializer_list<E> r_values) {
    using U = std::underlying_type_t<E>;
    std::vector<std::int64_t> values;
    for (E value : r_values) values.push_back(static_cast<std::int64_t>(static_cast<U>(value)));
    return EnumInfo(r_fullName, r_flags, std::is_unsigned_v<U>, r_names, std::move(values));
}

}  // namespace JsonTree::NATIVE

// Registers the member names of an enumeration, at the enumeration's namespace scope (or, with
// `friend` in front, inside the class that declares it):
//     JSON_ENUM(EABLoadType, "VORODE.EABLoadType", AB, RESOURCE)
// JSON_FLAGS_ENUM marks an enumeration whose values combine, which changes how combinations are
// named.
#define JSON_ENUM(TYPE, FULLNAME, ...) JSON_DETAIL_ENUM(TYPE, FULLNAME, false, __VA_ARGS__)
#define JSON_FLAGS_ENUM(TYPE, FULLNAME, ...) JSON_DETAIL_ENUM(TYPE, FULLNAME, true, __VA_ARGS__)
#define JSON_DETAIL_ENUM(TYPE, FULLNAME, FLAGS, ...)                                                     \
    inline const ::JsonTree::NATIVE::EnumInfo& JsonEnumOf(TYPE*) {                                       \
        static const ::JsonTree::NATIVE::EnumInfo info = [] {                                            \
            using enum TYPE;                                                                             \
            return ::JsonTree::NATIVE::MakeEnumInfo<TYPE>(FULLNAME, FLAGS, #__VA_ARGS__, {__VA_ARGS__}); \
        }();                                                                                             \
        return info;                                                                                     \
    }
