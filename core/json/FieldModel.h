#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/util/FunctionRef.h"

namespace JsonTree {

class TypeModel;

// Marks a field carries. A field with any of them is neither written nor read.
enum class FieldMarks : std::uint8_t {
    None = 0,
    JsonIgnore = 0x1,         // the serializer's own mark (or one derived from it)
    NonSerialized = 0x2,      // the platform's non-serialized mark
    CompilerGenerated = 0x4,  // the hidden store of an automatic property
    Static = 0x8,             // a static field: not part of an instance
};
constexpr FieldMarks operator|(FieldMarks r_a, FieldMarks r_b) {
    return static_cast<FieldMarks>(static_cast<std::uint8_t>(r_a) | static_cast<std::uint8_t>(r_b));
}
inline constexpr FieldMarks JsonIgnore = FieldMarks::JsonIgnore;
inline constexpr FieldMarks NonSerialized = FieldMarks::NonSerialized;
inline constexpr FieldMarks CompilerGenerated = FieldMarks::CompilerGenerated;

// One field of a class as the class declares it. The member name in the JSON text is the field
// name. Objects are handles the owning TypeModel defines (the address of a host object, or a
// reference to an interpreted one); values are slots of the field's type.
class FieldModel {
public:
    FieldModel(std::string r_name, FieldMarks r_marks) : m_name(std::move(r_name)), m_marks(r_marks) {}
    virtual ~FieldModel() = default;
    FieldModel(const FieldModel&) = delete;
    FieldModel& operator=(const FieldModel&) = delete;

    const std::string& Name() const { return m_name; }
    FieldMarks Marks() const { return m_marks; }
    bool IsSerialized() const { return m_marks == FieldMarks::None; }

    virtual const TypeModel& Type() const = 0;
    // Calls r_visit with a slot holding the field's value in r_object.
    virtual void Load(const void* r_object, core::FunctionRef<void(const void*)> r_visit) const = 0;
    // Moves the value of the slot r_value into the field of r_object.
    virtual void Store(void* r_object, void* r_value) const = 0;

private:
    std::string m_name;
    FieldMarks m_marks;
};

// The fields both directions use, from the fields each class of a chain declares (the class
// first, then its bases, nearest first; each in declaration order): each name once, the nearest
// declaration winning, then every marked field dropped.
std::vector<const FieldModel*> SerializedFields(const std::vector<std::vector<const FieldModel*>>& r_chain);

}  // namespace JsonTree
