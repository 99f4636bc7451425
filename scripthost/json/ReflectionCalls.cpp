/*
 * Answers the type models' questions by invoking the managed class library itself, turning C++
 * arguments into Values and results back. The constructor resolves the fixed types and methods
 * once, while list and dictionary methods are looked up on each call from the object's own type,
 * because every generic instance has its own. Method invocations pass through Call, which throws
 * core::Exception on failure and unwraps boxed results, except in EnumParse. A flag, count or text
 * of an unexpected type reads as false, 0 or empty.
 */
#include "scripthost/json/ReflectionCalls.h"

#include "core/util/Exception.h"

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::MethodHandle;
using platform::clr::TypeHandle;
using platform::clr::Value;

// BindingFlags.DeclaredOnly | Instance | Public | NonPublic
constexpr std::int32_t kDeclaredInstanceFields = 2 | 4 | 16 | 32;

TypeHandle CoreType(const Domain& r_domain, std::string_view r_name) {
    TypeHandle type = r_domain.FindType(r_name);
    if (!type) throw core::Exception("类库中没有" + std::string(r_name));
    return type;
}

// The result points into r_value, so it must not outlive a temporary passed in; the callers use it
// within one statement or keep the Value in a local.
const ManagedRef& ObjectOf(const Value& r_value, const char* r_what) {
    const ManagedRef* object = r_value.TryObject();
    if (object == nullptr) throw core::Exception(std::string(r_what) + " is no object");
    return *object;
}

}  // namespace

// A missing required type or method throws here, so a finished object has all its handles except
// perhaps m_jsonIgnore, which may be null.
ReflectionCalls::ReflectionCalls(Domain& r_domain) : m_domain(r_domain) {
    m_type = CoreType(r_domain, "System.Type");
    m_fieldInfo = CoreType(r_domain, "System.Reflection.FieldInfo");
    m_enum = CoreType(r_domain, "System.Enum");
    m_array = CoreType(r_domain, "System.Array");
    m_convert = CoreType(r_domain, "System.Convert");
    m_dateTime = CoreType(r_domain, "System.DateTime");
    m_decimal = CoreType(r_domain, "System.Decimal");
    m_collection = CoreType(r_domain, "System.Collections.ICollection");
    m_compilerGenerated = CoreType(r_domain, "System.Runtime.CompilerServices.CompilerGeneratedAttribute");
    m_jsonIgnore = r_domain.FindType("JsonTree.JsonIgnore");  // from the host surface

    m_isArray = Method(m_type, "get_IsArray", 0);
    m_getElementType = Method(m_type, "GetElementType", 0);
    m_isGenericType = Method(m_type, "get_IsGenericType", 0);
    m_getGenericTypeDefinition = Method(m_type, "GetGenericTypeDefinition", 0);
    m_getGenericArguments = Method(m_type, "GetGenericArguments", 0);
    m_getFields = Method(m_type, "GetFields", 1);
    m_getName = Method(m_fieldInfo, "get_Name", 0);
    m_getFieldType = Method(m_fieldInfo, "get_FieldType", 0);
    m_isNotSerialized = Method(m_fieldInfo, "get_IsNotSerialized", 0);
    m_isDefined = Method(m_fieldInfo, "IsDefined", 2);
    m_getValue = Overload(m_fieldInfo, "GetValue", {"System.Object"});
    m_setValue = Overload(m_fieldInfo, "SetValue", {"System.Object", "System.Object"});
    // Convert.ToInt64 has many overloads with one parameter, so the parameter type has to pick the
    // method; a match by count could give the wrong one.
    m_toInt64 = Overload(m_convert, "ToInt64", {"System.Object"});
    m_enumToString = Method(m_enum, "ToString", 0);
    m_toObject = Overload(m_enum, "ToObject", {"System.Type", "System.Int32"});
    m_getNames = Method(m_enum, "GetNames", 1);
    m_parse = Overload(m_enum, "Parse", {"System.Type", "System.String"});
    m_getTicks = Method(m_dateTime, "get_Ticks", 0);
    m_fromBinary = Method(m_dateTime, "FromBinary", 1);
    m_getBits = Overload(m_decimal, "GetBits", {"System.Decimal"});
    m_createInstance = Overload(m_array, "CreateInstance", {"System.Type", "System.Int32"});
    m_arraySetValue = Overload(m_array, "SetValue", {"System.Object", "System.Int32"});
    m_copyTo = Method(m_collection, "CopyTo", 2);
}

