#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/JsonNode.h"
#include "core/json/JsonValueType.h"
#include "core/json/ScalarValue.h"
#include "core/json/TypeModel.h"
#include "core/json/ValueTypeConvertor.h"
#include "core/json/native/EnumInfo.h"
#include "core/json/native/Record.h"
#include "core/util/Array.h"
#include "core/util/DateTime.h"
#include "core/util/Decimal.h"
#include "core/util/SlotMap.h"

// The host twin's types. C++ types map to the serializer's kinds like this:
//   JsonTree::JsonNode                                  JSON (a none node is none)
//   std::string, std::optional<std::string>             STRING
//   an enumeration registered with JSON_ENUM            ENUM
//   bool, char16_t, the 16/32/64-bit integers, uint8_t,  VALUETYPE
//   float, double, core::DateTime, std::optional of them
//   core::Array<T>                                      ARRAY (the platform's T[])
//   std::vector<T>                                      LIST
//   core::SlotMap<K, V, C> (core::Dictionary<K, V>)     DICTIONARY
//   a class registered with JSON_RECORD                 OBJECT
// Containers and records may be wrapped in std::optional, std::shared_ptr or std::unique_ptr to be
// able to be none. Anything else does not compile, and neither do types that could be written but
// never read back (int8_t, plain char, nullable enumerations): every host file the serializer
// writes can be read again.
namespace JsonTree::NATIVE {

namespace detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct Wrapper {
    static constexpr bool optional = false, pointer = false;
    using Inner = T;
};
template <class T>
struct Wrapper<std::optional<T>> {
    static constexpr bool optional = true, pointer = false;
    using Inner = T;
};
template <class T>
struct Wrapper<std::shared_ptr<T>> {
    static constexpr bool optional = false, pointer = true;
    using Inner = T;
};
template <class T>
struct Wrapper<std::unique_ptr<T>> {
    static constexpr bool optional = false, pointer = true;
    using Inner = T;
};

template <class T>
struct Container {
    static constexpr JsonValueType kind = JsonValueType::UNKNOW;
};
template <class T>
struct Container<core::Array<T>> {
    static constexpr JsonValueType kind = JsonValueType::ARRAY;
    using Element = T;
};
template <class T, class A>
struct Container<std::vector<T, A>> {
    static constexpr JsonValueType kind = JsonValueType::LIST;
    using Element = T;
};
template <class K, class V, class C>
struct Container<core::SlotMap<K, V, C>> {
    static constexpr JsonValueType kind = JsonValueType::DICTIONARY;
    using Key = K;
    using Value = V;
};

// The conversion table's type of a C++ value type, if it has one.
template <class T>
constexpr std::optional<ValueTypeId> ScalarId() {
    if constexpr (std::is_same_v<T, bool>)
        return ValueTypeId::Boolean;
    else if constexpr (std::is_same_v<T, char16_t>)
        return ValueTypeId::Char;
    else if constexpr (std::is_same_v<T, core::DateTime>)
        return ValueTypeId::DateTime;
    else if constexpr (std::is_same_v<T, core::Decimal>)
        return ValueTypeId::Decimal;
    else if constexpr (std::is_same_v<T, float>)
        return ValueTypeId::Single;
    else if constexpr (std::is_same_v<T, double>)
        return ValueTypeId::Double;
    else if constexpr (std::is_same_v<T, unsigned char>)
        return ValueTypeId::Byte;
    else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, wchar_t> ||
                       std::is_same_v<T, char8_t> || std::is_same_v<T, char32_t>)
        return std::nullopt;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 2)
        return std::is_signed_v<T> ? ValueTypeId::Int16 : ValueTypeId::UInt16;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 4)
        return std::is_signed_v<T> ? ValueTypeId::Int32 : ValueTypeId::UInt32;
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
        return std::is_signed_v<T> ? ValueTypeId::Int64 : ValueTypeId::UInt64;
    else
        return std::nullopt;
}
template <class T>
inline constexpr bool kIsScalar = ScalarId<T>().has_value();

template <class T>
concept RegisteredEnum = std::is_enum_v<T> && requires(T* r_p) {
    JsonEnumOf(r_p);
};

