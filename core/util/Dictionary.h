#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "core/util/SlotMap.h"

namespace core {

// Equality and hash of the platform's default key comparer: == and std::hash (enumerations by
// their underlying value).
template <class K>
struct DefaultComparer {
    static bool Equals(const K& r_a, const K& r_b) { return r_a == r_b; }
    static std::size_t Hash(const K& r_key) {
        if constexpr (std::is_enum_v<K>)
            return std::hash<std::underlying_type_t<K>>{}(static_cast<std::underlying_type_t<K>>(r_key));
        else
            return std::hash<K>{}(r_key);
    }
};

// The platform's generic hash map: enumerates like the .NET dictionary (insertion order, freed
// slots reused most recent first), which fixes the member order of JSON texts written from it.
template <class K, class V>
using Dictionary = SlotMap<K, V, DefaultComparer<K>>;

}  // namespace core
