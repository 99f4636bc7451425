#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonValueType.h"
#include "core/json/ScalarValue.h"
#include "core/util/FunctionRef.h"

namespace JsonTree {

class FieldModel;
class JsonNode;

// What the serializer needs to know of a type, for host types and interpreted ones alike: its
// kind and name, and how to read and build values of it. The writing and reading rules are
// written once over this interface (ModelWriter, ModelReader); each twin supplies the models.
//
// Values live in slots: storage of SlotSize() bytes that the model constructs and destroys. What a
// slot holds is the model's business (the host object itself, or a reference to an interpreted
// object). A freshly constructed slot holds the type's default: none for reference kinds that can
// be none, the zero value otherwise. Operations of another kind than the model's are never
// called.
class TypeModel {
public:
    virtual ~TypeModel() = default;

    virtual JsonValueType Kind() const = 0;
    // The full type name that messages show, e.g. "System.Int32" or "GAME.GameSettingNative".
    virtual std::string FullName() const = 0;

    virtual std::size_t SlotSize() const = 0;
    virtual std::size_t SlotAlign() const = 0;
    virtual void Construct(void* r_slot) const = 0;
    virtual void Destroy(void* r_slot) const = 0;
    virtual void MoveAssign(void* r_to, void* r_from) const = 0;
    virtual bool IsNone(const void* r_slot) const = 0;
    // The model of the value's run-time type (a value held as a base type writes as what it is).
    virtual const TypeModel& RuntimeType(const void*) const { return *this; }

    // VALUETYPE. No scalar type: a value type without conversions (written and read never).
    virtual std::optional<ValueTypeId> ScalarType() const { return std::nullopt; }
    virtual bool IsNullable() const { return false; }
    virtual ScalarValue GetScalar(const void* r_slot) const;
    virtual void SetScalar(void* r_slot, const std::optional<ScalarValue>& r_value) const;

    // STRING
    virtual std::string_view GetText(const void* r_slot) const;
    virtual void SetText(void* r_slot, std::string r_text) const;

    // ENUM. The name is the platform's text of the value: its member name, names joined by ", "
    // for a combination of flags, or the decimal integer when no name fits.
    virtual std::int64_t GetEnumInteger(const void* r_slot) const;
    virtual std::string GetEnumName(const void* r_slot) const;
    virtual void SetEnumInteger(void* r_slot, std::int32_t r_value) const;
    // The member of that name, or names joined by commas (flags combined); false for an unknown name.
    virtual bool SetEnumByName(void* r_slot, std::string_view r_names) const;

    // ARRAY and LIST
    virtual const TypeModel& ElementType() const;
    virtual int GenericArgumentCount() const { return 1; }
    virtual void ForEachItem(const void* r_slot, core::FunctionRef<void(const void*)> r_visit) const;
    // ARRAY: a new array of r_count default items; LIST: a new empty list (r_count is a hint).
    virtual void CreateSequence(void* r_slot, std::size_t r_count) const;
    virtual void SetItem(void* r_slot, std::size_t r_index, void* r_value) const;
    virtual void AddItem(void* r_slot, void* r_value) const;

    // DICTIONARY
    virtual const TypeModel& KeyType() const;
    virtual const TypeModel& ValueType() const;
    virtual void ForEachEntry(const void* r_slot, core::FunctionRef<void(const void*, const void*)> r_visit) const;
    virtual void CreateDictionary(void* r_slot) const;
    // Moves the pair in; false when the key is present already.
    virtual bool TryAddEntry(void* r_slot, void* r_key, void* r_value) const;

    // OBJECT
    virtual const std::vector<const FieldModel*>& Fields() const;
    // A new instance made with the parameterless constructor, stored in the slot; its handle.
    virtual void* CreateObject(void* r_slot) const;
    virtual const void* ObjectOf(const void* r_slot) const;

    // JSON
    virtual const JsonNode& GetNode(const void* r_slot) const;
    virtual void SetNode(void* r_slot, JsonNode r_node) const;

protected:
    [[noreturn]] void Unsupported(const char* r_operation) const;
};

}  // namespace JsonTree