template <class T>
constexpr JsonValueType KindOfValue() {
    if constexpr (std::is_same_v<T, JsonNode>)
        return JsonValueType::JSON;
    else if constexpr (std::is_same_v<T, std::string>)
        return JsonValueType::STRING;
    else if constexpr (std::is_enum_v<T>)
        return JsonValueType::ENUM;
    else if constexpr (kIsScalar<T>)
        return JsonValueType::VALUETYPE;
    else if constexpr (Container<T>::kind != JsonValueType::UNKNOW)
        return Container<T>::kind;
    else if constexpr (RecordAccess::IsRecord<T>())
        return JsonValueType::OBJECT;
    else
        return JsonValueType::UNKNOW;
}

}  // namespace detail

// The kind of a C++ type; UNKNOW for a type the serializer cannot take.
template <class T>
constexpr JsonValueType KindOf() {
    using W = detail::Wrapper<T>;
    if constexpr (W::optional || W::pointer) {
        using Inner = typename W::Inner;
        constexpr JsonValueType inner = detail::KindOfValue<Inner>();
        if constexpr (inner == JsonValueType::ENUM)
            return JsonValueType::UNKNOW;  // could not be read back
        else if constexpr (inner == JsonValueType::VALUETYPE && W::pointer)
            return JsonValueType::UNKNOW;
        else
            return inner;
    } else {
        return detail::KindOfValue<T>();
    }
}

// The model of a C++ type. One instance per type, made on first use.
template <class T>
class HostType final : public TypeModel {
    using W = detail::Wrapper<T>;
    using V = typename W::Inner;  // the value held when not none
    static constexpr JsonValueType kKind = KindOf<T>();
    static_assert(kKind != JsonValueType::UNKNOW,
                  "this type cannot be serialized (see the kinds listed in core/json/native/HostType.h)");
    static_assert(!std::is_enum_v<V> || detail::RegisteredEnum<V>, "register the enumeration with JSON_ENUM");

public:
    static const HostType& Instance() {
        static const HostType model;
        return model;
    }

    JsonValueType Kind() const override { return kKind; }
    std::string FullName() const override { return Name(); }

    static std::string Name() {
        if constexpr (kKind == JsonValueType::VALUETYPE)
            return ValueTypeConvertor::TypeName(*detail::ScalarId<V>(), W::optional);
        else if constexpr (kKind == JsonValueType::STRING)
            return "System.String";
        else if constexpr (kKind == JsonValueType::JSON)
            return "JsonTree.JsonNode";
        else if constexpr (kKind == JsonValueType::ENUM)
            return JsonEnumOf(static_cast<V*>(nullptr)).FullName();
        else if constexpr (kKind == JsonValueType::ARRAY)
            return HostType<typename detail::Container<V>::Element>::Name() + "[]";
        else if constexpr (kKind == JsonValueType::LIST)
            return "System.Collections.Generic.List`1[" + HostType<typename detail::Container<V>::Element>::Name() +
                   "]";
        else if constexpr (kKind == JsonValueType::DICTIONARY)
            return "System.Collections.Generic.Dictionary`2[" + HostType<typename detail::Container<V>::Key>::Name() +
                   "," + HostType<typename detail::Container<V>::Value>::Name() + "]";
        else
            return RecordAccess::RecordOf<V>().FullName();
    }

    std::size_t SlotSize() const override { return sizeof(T); }
    std::size_t SlotAlign() const override { return alignof(T); }
    void Construct(void* r_slot) const override { new (r_slot) T(); }
    void Destroy(void* r_slot) const override { Self(r_slot).~T(); }
    void MoveAssign(void* r_to, void* r_from) const override { Self(r_to) = std::move(Self(r_from)); }
    bool IsNone(const void* r_slot) const override {
        if constexpr (W::optional || W::pointer)
            return !Self(r_slot);
        else if constexpr (kKind == JsonValueType::JSON)
            return Self(r_slot).IsNone();
        else
            return false;
    }

