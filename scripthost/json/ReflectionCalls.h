#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Decimal.h"
#include "platform/clr/Domain.h"

namespace IL {

// The class library's reflection and collections as the interpreted JSON twin uses them: type
// shapes, the instance fields of a class with their marks, enumerations, arrays, lists and
// dictionaries. Everything runs as ordinary managed calls through the domain, so the runtime's own
// rules (boxing, nullable values, field access) hold unchanged. A managed failure throws
// core::Exception with the managed message. The methods are looked up once per domain.
class ReflectionCalls {
public:
    explicit ReflectionCalls(platform::clr::Domain& r_domain);
    ReflectionCalls(const ReflectionCalls&) = delete;
    ReflectionCalls& operator=(const ReflectionCalls&) = delete;

    platform::clr::Domain& domain() const { return m_domain; }

    struct Field {
        std::string name;
        platform::clr::TypeHandle type;
        platform::clr::ManagedRef info;  // the System.Reflection.FieldInfo
        bool jsonIgnore = false;         // JsonTree.JsonIgnore or a mark derived from it
        bool nonSerialized = false;
        bool compilerGenerated = false;
    };

    // --- Types ----------------------------------------------------------------------------------
    bool IsArray(platform::clr::TypeHandle r_type) const;
    platform::clr::TypeHandle ElementType(platform::clr::TypeHandle r_array) const;
    // The generic type definition's full name ("System.Collections.Generic.List`1"); empty for a
    // type that is no generic instance.
    std::string GenericDefinition(platform::clr::TypeHandle r_type) const;
    std::vector<platform::clr::TypeHandle> GenericArguments(platform::clr::TypeHandle r_type) const;
    // The instance fields the class itself declares, public and not, in declaration order.
    std::vector<Field> DeclaredInstanceFields(platform::clr::TypeHandle r_type) const;

    // --- Fields ---------------------------------------------------------------------------------
    platform::clr::Value GetField(const Field& r_field, const platform::clr::ManagedRef& r_object) const;
    void SetField(const Field& r_field, const platform::clr::ManagedRef& r_object,
                  const platform::clr::Value& r_value) const;

    // --- Enumerations ---------------------------------------------------------------------------
    std::int64_t EnumInteger(const platform::clr::Value& r_value) const;
    // The platform's text of the value: member name, flags joined by ", ", or the integer.
    std::string EnumText(const platform::clr::Value& r_value) const;
    platform::clr::Value EnumFromInteger(platform::clr::TypeHandle r_enum, std::int32_t r_value) const;
    std::vector<std::string> EnumNames(platform::clr::TypeHandle r_enum) const;
    // The platform's parse (names joined by commas combine flags); nothing for an unknown name.
    std::optional<platform::clr::Value> EnumParse(platform::clr::TypeHandle r_enum, std::string_view r_text) const;

    // --- Date and time --------------------------------------------------------------------------
    std::int64_t DateTimeTicks(const platform::clr::Value& r_value) const;
    platform::clr::Value DateTimeFromTicks(std::int64_t r_ticks) const;

    // --- Decimal --------------------------------------------------------------------------------
    core::Decimal DecimalOf(const platform::clr::Value& r_value) const;  // zero for none
    platform::clr::Value NewDecimal(const core::Decimal& r_value) const;

    // --- Arrays, lists, dictionaries ------------------------------------------------------------
    std::vector<platform::clr::Value> ArrayItems(const platform::clr::ManagedRef& r_array) const;
    platform::clr::Value NewArray(platform::clr::TypeHandle r_element, std::int32_t r_length) const;
    void SetArrayItem(const platform::clr::ManagedRef& r_array, std::int32_t r_index,
                      const platform::clr::Value& r_value) const;
    platform::clr::Value NewInstance(platform::clr::TypeHandle r_type) const;  // parameterless constructor
    std::vector<platform::clr::Value> ListItems(const platform::clr::ManagedRef& r_list) const;
    void ListAdd(const platform::clr::ManagedRef& r_list, const platform::clr::Value& r_item) const;
    // The keys in the dictionary's own order.
    std::vector<platform::clr::Value> DictionaryKeys(const platform::clr::ManagedRef& r_dictionary) const;
    platform::clr::Value DictionaryGet(const platform::clr::ManagedRef& r_dictionary,
                                       const platform::clr::Value& r_key) const;
    // False (nothing changed) when the key is present already.
    bool DictionaryTryAdd(const platform::clr::ManagedRef& r_dictionary, const platform::clr::Value& r_key,
                          const platform::clr::Value& r_value) const;

private:
    // The method declared on r_type (or its bases) with exactly these parameter types.
    platform::clr::MethodHandle Overload(platform::clr::TypeHandle r_type, std::string_view r_name,
                                         std::initializer_list<std::string_view> r_parameters) const;
    platform::clr::MethodHandle Method(platform::clr::TypeHandle r_type, std::string_view r_name, int r_count) const;
    platform::clr::Value Call(platform::clr::MethodHandle r_method, const platform::clr::Value& r_self,
                              std::initializer_list<platform::clr::Value> r_args) const;
    platform::clr::Value TypeObject(platform::clr::TypeHandle r_type) const;

    platform::clr::Domain& m_domain;
    platform::clr::TypeHandle m_type, m_fieldInfo, m_enum, m_array, m_convert, m_dateTime, m_decimal, m_collection;
    platform::clr::TypeHandle m_jsonIgnore, m_compilerGenerated;
    platform::clr::MethodHandle m_isArray, m_getElementType, m_isGenericType, m_getGenericTypeDefinition,
        m_getGenericArguments, m_getFields, m_getName, m_getFieldType, m_isNotSerialized, m_isDefined, m_getValue,
        m_setValue, m_toInt64, m_enumToString, m_toObject, m_getNames, m_parse, m_getTicks, m_fromBinary, m_getBits,
        m_createInstance, m_arraySetValue, m_copyTo;
};

}  // namespace IL
