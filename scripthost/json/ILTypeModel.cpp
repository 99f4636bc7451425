/*
 * Lets the JSON reader and writer work on managed objects they know only as untyped slots, each
 * holding a clr Value. A type is classified once, in the constructor; later calls branch on the
 * kind, scalar type and nullable flag found there and leave managed work to ReflectionCalls.
 * Models come from one process-wide registry and reach the models of elements, keys, base classes
 * and runtime types through it as well. A reference to a model holds only until the registry is
 * refilled for another domain or era.
 */
#include "scripthost/json/ILTypeModel.h"

#include <new>
#include <unordered_map>
#include <utility>

#include "core/util/Exception.h"
#include "scripthost/ClrController.h"
#include "scripthost/json/ILFieldModel.h"

namespace IL {
namespace {

using JsonTree::JsonValueType;
using JsonTree::ScalarValue;
using JsonTree::ValueTypeId;
using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::TypeHandle;
using platform::clr::Value;

// The models of the script host's domain. They hold handles and reflection objects of that
// domain, so they are dropped when the script host starts over with another one.
struct Registry {
    std::recursive_mutex mutex;
    Domain* domain = nullptr;
    // The ClrController era the models belong to; the address in domain alone could not tell a new
    // domain from an older one at the same place.
    std::uint32_t era = 0;
    std::unique_ptr<ReflectionCalls> calls;
    // Declared after calls so that it is destroyed first: the models keep references to that
    // object.
    std::unordered_map<TypeHandle, std::unique_ptr<ILTypeModel>> models;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Only these exact names have a scalar form. A structure such as System.Guid, and also
// System.SByte, gives nullopt, and GetScalar and SetScalar then end in Unsupported.
std::optional<ValueTypeId> ScalarOf(std::string_view r_name) {
    static const std::pair<std::string_view, ValueTypeId> names[] = {
        {"System.Int16", ValueTypeId::Int16},     {"System.UInt16", ValueTypeId::UInt16},
        {"System.Int32", ValueTypeId::Int32},     {"System.UInt32", ValueTypeId::UInt32},
        {"System.Int64", ValueTypeId::Int64},     {"System.UInt64", ValueTypeId::UInt64},
        {"System.Byte", ValueTypeId::Byte},       {"System.Single", ValueTypeId::Single},
        {"System.Double", ValueTypeId::Double},   {"System.Char", ValueTypeId::Char},
        {"System.Boolean", ValueTypeId::Boolean}, {"System.DateTime", ValueTypeId::DateTime},
        {"System.Decimal", ValueTypeId::Decimal},
    };
    for (const auto& [name, id] : names)
        if (name == r_name) return id;
    return std::nullopt;
}

std::string_view PrimitiveTypeName(Value::Kind r_kind) {
    switch (r_kind) {
        case Value::Kind::Bool:
            return "System.Boolean";
        case Value::Kind::SByte:
            return "System.SByte";
        case Value::Kind::Byte:
            return "System.Byte";
        case Value::Kind::Int16:
            return "System.Int16";
        case Value::Kind::UInt16:
            return "System.UInt16";
        case Value::Kind::Char:
            return "System.Char";
        case Value::Kind::Int32:
            return "System.Int32";
        case Value::Kind::UInt32:
            return "System.UInt32";
        case Value::Kind::Int64:
            return "System.Int64";
        case Value::Kind::UInt64:
            return "System.UInt64";
        case Value::Kind::Float:
            return "System.Single";
        case Value::Kind::Double:
            return "System.Double";
        case Value::Kind::Text:
            return "System.String";
        default:
            return "System.Object";
    }
}

template <class T>
T Primitive(const Value& r_value) {
    const T* value = r_value.TryGet<T>();
    return value != nullptr ? *value : T{};
}

Value& Slot(void* r_slot) { return *static_cast<Value*>(r_slot); }
const Value& Slot(const void* r_slot) { return *static_cast<const Value*>(r_slot); }

// Gives the reference for calls that need a live array, list or dictionary; none, a text and a
// primitive all throw. The result points into the slot.
const ManagedRef& Object(const void* r_slot) {
    const ManagedRef* object = Slot(r_slot).TryObject();
    if (object == nullptr) throw core::Exception("Object reference not set to an instance of an object.");
    return *object;
}

}  // namespace

const ILTypeModel& ILTypeModel::For(Domain& r_domain, TypeHandle r_type) {
    if (!r_type) throw core::Exception("no type for the JSON conversion");
    Registry& registry = TheRegistry();
    std::scoped_lock lock(registry.mutex);
    if (registry.domain != &r_domain || registry.era != ClrController::Era()) {
        // The models go first because they refer to the ReflectionCalls replaced on the next line.
        // Domain and era are set last, so if its constructor throws, the next call for the new
        // domain starts the refill again.
        registry.models.clear();
        registry.calls = std::make_unique<ReflectionCalls>(r_domain);
        registry.domain = &r_domain;
        registry.era = ClrController::Era();
    }
    // A new type first gets an empty pointer. If the model's constructor throws, that entry stays
    // empty and the null check makes the next call try again.
    std::unique_ptr<ILTypeModel>& model = registry.models[r_type];
    if (!model) model = std::make_unique<ILTypeModel>(*registry.calls, r_type);
    return *model;
}

// A reference is modelled by its object's own type, other values by the matching class library
// type: an Int32 value 7 gets the model of System.Int32.
const ILTypeModel& ILTypeModel::OfValue(Domain& r_domain, const Value& r_value) {
    if (const ManagedRef* object = r_value.TryObject()) return For(r_domain, r_domain.TypeOf(*object));
    return For(r_domain, r_domain.FindType(PrimitiveTypeName(r_value.kind())));
}

// Settles the kind by the first test that fits. What fits none, for example a HashSet or a class
// derived from List<int>, keeps the default OBJECT and has no type arguments.
ILTypeModel::ILTypeModel(const ReflectionCalls& r_calls, TypeHandle r_type)
    : m_calls(r_calls), m_domain(r_calls.domain()), m_type(r_type) {
    m_fullName = m_domain.FullName(r_type);
    m_interpreted = ClrController::IsInterpreted(m_domain, r_type);
    const platform::clr::TypeKind shape = m_domain.Kind(r_type);
    if (m_calls.IsArray(r_type)) {
        m_kind = JsonValueType::ARRAY;
        m_arguments = {m_calls.ElementType(r_type)};
    } else if (shape == platform::clr::TypeKind::Enum) {
        m_kind = JsonValueType::ENUM;
    } else if (m_fullName == "System.String") {
        m_kind = JsonValueType::STRING;
    } else if (shape == platform::clr::TypeKind::Struct) {
        m_kind = JsonValueType::VALUETYPE;
        // Nullable<int> keeps the kind VALUETYPE and takes its scalar type from its argument:
        // m_nullable is true and m_scalar is Int32. With an enumeration as the argument, m_scalar
        // stays empty.
        if (m_calls.GenericDefinition(r_type) == "System.Nullable`1") {
            m_nullable = true;
            m_scalar = ScalarOf(m_domain.FullName(m_calls.GenericArguments(r_type).at(0)));
        } else {
            m_scalar = ScalarOf(m_fullName);
        }
    } else {
        // Empty for a type that is not generic, so neither comparison fits. For Dictionary<string,
        // int> the arguments are {String, Int32}, the order KeyType and ValueType rely on.
        const std::string definition = m_calls.GenericDefinition(r_type);
        if (definition == "System.Collections.Generic.List`1") {
            m_kind = JsonValueType::LIST;
            m_arguments = m_calls.GenericArguments(r_type);
        } else if (definition == "System.Collections.Generic.Dictionary`2") {
            m_kind = JsonValueType::DICTIONARY;
            m_arguments = m_calls.GenericArguments(r_type);
        }
    }
}

// Defined here, where ILFieldModel is complete; the header only declares that class, and
// destroying m_declared needs its definition.
ILTypeModel::~ILTypeModel() = default;

// Starts the lifetime of the Value in raw memory. An int slot then gets a typed Int32 0 and is not
// none; nullable types, references, enumerations and unknown structures stay none.
void ILTypeModel::Construct(void* r_slot) const {
    Value* value = new (r_slot) Value();
    if (m_kind != JsonValueType::VALUETYPE || m_nullable || !m_scalar) return;
    switch (*m_scalar) {
        case ValueTypeId::Int16:
            *value = Value(std::int16_t{0});
            break;
        case ValueTypeId::UInt16:
            *value = Value(std::uint16_t{0});
            break;
        case ValueTypeId::Int32:
            *value = Value(std::int32_t{0});
            break;
        case ValueTypeId::UInt32:
            *value = Value(std::uint32_t{0});
            break;
        case ValueTypeId::Int64:
            *value = Value(std::int64_t{0});
            break;
        case ValueTypeId::UInt64:
            *value = Value(std::uint64_t{0});
            break;
        case ValueTypeId::Byte:
            *value = Value(std::uint8_t{0});
            break;
        case ValueTypeId::Single:
            *value = Value(0.0f);
            break;
        case ValueTypeId::Double:
            *value = Value(0.0);
            break;
        case ValueTypeId::Char:
            *value = Value(char16_t{0});
            break;
        case ValueTypeId::Boolean:
            *value = Value(false);
            break;
        case ValueTypeId::DateTime:
            break;  // read as tick 0 while none
        case ValueTypeId::Decimal:
            break;  // read as zero while none
    }
}

void ILTypeModel::Destroy(void* r_slot) const { Slot(r_slot).~Value(); }

// Both slots must have been constructed, and the source still needs its Destroy afterwards.
void ILTypeModel::MoveAssign(void* r_to, void* r_from) const { Slot(r_to) = std::move(Slot(r_from)); }

bool ILTypeModel::IsNone(const void* r_slot) const { return Slot(r_slot).IsNone(); }

// Finds the model that suits the present content, which matters where the declared type is wider:
// a System.Object slot that holds a List<int> gives the list's model. A none slot keeps the
// declared type.
const JsonTree::TypeModel& ILTypeModel::RuntimeType(const void* r_slot) const {
    const Value& value = Slot(r_slot);
    if (value.IsNone()) return *this;
    if (const ManagedRef* object = value.TryObject()) {
        TypeHandle type = m_domain.TypeOf(*object);
        return type == m_type ? *this : For(m_domain, type);
    }
    if (value.TryText() != nullptr) return m_kind == JsonValueType::STRING ? *this : OfValue(m_domain, value);
    // A primitive: this type when it is that primitive (or its nullable form).
    if (m_kind == JsonValueType::VALUETYPE && m_scalar &&
        PrimitiveTypeName(value.kind()) ==
            (m_nullable ? m_domain.FullName(m_calls.GenericArguments(m_type).at(0)) : m_fullName))
        return *this;
    return OfValue(m_domain, value);
}

// Reads by the model's scalar type, not by what the slot holds; a none slot therefore gives the
// zero of that type.
ScalarValue ILTypeModel::GetScalar(const void* r_slot) const {
    if (!m_scalar) Unsupported("GetScalar");
    const Value& value = Slot(r_slot);
    switch (*m_scalar) {
        case ValueTypeId::Int16:
            return Primitive<std::int16_t>(value);
        case ValueTypeId::UInt16:
            return Primitive<std::uint16_t>(value);
        case ValueTypeId::Int32:
            return Primitive<std::int32_t>(value);
        case ValueTypeId::UInt32:
            return Primitive<std::uint32_t>(value);
        case ValueTypeId::Int64:
            return Primitive<std::int64_t>(value);
        case ValueTypeId::UInt64:
            return Primitive<std::uint64_t>(value);
        case ValueTypeId::Byte:
            return Primitive<std::uint8_t>(value);
        case ValueTypeId::Single:
            return Primitive<float>(value);
        case ValueTypeId::Double:
            return Primitive<double>(value);
        case ValueTypeId::Char:
            return Primitive<char16_t>(value);
        case ValueTypeId::Boolean:
            return Primitive<bool>(value);
        case ValueTypeId::DateTime:
            return core::DateTime::FromTicks(m_calls.DateTimeTicks(value)).value_or(core::DateTime());
        case ValueTypeId::Decimal:
            return m_calls.DecimalOf(value);
    }
    Unsupported("GetScalar");
}

// No value makes a nullable slot none but leaves any other slot as it is, so a fresh int slot
// stays 0.
void ILTypeModel::SetScalar(void* r_slot, const std::optional<ScalarValue>& r_value) const {
    if (!m_scalar) Unsupported("SetScalar");
    Value& slot = Slot(r_slot);
    if (!r_value) {
        if (m_nullable) slot = Value();
        return;
    }
    // The stored type follows the alternative held in r_value and is not compared with m_scalar,
    // so the caller must pass the type that ScalarType names. DateTime and Decimal are built as
    // managed values.
    std::visit(
        [&]<class T>(const T& r_scalar) {
            if constexpr (std::is_same_v<T, core::DateTime>)
                slot = m_calls.DateTimeFromTicks(r_scalar.Ticks());
            else if constexpr (std::is_same_v<T, core::Decimal>)
                slot = m_calls.NewDecimal(r_scalar);
            else
                slot = Value(r_scalar);
        },
        *r_value);
}

// The view points into the slot's own string and ends with the next change of the slot. None and
// an empty text both give an empty view; IsNone tells them apart.
std::string_view ILTypeModel::GetText(const void* r_slot) const {
    const std::string* text = Slot(r_slot).TryText();
    return text != nullptr ? std::string_view(*text) : std::string_view();
}

void ILTypeModel::SetText(void* r_slot, std::string r_text) const { Slot(r_slot) = Value(std::move(r_text)); }

std::int64_t ILTypeModel::GetEnumInteger(const void* r_slot) const { return m_calls.EnumInteger(Slot(r_slot)); }

std::string ILTypeModel::GetEnumName(const void* r_slot) const { return m_calls.EnumText(Slot(r_slot)); }

// The narrowing loses nothing for the callers here, which pass an int32 or the constant 0.
Value ILTypeModel::EnumValue(std::int64_t r_integer) const {
    return m_calls.EnumFromInteger(m_type, static_cast<std::int32_t>(r_integer));
}

void ILTypeModel::SetEnumInteger(void* r_slot, std::int32_t r_value) const { Slot(r_slot) = EnumValue(r_value); }

bool ILTypeModel::SetEnumByName(void* r_slot, std::string_view r_names) const {
    if (m_interpreted) {
        // The member of exactly that name; any other text is the zero value, without an error.
        for (const std::string& name : m_calls.EnumNames(m_type)) {
            if (name != r_names) continue;
            if (std::optional<Value> member = m_calls.EnumParse(m_type, name)) {
                Slot(r_slot) = std::move(*member);
                return true;
            }
        }
        Slot(r_slot) = EnumValue(0);
        return true;
    }
    // Enum.Parse also takes numbers and comma-separated lists, so "3" or "A, B" can succeed here,
    // while the branch above turns both into 0. On failure the slot is left unchanged.
    std::optional<Value> parsed = m_calls.EnumParse(m_type, r_names);
    if (!parsed) return false;
    Slot(r_slot) = std::move(*parsed);
    return true;
}

// Turns a stored handle into a model only when asked, so making the model of a type that contains
// itself does not recurse.
const ILTypeModel& ILTypeModel::Argument(std::size_t r_index) const {
    if (r_index >= m_arguments.size()) throw core::Exception("JsonSerialize序列化List出错 , type = " + m_fullName);
    return For(m_domain, m_arguments[r_index]);
}

const JsonTree::TypeModel& ILTypeModel::ElementType() const {
    if (m_kind != JsonValueType::ARRAY && m_kind != JsonValueType::LIST) Unsupported("ElementType");
    return Argument(0);
}

void ILTypeModel::ForEachItem(const void* r_slot, core::FunctionRef<void(const void*)> r_visit) const {
    // The items are copied out before the first visit, so a visitor that changes the collection
    // does not disturb the loop. Each pointer is good only during its visit.
    std::vector<Value> items;
    if (m_kind == JsonValueType::ARRAY)
        items = m_calls.ArrayItems(Object(r_slot));
    else if (m_kind == JsonValueType::LIST)
        items = m_calls.ListItems(Object(r_slot));
    else
        Unsupported("ForEachItem");
    for (const Value& item : items) r_visit(&item);
}

// An array gets its final length here and is then filled by SetItem; a list starts empty, ignores
// r_count and grows through AddItem.
void ILTypeModel::CreateSequence(void* r_slot, std::size_t r_count) const {
    if (m_kind == JsonValueType::ARRAY)
        Slot(r_slot) = m_calls.NewArray(m_arguments.at(0), static_cast<std::int32_t>(r_count));
    else if (m_kind == JsonValueType::LIST)
        Slot(r_slot) = m_calls.NewInstance(m_type);
    else
        Unsupported("CreateSequence");
}

void ILTypeModel::SetItem(void* r_slot, std::size_t r_index, void* r_value) const {
    if (m_kind != JsonValueType::ARRAY) Unsupported("SetItem");
    m_calls.SetArrayItem(Object(r_slot), static_cast<std::int32_t>(r_index), Slot(r_value));
}

void ILTypeModel::AddItem(void* r_slot, void* r_value) const {
    if (m_kind != JsonValueType::LIST) Unsupported("AddItem");
    m_calls.ListAdd(Object(r_slot), Slot(r_value));
}

const JsonTree::TypeModel& ILTypeModel::KeyType() const {
    if (m_kind != JsonValueType::DICTIONARY) Unsupported("KeyType");
    return Argument(0);
}

const JsonTree::TypeModel& ILTypeModel::ValueType() const {
    if (m_kind != JsonValueType::DICTIONARY) Unsupported("ValueType");
    return Argument(1);
}

void ILTypeModel::ForEachEntry(const void* r_slot, core::FunctionRef<void(const void*, const void*)> r_visit) const {
    if (m_kind != JsonValueType::DICTIONARY) Unsupported("ForEachEntry");
    const ManagedRef& dictionary = Object(r_slot);
    for (const Value& key : m_calls.DictionaryKeys(dictionary)) {
        Value value = m_calls.DictionaryGet(dictionary, key);
        r_visit(&key, &value);
    }
}

void ILTypeModel::CreateDictionary(void* r_slot) const {
    if (m_kind != JsonValueType::DICTIONARY) Unsupported("CreateDictionary");
    Slot(r_slot) = m_calls.NewInstance(m_type);
}

bool ILTypeModel::TryAddEntry(void* r_slot, void* r_key, void* r_value) const {
    if (m_kind != JsonValueType::DICTIONARY) Unsupported("TryAddEntry");
    return m_calls.DictionaryTryAdd(Object(r_slot), Slot(r_key), Slot(r_value));
}

// Reflects the fields of this class alone. The view's pointers stay good while m_declared grows,
// since each field model sits in its own allocation.
const std::vector<const JsonTree::FieldModel*>& ILTypeModel::DeclaredFields() const {
    std::call_once(m_fieldsOnce, [&] {
        for (ReflectionCalls::Field& field : m_calls.DeclaredInstanceFields(m_type)) {
            m_declared.push_back(std::make_unique<ILFieldModel>(m_calls, std::move(field)));
            m_declaredView.push_back(m_declared.back().get());
        }
    });
    return m_declaredView;
}

// Collects declared fields from this class upwards, so for B derived from A the chain is {B's
// fields, A's fields}, and SerializedFields makes the final list from it. Base fields belong to
// the base class's model, which the registry drops together with this one.
const std::vector<const JsonTree::FieldModel*>& ILTypeModel::Fields() const {
    if (m_kind != JsonValueType::OBJECT) Unsupported("Fields");
    // The first step of the loop calls DeclaredFields on this very model, which is why that uses a
    // once flag of its own; sharing this flag would deadlock.
    std::call_once(m_chainOnce, [&] {
        std::vector<std::vector<const JsonTree::FieldModel*>> chain;
        for (TypeHandle type = m_type; type && m_domain.FullName(type) != "System.Object";
             type = m_domain.BaseType(type))
            chain.push_back(For(m_domain, type).DeclaredFields());
        m_fields = JsonTree::SerializedFields(chain);
    });
    return m_fields;
}

// Returns the slot itself as the object, as ObjectOf does, so field models get a Value slot and
// not a managed address.
void* ILTypeModel::CreateObject(void* r_slot) const {
    if (m_kind != JsonValueType::OBJECT) Unsupported("CreateObject");
    if (!m_interpreted)
        throw core::Exception("only classes of the interpreted code are read from JSON, not " + m_fullName);
    Slot(r_slot) = m_calls.NewInstance(m_type);
    return r_slot;
}

}  // namespace IL