// Finds a method by name and exact parameter types, starting at r_type and going up its base
// types, so a declaration in a derived class comes before an inherited one.
MethodHandle ReflectionCalls::Overload(TypeHandle r_type, std::string_view r_name,
                                       std::initializer_list<std::string_view> r_parameters) const {
    for (TypeHandle type = r_type; type; type = m_domain.BaseType(type)) {
        for (MethodHandle method : m_domain.Methods(type)) {
            const platform::clr::MethodInfo& info = m_domain.Describe(method);
            if (info.name != r_name || info.parameterTypes.size() != r_parameters.size()) continue;
            bool same = true;
            auto expected = r_parameters.begin();
            // The sizes were compared above, so expected cannot run past the end; after the first
            // mismatch the && stops both the comparison and the advance.
            for (TypeHandle parameter : info.parameterTypes) same = same && m_domain.FullName(parameter) == *expected++;
            if (same) return method;
        }
    }
    throw core::Exception("类库中没有" + m_domain.FullName(r_type) + "." + std::string(r_name));
}

MethodHandle ReflectionCalls::Method(TypeHandle r_type, std::string_view r_name, int r_count) const {
    MethodHandle method = m_domain.FindMethod(r_type, r_name, r_count);
    if (!method) throw core::Exception("类库中没有" + m_domain.FullName(r_type) + "." + std::string(r_name));
    return method;
}

// Static methods are called with an empty r_self. A failed invocation becomes a core::Exception
// with its message, so callers deal only with results.
Value ReflectionCalls::Call(MethodHandle r_method, const Value& r_self, std::initializer_list<Value> r_args) const {
    auto outcome = m_domain.Invoke(r_method, r_self, std::span<const Value>(r_args.begin(), r_args.size()));
    if (!outcome) throw core::Exception(outcome.error().message);
    // Results typed object come as references; boxed primitives and strings are wanted as such.
    if (const ManagedRef* object = outcome.value().TryObject()) return m_domain.ToValue(*object);
    return std::move(outcome).value();
}

Value ReflectionCalls::TypeObject(TypeHandle r_type) const { return Value(m_domain.ReflectionType(r_type)); }

bool ReflectionCalls::IsArray(TypeHandle r_type) const {
    Value answer = Call(m_isArray, TypeObject(r_type), {});
    return answer.TryGet<bool>() != nullptr && *answer.TryGet<bool>();
}

TypeHandle ReflectionCalls::ElementType(TypeHandle r_array) const {
    Value element = Call(m_getElementType, TypeObject(r_array), {});
    const ManagedRef* object = element.TryObject();
    return object != nullptr ? m_domain.FromReflectionType(*object) : TypeHandle{};
}

std::string ReflectionCalls::GenericDefinition(TypeHandle r_type) const {
    Value self = TypeObject(r_type);
    Value generic = Call(m_isGenericType, self, {});
    // Asked first because GetGenericTypeDefinition throws on a type that is not generic; the empty
    // text stands for that case. List<int> gives "System.Collections.Generic.List`1".
    if (generic.TryGet<bool>() == nullptr || !*generic.TryGet<bool>()) return {};
    Value definition = Call(m_getGenericTypeDefinition, self, {});
    return m_domain.FullName(m_domain.FromReflectionType(ObjectOf(definition, "GetGenericTypeDefinition")));
}

// Keeps the declared order: Dictionary<string, int> gives {System.String, System.Int32}. An array
// that cannot be read gives an empty list.
std::vector<TypeHandle> ReflectionCalls::GenericArguments(TypeHandle r_type) const {
    Value arguments = Call(m_getGenericArguments, TypeObject(r_type), {});
    std::vector<TypeHandle> types;
    for (const Value& item :
         m_domain.ReadArray(ObjectOf(arguments, "GetGenericArguments")).value_or(std::vector<Value>{}))
        types.push_back(m_domain.FromReflectionType(ObjectOf(item, "a generic argument")));
    return types;
}

// Lists the fields that r_type itself declares, private ones included; fields of base classes are
// left to the base types' own models.
std::vector<ReflectionCalls::Field> ReflectionCalls::DeclaredInstanceFields(TypeHandle r_type) const {
    Value infos = Call(m_getFields, TypeObject(r_type), {Value(kDeclaredInstanceFields)});
    std::vector<Field> fields;
    auto flag = [&](const Value& r_answer) { return r_answer.TryGet<bool>() != nullptr && *r_answer.TryGet<bool>(); };
    for (Value& item : m_domain.ReadArray(ObjectOf(infos, "GetFields")).value_or(std::vector<Value>{})) {
        Field field;
        // The FieldInfo object stays in the Field, so GetField and SetField need no search by
        // name.
        field.info = ObjectOf(item, "a field");
        Value name = Call(m_getName, item, {});
        field.name = name.TryText() != nullptr ? *name.TryText() : std::string();
        field.type = m_domain.FromReflectionType(ObjectOf(Call(m_getFieldType, item, {}), "a field type"));
        field.nonSerialized = flag(Call(m_isNotSerialized, item, {}));
        field.compilerGenerated = flag(Call(m_isDefined, item, {TypeObject(m_compilerGenerated), Value(false)}));
        // Without the attribute type in the domain, m_jsonIgnore is null and the && stops before
        // TypeObject would be given a null handle.
        field.jsonIgnore = m_jsonIgnore && flag(Call(m_isDefined, item, {TypeObject(m_jsonIgnore), Value(true)}));
        fields.push_back(std::move(field));
    }
    return fields;
}

