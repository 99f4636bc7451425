#pragma once

#include <cstddef>
#include <string>

#include "core/json/FieldModel.h"

namespace JsonTree {
class TypeModel;
}

namespace JsonTree::NATIVE {

// A field of a host record: its place in the object and its type's model.
class HostField final : public FieldModel {
public:
    using TypeFunction = const TypeModel& (*)();

    HostField(std::string r_name, FieldMarks r_marks, TypeFunction r_type, std::size_t r_offset)
        : FieldModel(std::move(r_name), r_marks), m_type(r_type), m_offset(r_offset) {}

    const TypeModel& Type() const override { return m_type(); }
    void Load(const void* r_object, core::FunctionRef<void(const void*)> r_visit) const override;
    void Store(void* r_object, void* r_value) const override;

    std::size_t Offset() const { return m_offset; }
    TypeFunction TypeOfField() const { return m_type; }

private:
    // Looked up on use, so that records may hold lists of themselves.
    TypeFunction m_type;
    std::size_t m_offset;
};

}  // namespace JsonTree::NATIVE
