#include "core/calltable/HostClass.h"

#include <stdexcept>
#include <utility>

namespace core {

HostClass::HostClass(std::string r_fullName, std::type_index r_type, Access r_access)
    : m_fullName(std::move(r_fullName)), m_type(r_type), m_access(r_access) {}

Value HostClass::Create() const { return m_create ? m_create() : Value(); }

const HostClass::Method* HostClass::FindStatic(std::string_view r_name, Reach r_reach) const {
    return Find(r_name, true, r_reach);
}

const HostClass::Method* HostClass::FindInstance(std::string_view r_name, Reach r_reach) const {
    return Find(r_name, false, r_reach);
}

const HostClass::Method* HostClass::Find(std::string_view r_name, bool r_static, Reach r_reach) const {
    for (const Method& method : m_methods) {
        if (method.isStatic != r_static || method.name != r_name) continue;
        if (r_reach == Reach::PublicOnly && !method.isPublic()) return nullptr;
        return &method;
    }
    return nullptr;
}

void HostClass::AddMethod(Method r_method) {
    for (const Method& method : m_methods)
        if (method.isStatic == r_method.isStatic && method.name == r_method.name)
            throw std::logic_error(m_fullName + ": the operation \"" + r_method.name + "\" is registered twice");
    m_methods.push_back(std::move(r_method));
}

}  // namespace core