Value ReflectionCalls::GetField(const Field& r_field, const ManagedRef& r_object) const {
    return Call(m_getValue, Value(r_field.info), {Value(r_object)});
}

// A value that does not suit the field's type makes FieldInfo.SetValue fail, which Call reports as
// a core::Exception.
void ReflectionCalls::SetField(const Field& r_field, const ManagedRef& r_object, const Value& r_value) const {
    Call(m_setValue, Value(r_field.info), {Value(r_object), r_value});
}

// None counts as 0. Convert.ToInt64 takes enumerations of any integer width but throws for a
// UInt64 above 9223372036854775807.
std::int64_t ReflectionCalls::EnumInteger(const Value& r_value) const {
    if (r_value.IsNone()) return 0;
    Value integer = Call(m_toInt64, {}, {r_value});
    return integer.TryGet<std::int64_t>() != nullptr ? *integer.TryGet<std::int64_t>() : 0;
}

// None gives "0", in line with EnumInteger. Enum.ToString gives the member's name, or the number
// as text when no member has that value.
std::string ReflectionCalls::EnumText(const Value& r_value) const {
    if (r_value.IsNone()) return "0";
    Value text = Call(m_enumToString, r_value, {});
    return text.TryText() != nullptr ? *text.TryText() : std::string();
}

Value ReflectionCalls::EnumFromInteger(TypeHandle r_enum, std::int32_t r_value) const {
    return Call(m_toObject, {}, {TypeObject(r_enum), Value(r_value)});
}

std::vector<std::string> ReflectionCalls::EnumNames(TypeHandle r_enum) const {
    Value names = Call(m_getNames, {}, {TypeObject(r_enum)});
    std::vector<std::string> texts;
    for (const Value& item : m_domain.ReadArray(ObjectOf(names, "GetNames")).value_or(std::vector<Value>{}))
        if (const std::string* text = item.TryText()) texts.push_back(*text);
    return texts;
}

// Invokes directly instead of through Call, since a text that does not parse is an ordinary answer
// here: nullopt, not an exception. The result is not unwrapped and is handed on as Invoke gave it.
std::optional<Value> ReflectionCalls::EnumParse(TypeHandle r_enum, std::string_view r_text) const {
    auto outcome = m_domain.Invoke(m_parse, {}, std::vector<Value>{TypeObject(r_enum), Value(r_text)});
    if (!outcome) return std::nullopt;
    return std::move(outcome).value();
}

std::int64_t ReflectionCalls::DateTimeTicks(const Value& r_value) const {
    if (r_value.IsNone()) return 0;
    Value ticks = Call(m_getTicks, r_value, {});
    return ticks.TryGet<std::int64_t>() != nullptr ? *ticks.TryGet<std::int64_t>() : 0;
}

// FromBinary reads the two highest bits as the kind. Tick counts in DateTime's range stay below
// 2^62, so those bits are clear and the result has the same ticks and an unspecified kind.
Value ReflectionCalls::DateTimeFromTicks(std::int64_t r_ticks) const {
    return Call(m_fromBinary, {}, {Value(r_ticks)});
}

// Takes the number apart with Decimal.GetBits: low, middle and high word, then the flags with the
// scale in bits 16 to 23 and the sign in bit 31. For 1.5 the words are 15, 0, 0 and 65536, that is
// scale 1.
core::Decimal ReflectionCalls::DecimalOf(const Value& r_value) const {
    if (r_value.IsNone()) return core::Decimal();
    const Value bits = Call(m_getBits, {}, {r_value});
    const std::vector<Value> words = m_domain.ReadArray(ObjectOf(bits, "decimal bits")).value_or(std::vector<Value>{});
    if (words.size() != 4) throw core::Exception("decimal bits are not four words");
    std::uint32_t word[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::int32_t* value = words[i].TryGet<std::int32_t>();
        word[i] = value != nullptr ? static_cast<std::uint32_t>(*value) : 0;
    }
    const std::optional<core::Decimal> value = core::Decimal::FromBits(word[0], word[1], word[2], word[3]);
    if (!value) throw core::Exception("decimal bits out of range");
    return *value;
}

