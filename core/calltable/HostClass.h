#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/calltable/Value.h"

namespace core {

// Whether a registered class or member is public.
enum class Access : std::uint8_t { Public, NonPublic };

// Which members a by-name lookup may find. Lookups that serve interpreted code use PublicOnly; the
// host's own start-up lookups (a table's private "Cache") use All.
enum class Reach : std::uint8_t { PublicOnly, All };

// One host class as the build registered it: its full name ("GAME.InterClassHelperAdaptor"), its
// C++ type, its parameterless constructor (if it has one) and the operations it offers by name.
// Immutable once registered; ClassRegistrar builds it.
class HostClass {
public:
    // Runs one operation: the target is none for a static operation, else the object boxed as this
    // class's type. Arguments are converted as typed parameters convert them (Value's Cast rules);
    // a wrong argument count throws.
    using Invoker = std::function<Value(const Value& r_target, std::span<const Value> r_args)>;

    struct Method {
        std::string name;
        Access access = Access::Public;
        bool isStatic = false;
        Invoker invoke;

        bool isPublic() const { return access == Access::Public; }
    };

    HostClass(std::string r_fullName, std::type_index r_type, Access r_access);

    const std::string& fullName() const { return m_fullName; }
    std::type_index type() const { return m_type; }
    Access access() const { return m_access; }
    bool isPublic() const { return m_access == Access::Public; }

    // True when the class has a parameterless constructor the registry can run.
    bool CanCreate() const { return static_cast<bool>(m_create); }
    // A new instance from the parameterless constructor, boxed as this class's type; none when the
    // class has no such constructor.
    Value Create() const;

    // Operations declared by this class itself (inherited ones are found through ClassRegistry).
    const Method* FindStatic(std::string_view r_name, Reach r_reach) const;
    const Method* FindInstance(std::string_view r_name, Reach r_reach) const;

    // The registered base class, if any, and the conversion of an instance to it.
    const std::optional<std::type_index>& baseType() const { return m_baseType; }
    Value Upcast(const Value& r_self) const { return m_upcast ? m_upcast(r_self) : Value(); }

    // What an instance can also be seen as: the base class first, then the interfaces.
    struct Conversion {
        std::type_index to;
        std::function<Value(const Value&)> convert;
    };
    const std::vector<Conversion>& conversions() const { return m_conversions; }

private:
    template <class>
    friend class ClassRegistrar;
    const Method* Find(std::string_view r_name, bool r_static, Reach r_reach) const;
    void AddMethod(Method r_method);

    std::string m_fullName;
    std::type_index m_type;
    Access m_access;
    std::function<Value()> m_create;
    std::vector<Method> m_methods;  // a handful per class: a linear search beats a map here
    std::optional<std::type_index> m_baseType;
    std::function<Value(const Value&)> m_upcast;
    std::vector<Conversion> m_conversions;
};

}  // namespace core