    std::optional<ValueTypeId> ScalarType() const override {
        if constexpr (kKind == JsonValueType::VALUETYPE)
            return detail::ScalarId<V>();
        else
            return std::nullopt;
    }
    bool IsNullable() const override { return kKind == JsonValueType::VALUETYPE && W::optional; }
    ScalarValue GetScalar(const void* r_slot) const override {
        if constexpr (kKind == JsonValueType::VALUETYPE)
            return ScalarValue(std::in_place_index<Index()>, static_cast<Alternative>(Value(r_slot)));
        else
            Unsupported("GetScalar");
    }
    void SetScalar(void* r_slot, const std::optional<ScalarValue>& r_value) const override {
        if constexpr (kKind == JsonValueType::VALUETYPE) {
            if (!r_value) {
                if constexpr (W::optional) Self(r_slot).reset();
                return;
            }
            Self(r_slot) = static_cast<V>(std::get<Index()>(*r_value));
        } else {
            Unsupported("SetScalar");
        }
    }

    std::string_view GetText(const void* r_slot) const override {
        if constexpr (kKind == JsonValueType::STRING)
            return Value(r_slot);
        else
            Unsupported("GetText");
    }
    void SetText(void* r_slot, std::string r_text) const override {
        if constexpr (kKind == JsonValueType::STRING)
            Self(r_slot) = std::move(r_text);
        else
            Unsupported("SetText");
    }

    std::int64_t GetEnumInteger(const void* r_slot) const override {
        if constexpr (kKind == JsonValueType::ENUM)
            return static_cast<std::int64_t>(static_cast<std::underlying_type_t<V>>(Value(r_slot)));
        else
            Unsupported("GetEnumInteger");
    }
    std::string GetEnumName(const void* r_slot) const override {
        if constexpr (kKind == JsonValueType::ENUM)
            return JsonEnumOf(static_cast<V*>(nullptr)).NameOf(GetEnumInteger(r_slot));
        else
            Unsupported("GetEnumName");
    }
    void SetEnumInteger(void* r_slot, std::int32_t r_value) const override {
        if constexpr (kKind == JsonValueType::ENUM)
            Self(r_slot) = static_cast<V>(static_cast<std::underlying_type_t<V>>(r_value));
        else
            Unsupported("SetEnumInteger");
    }
    bool SetEnumByName(void* r_slot, std::string_view r_names) const override {
        if constexpr (kKind == JsonValueType::ENUM) {
            std::int64_t value = 0;
            if (!JsonEnumOf(static_cast<V*>(nullptr)).Parse(r_names, value)) return false;
            Self(r_slot) = static_cast<V>(static_cast<std::underlying_type_t<V>>(value));
            return true;
        } else {
            Unsupported("SetEnumByName");
        }
    }

    const TypeModel& ElementType() const override {
        if constexpr (kKind == JsonValueType::ARRAY || kKind == JsonValueType::LIST)
            return HostType<typename detail::Container<V>::Element>::Instance();
        else
            Unsupported("ElementType");
    }
    void ForEachItem(const void* r_slot, core::FunctionRef<void(const void*)> r_visit) const override {
        if constexpr (kKind == JsonValueType::ARRAY || kKind == JsonValueType::LIST) {
            for (const auto& item : Value(r_slot)) {
                if constexpr (std::is_same_v<typename detail::Container<V>::Element, bool>) {
                    const bool copy = item;  // std::vector<bool> hands out proxies
                    r_visit(&copy);
                } else {
                    r_visit(&item);
                }
            }
        } else {
            Unsupported("ForEachItem");
        }
    }
    void CreateSequence(void* r_slot, std::size_t r_count) const override {
        if constexpr (kKind == JsonValueType::ARRAY) {
            Fresh(r_slot) = V(r_count);
        } else if constexpr (kKind == JsonValueType::LIST) {
            Fresh(r_slot).reserve(r_count);
        } else {
            Unsupported("CreateSequence");
        }
    }
    void SetItem(void* r_slot, std::size_t r_index, void* r_value) const override {
        if constexpr (kKind == JsonValueType::ARRAY)
            Value(r_slot)[r_index] = std::move(*static_cast<typename detail::Container<V>::Element*>(r_value));
        else
            Unsupported("SetItem");
    }
    void AddItem(void* r_slot, void* r_value) const override {
        if constexpr (kKind == JsonValueType::LIST)
            Value(r_slot).push_back(std::move(*static_cast<typename detail::Container<V>::Element*>(r_value)));
        else
            Unsupported("AddItem");
    }

