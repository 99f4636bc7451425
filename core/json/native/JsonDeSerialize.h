#pragma once

#include <string>

#include "core/json/ModelWriter.h"
#include "core/json/native/HostType.h"

namespace JsonTree::NATIVE {

// Writes a host object as JSON text (the inverted name is the platform's own).
class JsonDeSerialize {
public:
    template <class T>
    static std::string DeSerialize(const T& r_obj) {
        return ModelWriter::DeSerialize(TypeOf<T>(), &r_obj);
    }
};

}  // namespace JsonTree::NATIVE
