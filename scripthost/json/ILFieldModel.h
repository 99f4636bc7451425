#pragma once

#include "core/json/FieldModel.h"
#include "scripthost/json/ReflectionCalls.h"

namespace IL {

// One instance field of a managed class for the serializer. Objects are the Value slots of
// ILTypeModel; the field is read and written through the class library's reflection.
class ILFieldModel final : public JsonTree::FieldModel {
public:
    ILFieldModel(const ReflectionCalls& r_calls, ReflectionCalls::Field r_field);

    const JsonTree::TypeModel& Type() const override;
    void Load(const void* r_object, core::FunctionRef<void(const void*)> r_visit) const override;
    void Store(void* r_object, void* r_value) const override;

private:
    const ReflectionCalls& m_calls;
    ReflectionCalls::Field m_field;
};

}  // namespace IL