    const TypeModel& KeyType() const override {
        if constexpr (kKind == JsonValueType::DICTIONARY)
            return HostType<typename detail::Container<V>::Key>::Instance();
        else
            Unsupported("KeyType");
    }
    const TypeModel& ValueType() const override {
        if constexpr (kKind == JsonValueType::DICTIONARY)
            return HostType<typename detail::Container<V>::Value>::Instance();
        else
            Unsupported("ValueType");
    }
    void ForEachEntry(const void* r_slot, core::FunctionRef<void(const void*, const void*)> r_visit) const override {
        if constexpr (kKind == JsonValueType::DICTIONARY) {
            // The walk changes nothing; the map only lacks a const overload of it.
            Value(r_slot).ForEach([&](const auto& r_key, const auto& r_value) { r_visit(&r_key, &r_value); });
        } else {
            Unsupported("ForEachEntry");
        }
    }
    void CreateDictionary(void* r_slot) const override {
        if constexpr (kKind == JsonValueType::DICTIONARY)
            Fresh(r_slot);
        else
            Unsupported("CreateDictionary");
    }
    bool TryAddEntry(void* r_slot, void* r_key, void* r_value) const override {
        if constexpr (kKind == JsonValueType::DICTIONARY) {
            using C = detail::Container<V>;
            auto& key = *static_cast<typename C::Key*>(r_key);
            if (Value(r_slot).Contains(key)) return false;
            Value(r_slot).TryAdd(std::move(key), std::move(*static_cast<typename C::Value*>(r_value)));
            return true;
        } else {
            Unsupported("TryAddEntry");
        }
    }

    const std::vector<const FieldModel*>& Fields() const override {
        if constexpr (kKind == JsonValueType::OBJECT)
            return RecordAccess::RecordOf<V>().Fields();
        else
            Unsupported("Fields");
    }
    void* CreateObject(void* r_slot) const override {
        if constexpr (kKind == JsonValueType::OBJECT)
            return &Fresh(r_slot);
        else
            Unsupported("CreateObject");
    }
    const void* ObjectOf(const void* r_slot) const override {
        if constexpr (kKind == JsonValueType::OBJECT)
            return &Value(r_slot);
        else
            Unsupported("ObjectOf");
    }

    const JsonNode& GetNode(const void* r_slot) const override {
        if constexpr (kKind == JsonValueType::JSON)
            return Value(r_slot);
        else
            Unsupported("GetNode");
    }
    void SetNode(void* r_slot, JsonNode r_node) const override {
        if constexpr (kKind == JsonValueType::JSON)
            Fresh(r_slot) = std::move(r_node);
        else
            Unsupported("SetNode");
    }

private:
    HostType() = default;

    static constexpr std::size_t Index() {
        if constexpr (kKind == JsonValueType::VALUETYPE)
            return static_cast<std::size_t>(*detail::ScalarId<V>());
        else
            return 0;
    }
    using Alternative = std::variant_alternative_t<Index(), ScalarValue>;

    static T& Self(void* r_slot) { return *static_cast<T*>(r_slot); }
    static const T& Self(const void* r_slot) { return *static_cast<const T*>(r_slot); }
    // The held value; the slot is not none.
    static const V& Value(const void* r_slot) {
        if constexpr (W::optional || W::pointer)
            return *Self(r_slot);
        else
            return Self(r_slot);
    }
    static V& Value(void* r_slot) { return const_cast<V&>(Value(static_cast<const void*>(r_slot))); }
    // A new default value in the slot (the parameterless constructor's); the value.
    static V& Fresh(void* r_slot) {
        T& self = Self(r_slot);
        if constexpr (W::optional) {
            return self.emplace();
        } else if constexpr (W::pointer) {
            if constexpr (std::is_same_v<T, std::shared_ptr<V>>)
                self = std::make_shared<V>();
            else
                self = std::make_unique<V>();
            return *self;
        } else {
            self = T();
            return self;
        }
    }
};

template <class T>
const TypeModel& TypeOf() {
    return HostType<T>::Instance();
}

}  // namespace JsonTree::NATIVE
