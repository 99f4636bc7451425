#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/json/FieldModel.h"
#include "core/json/TypeModel.h"
#include "platform/clr/Domain.h"
#include "scripthost/json/ReflectionCalls.h"

namespace IL {

class ILFieldModel;

// The serializer's model of one managed type of the interpreter domain (interpreted or from the
// class library). A slot holds a platform::clr::Value: none, a primitive, a text or a reference.
// Kinds are told in the order JSON, ARRAY, ENUM, STRING, VALUETYPE, LIST, DICTIONARY, OBJECT.
//
// Where the interpreted twin differs from the host twin: an interpreted enumeration read by name
// takes the member of exactly that name and 0 for any other text; only interpreted classes are
// instantiated when an object is read. A value type the conversions do not know (structures) has
// no scalar type, so a write of it fails instead of leaving a file that could not be read again.
//
// Models are made on first use per type and kept while the domain lives (see For).
class ILTypeModel final : public JsonTree::TypeModel {
public:
    // The model of r_type; one per type for as long as the script host keeps its domain.
    static const ILTypeModel& For(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type);
    // The model of a value's own type: its interpreted class, or the class library's type.
    static const ILTypeModel& OfValue(platform::clr::Domain& r_domain, const platform::clr::Value& r_value);

    ILTypeModel(const ReflectionCalls& r_calls, platform::clr::TypeHandle r_type);
    ~ILTypeModel() override;

    platform::clr::TypeHandle Handle() const { return m_type; }

    JsonTree::JsonValueType Kind() const override { return m_kind; }
    std::string FullName() const override { return m_fullName; }

    std::size_t SlotSize() const override { return sizeof(platform::clr::Value); }
    std::size_t SlotAlign() const override { return alignof(platform::clr::Value); }
    void Construct(void* r_slot) const override;
    void Destroy(void* r_slot) const override;
    void MoveAssign(void* r_to, void* r_from) const override;
    bool IsNone(const void* r_slot) const override;
    const TypeModel& RuntimeType(const void* r_slot) const override;

    std::optional<JsonTree::ValueTypeId> ScalarType() const override { return m_scalar; }
    bool IsNullable() const override { return m_nullable; }
    JsonTree::ScalarValue GetScalar(const void* r_slot) const override;
    void SetScalar(void* r_slot, const std::optional<JsonTree::ScalarValue>& r_value) const override;

    std::string_view GetText(const void* r_slot) const override;
    void SetText(void* r_slot, std::string r_text) const override;

    std::int64_t GetEnumInteger(const void* r_slot) const override;
    std::string GetEnumName(const void* r_slot) const override;
    void SetEnumInteger(void* r_slot, std::int32_t r_value) const override;
    bool SetEnumByName(void* r_slot, std::string_view r_names) const override;

    const TypeModel& ElementType() const override;
    int GenericArgumentCount() const override { return static_cast<int>(m_arguments.size()); }
    void ForEachItem(const void* r_slot, core::FunctionRef<void(const void*)> r_visit) const override;
    void CreateSequence(void* r_slot, std::size_t r_count) const override;
    void SetItem(void* r_slot, std::size_t r_index, void* r_value) const override;
    void AddItem(void* r_slot, void* r_value) const override;

    const TypeModel& KeyType() const override;
    const TypeModel& ValueType() const override;
    void ForEachEntry(const void* r_slot, core::FunctionRef<void(const void*, const void*)> r_visit) const override;
    void CreateDictionary(void* r_slot) const override;
    bool TryAddEntry(void* r_slot, void* r_key, void* r_value) const override;

    const std::vector<const JsonTree::FieldModel*>& Fields() const override;
    void* CreateObject(void* r_slot) const override;
    const void* ObjectOf(const void* r_slot) const override { return r_slot; }

private:
    const ILTypeModel& Argument(std::size_t r_index) const;
    const std::vector<const JsonTree::FieldModel*>& DeclaredFields() const;
    // The value as this enumeration stores it (interpreted enumerations are kept as integers in
    // lists and dictionaries: a boxed value of the enumeration).
    platform::clr::Value EnumValue(std::int64_t r_integer) const;

    const ReflectionCalls& m_calls;
    platform::clr::Domain& m_domain;
    platform::clr::TypeHandle m_type;
    std::string m_fullName;
    JsonTree::JsonValueType m_kind = JsonTree::JsonValueType::OBJECT;
    std::optional<JsonTree::ValueTypeId> m_scalar;
    bool m_nullable = false;
    bool m_interpreted = false;
    std::vector<platform::clr::TypeHandle> m_arguments;  // element (arrays), item, key and value types

    mutable std::once_flag m_fieldsOnce;
    mutable std::once_flag m_chainOnce;
    mutable std::vector<std::unique_ptr<ILFieldModel>> m_declared;
    mutable std::vector<const JsonTree::FieldModel*> m_declaredView;
    mutable std::vector<const JsonTree::FieldModel*> m_fields;
};

}  // namespace IL