// Passes the parts to the constructor that takes three words, a sign and a scale: -2.5 becomes 25,
// 0, 0, true, 1. The casts to int32 change only how the bits are read.
Value ReflectionCalls::NewDecimal(const core::Decimal& r_value) const {
    const Value args[] = {Value(static_cast<std::int32_t>(r_value.Lo())),
                          Value(static_cast<std::int32_t>(r_value.Mid())),
                          Value(static_cast<std::int32_t>(r_value.Hi())), Value(r_value.IsNegative()),
                          Value(static_cast<std::uint8_t>(r_value.Scale()))};
    auto made = m_domain.NewObject(m_decimal, args);
    if (!made) throw core::Exception("decimal: " + made.error().message);
    return Value(std::move(made).value());
}

// Elements of an object[] can be boxed primitives or strings; ToValue unwraps them as Call does
// for its results, so both paths give the same form of Value.
std::vector<Value> ReflectionCalls::ArrayItems(const ManagedRef& r_array) const {
    std::vector<Value> items = m_domain.ReadArray(r_array).value_or(std::vector<Value>{});
    for (Value& item : items)
        if (const ManagedRef* object = item.TryObject()) item = m_domain.ToValue(*object);
    return items;
}

Value ReflectionCalls::NewArray(TypeHandle r_element, std::int32_t r_length) const {
    return Call(m_createInstance, {}, {TypeObject(r_element), Value(r_length)});
}

// Array.SetValue takes the value before the index; an index outside the array fails and throws.
void ReflectionCalls::SetArrayItem(const ManagedRef& r_array, std::int32_t r_index, const Value& r_value) const {
    Call(m_arraySetValue, Value(r_array), {r_value, Value(r_index)});
}

Value ReflectionCalls::NewInstance(TypeHandle r_type) const {
    auto outcome = m_domain.NewObject(r_type, {});
    if (!outcome) throw core::Exception(outcome.error().message);
    return Value(std::move(outcome).value());
}

// Reads the count once and then fetches each index through get_Item, so the list must not shrink
// in between. An empty list gives an empty vector.
std::vector<Value> ReflectionCalls::ListItems(const ManagedRef& r_list) const {
    TypeHandle type = m_domain.TypeOf(r_list);
    Value count = Call(Method(type, "get_Count", 0), Value(r_list), {});
    MethodHandle item = Method(type, "get_Item", 1);
    std::vector<Value> items;
    const std::int32_t n = count.TryGet<std::int32_t>() != nullptr ? *count.TryGet<std::int32_t>() : 0;
    for (std::int32_t i = 0; i < n; ++i) items.push_back(Call(item, Value(r_list), {Value(i)}));
    return items;
}

void ReflectionCalls::ListAdd(const ManagedRef& r_list, const Value& r_item) const {
    Call(Method(m_domain.TypeOf(r_list), "Add", 1), Value(r_list), {r_item});
}

std::vector<Value> ReflectionCalls::DictionaryKeys(const ManagedRef& r_dictionary) const {
    TypeHandle type = m_domain.TypeOf(r_dictionary);
    Value count = Call(Method(type, "get_Count", 0), Value(r_dictionary), {});
    Value keys = Call(Method(type, "get_Keys", 0), Value(r_dictionary), {});
    const std::int32_t n = count.TryGet<std::int32_t>() != nullptr ? *count.TryGet<std::int32_t>() : 0;
    // The none values only set the array's length; with keys 1 and 2, CopyTo turns {none, none}
    // into {1, 2}. It throws when the array is too short, so the count must be current.
    std::vector<Value> nones(static_cast<std::size_t>(n));
    auto copy = m_domain.NewArray(CoreType(m_domain, "System.Object"), nones);
    if (!copy) throw core::Exception(copy.error().message);
    Call(m_copyTo, keys, {Value(copy.value()), Value(std::int32_t{0})});
    return ArrayItems(copy.value());
}

Value ReflectionCalls::DictionaryGet(const ManagedRef& r_dictionary, const Value& r_key) const {
    return Call(Method(m_domain.TypeOf(r_dictionary), "get_Item", 1), Value(r_dictionary), {r_key});
}

bool ReflectionCalls::DictionaryTryAdd(const ManagedRef& r_dictionary, const Value& r_key, const Value& r_value) const {
    TypeHandle type = m_domain.TypeOf(r_dictionary);
    // Asked before Add, which throws on a duplicate key; returning false leaves the existing entry
    // as it was.
    Value present = Call(Method(type, "ContainsKey", 1), Value(r_dictionary), {r_key});
    if (present.TryGet<bool>() != nullptr && *present.TryGet<bool>()) return false;
    Call(Method(type, "Add", 2), Value(r_dictionary), {r_key, r_value});
    return true;
}

}  // namespace IL
