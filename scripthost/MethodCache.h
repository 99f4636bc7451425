#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/clr/Domain.h"

namespace IL {

// Lookups by class full name and by method name and parameter count, remembered per class so a
// repeated by-name call costs one hash probe and a short scan, allocating nothing, instead of the
// runtime's search.
// Only hits are kept: a name that is missing now may be loaded later. Main thread only.
class MethodCache {
public:
    // The type of r_assembly named r_fullName; none when there is none.
    platform::clr::TypeHandle Type(platform::clr::Domain& r_domain, platform::clr::AssemblyHandle r_assembly,
                                   std::string_view r_fullName);
    // The method of r_type (or of its bases) named r_name with r_parameterCount parameters.
    platform::clr::MethodHandle Method(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type,
                                       std::string_view r_name, int r_parameterCount);
    void Clear();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view r_text) const noexcept { return std::hash<std::string_view>()(r_text); }
    };
    struct MethodEntry {
        std::string name;
        int parameterCount;
        platform::clr::MethodHandle method;
    };
    struct ClassEntry {
        platform::clr::TypeHandle type;
        std::vector<MethodEntry> methods;  // few per class: a linear probe beats a second hash
    };

    std::unordered_map<std::string, ClassEntry, Hash, std::equal_to<>> m_classes;
    std::unordered_map<platform::clr::TypeHandle, ClassEntry*> m_byType;
};

}  // namespace IL
