#include "scripthost/MethodCache.h"

namespace IL {

platform::clr::TypeHandle MethodCache::Type(platform::clr::Domain& r_domain, platform::clr::AssemblyHandle r_assembly,
                                            std::string_view r_fullName) {
    if (auto found = m_classes.find(r_fullName); found != m_classes.end()) return found->second.type;
    platform::clr::TypeHandle type =
        r_assembly ? r_domain.FindType(r_assembly, r_fullName) : platform::clr::TypeHandle();
    if (!type) return type;
    auto [entry, added] = m_classes.emplace(std::string(r_fullName), ClassEntry{type, {}});
    m_byType.emplace(type, &entry->second);
    return type;
}

platform::clr::MethodHandle MethodCache::Method(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type,
                                                std::string_view r_name, int r_parameterCount) {
    auto owner = m_byType.find(r_type);
    if (owner != m_byType.end()) {
        for (const MethodEntry& entry : owner->second->methods)
            if (entry.parameterCount == r_parameterCount && entry.name == r_name) return entry.method;
    }
    platform::clr::MethodHandle method = r_domain.FindMethod(r_type, r_name, r_parameterCount);
    if (method && owner != m_byType.end())
        owner->second->methods.push_back(MethodEntry{std::string(r_name), r_parameterCount, method});
    return method;
}

void MethodCache::Clear() {
    m_byType.clear();
    m_classes.clear();
}

}  // namespace IL
