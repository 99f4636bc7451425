#pragma once

#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "core/calltable/HostClass.h"
#include "core/calltable/Value.h"

namespace core {

// The host classes that code may find by name: the build's registry, filled before main() by the
// static registrars of the classes themselves (ClassRegistrar), so a build that leaves a class out
// simply has no entry for it. Host libraries are object libraries, so every registrar is linked.
//
// Classes are never removed, so the HostClass pointers handed out stay valid for the process.
// Lookups may run on any thread; registration takes the lock exclusively.
class ClassRegistry {
public:
    ClassRegistry() = default;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // The build's registry.
    static ClassRegistry& Global();

    // Adds a class. A second class with the same full name or the same C++ type is a build error
    // and is refused with std::logic_error.
    const HostClass& Add(HostClass r_class);

    // By full name, exact and case-sensitive; PublicOnly skips non-public classes.
    const HostClass* FindClass(std::string_view r_fullName, Reach r_reach) const;
    // By C++ type (the type an object was boxed as).
    const HostClass* FindClass(std::type_index r_type) const;
    template <class T>
    const HostClass* FindClass() const {
        return FindClass(std::type_index(typeid(T)));
    }

    // The object seen as type r_type, as "object as T" has it: the object itself when it was boxed
    // as r_type, else converted through the registered bases and interfaces of its class (and
    // theirs); none when it is none or not an r_type.
    Value ConvertTo(const Value& r_object, std::type_index r_type) const;
    template <class T>
    std::shared_ptr<T> As(const Value& r_object) const {
        return ConvertTo(r_object, std::type_index(typeid(T))).template TryHost<T>();
    }

    // An instance operation resolved on a target: the operation and the target converted to the
    // class that declares it.
    struct BoundMethod {
        const HostClass::Method* method = nullptr;
        Value target;
        Value Invoke(std::span<const Value> r_args) const { return method->invoke(target, r_args); }
    };
    // Finds the instance operation r_name declared by r_class or inherited from its registered
    // bases, the most derived one first; r_target is an object boxed as r_class's type.
    std::optional<BoundMethod> BindInstance(const HostClass& r_class, const Value& r_target, std::string_view r_name,
                                            Reach r_reach) const;

private:
    Value ConvertTo(const Value& r_object, std::type_index r_type, int r_depth) const;

    mutable std::shared_mutex m_lock;
    std::map<std::string, std::unique_ptr<HostClass>, std::less<>> m_byName;
    std::unordered_map<std::type_index, const HostClass*> m_byType;
};

}  // namespace core
