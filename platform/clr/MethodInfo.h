#pragma once

#include <string>
#include <vector>

#include "platform/clr/Handle.h"

namespace platform::clr {

// What host code needs to know of a method to call it: the runtime works this out once per method.
struct MethodInfo {
    std::string name;
    TypeHandle declaringType;
    bool isStatic = false;
    bool isVirtual = false;
    bool isConstructor = false;
    bool isInternalCall = false;  // its body is in the host
    TypeHandle returnType;        // none for void
    std::vector<TypeHandle> parameterTypes;

    int ParameterCount() const noexcept { return static_cast<int>(parameterTypes.size()); }
    bool ReturnsVoid() const noexcept { return !returnType; }
};

// The shape of a type, as far as host code tells types apart.
enum class TypeKind { Class, Struct, Enum, Interface, Delegate };

}  // namespace platform::clr
