#include "core/calltable/ClassRegistry.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace core {

ClassRegistry& ClassRegistry::Global() {
    // Built on first use, so registrars in any translation unit may run before this one's statics.
    static ClassRegistry registry;
    return registry;
}

const HostClass& ClassRegistry::Add(HostClass r_class) {
    std::unique_lock lock(m_lock);
    if (m_byName.contains(r_class.fullName()))
        throw std::logic_error("the host class \"" + r_class.fullName() + "\" is registered twice");
    if (m_byType.contains(r_class.type()))
        throw std::logic_error("the C++ type of \"" + r_class.fullName() + "\" is already registered as \"" +
                               m_byType.at(r_class.type())->fullName() + "\"");
    auto owned = std::make_unique<HostClass>(std::move(r_class));
    const HostClass& added = *owned;
    m_byType.emplace(added.type(), &added);
    m_byName.emplace(added.fullName(), std::move(owned));
    return added;
}

const HostClass* ClassRegistry::FindClass(std::string_view r_fullName, Reach r_reach) const {
    std::shared_lock lock(m_lock);
    auto found = m_byName.find(r_fullName);
    if (found == m_byName.end()) return nullptr;
    if (r_reach == Reach::PublicOnly && !found->second->isPublic()) return nullptr;
    return found->second.get();
}

const HostClass* ClassRegistry::FindClass(std::type_index r_type) const {
    std::shared_lock lock(m_lock);
    auto found = m_byType.find(r_type);
    return found == m_byType.end() ? nullptr : found->second;
}

Value ClassRegistry::ConvertTo(const Value& r_object, std::type_index r_type) const {
    return ConvertTo(r_object, r_type, 0);
}

Value ClassRegistry::ConvertTo(const Value& r_object, std::type_index r_type, int r_depth) const {
    const std::type_info* boxed = r_object.HostType();
    if (boxed == nullptr) return Value();
    if (std::type_index(*boxed) == r_type) return r_object;
    const HostClass* cls = FindClass(std::type_index(*boxed));
    if (cls == nullptr || r_depth >= 64) return Value();
    for (const HostClass::Conversion& conversion : cls->conversions()) {
        Value converted = conversion.convert(r_object);
        if (conversion.to == r_type) return converted;
        if (Value further = ConvertTo(converted, r_type, r_depth + 1); !further.IsNone()) return further;
    }
    return Value();
}

std::optional<ClassRegistry::BoundMethod> ClassRegistry::BindInstance(const HostClass& r_class, const Value& r_target,
                                                                      std::string_view r_name, Reach r_reach) const {
    const HostClass* current = &r_class;
    Value target = r_target;
    // A base chain is short; the bound only stops a registration mistake (a cycle) from hanging.
    for (int depth = 0; current != nullptr && depth < 64; ++depth) {
        if (const HostClass::Method* method = current->FindInstance(r_name, r_reach))
            return BoundMethod{method, std::move(target)};
        if (!current->baseType()) return std::nullopt;
        target = current->Upcast(target);
        current = FindClass(*current->baseType());
    }
    return std::nullopt;
}

}  // namespace core
