#pragma once

#include "core/json/JsonValueType.h"
#include "core/json/TypeModel.h"
#include "core/json/native/HostType.h"

namespace JsonTree::NATIVE {

// The kind of a host type (see HostType.h for the mapping of C++ types).
class JsonValueTypeMap {
public:
    template <class T>
    static constexpr JsonValueType TypeToJsonValueType() {
        return KindOf<T>();
    }
    static JsonValueType TypeToJsonValueType(const TypeModel& r_type) { return r_type.Kind(); }
};

}  // namespace JsonTree::NATIVE
