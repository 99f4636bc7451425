#include "core/json/native/HostField.h"

#include "core/json/TypeModel.h"

namespace JsonTree::NATIVE {

void HostField::Load(const void* r_object, core::FunctionRef<void(const void*)> r_visit) const {
    r_visit(static_cast<const char*>(r_object) + m_offset);
}

void HostField::Store(void* r_object, void* r_value) const {
    Type().MoveAssign(static_cast<char*>(r_object) + m_offset, r_value);
}

}  // namespace JsonTree::NATIVE
