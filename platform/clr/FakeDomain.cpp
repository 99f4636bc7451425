#include "platform/clr/FakeDomain.h"

#include <algorithm>
#include <stdexcept>

namespace platform::clr {

struct FakeDomain::Assembly {
    std::string name;
    std::string sourceFile;
    bool loaded = false;
    bool hasSymbols = false;
    std::vector<Type*> types;
};

struct FakeDomain::Type {
    std::string fullName;
    TypeKind kind = TypeKind::Class;
    Assembly* assembly = nullptr;  // none: the core library
    Type* base = nullptr;
    std::vector<Type*> interfaces;
    std::vector<Method*> methods;
    Type* element = nullptr;   // for array types
    Type* array = nullptr;     // the array type of this element, once made
    Method* invoke = nullptr;  // for delegate types
};

struct FakeDomain::Method {
    MethodInfo info;
    Type* declaring = nullptr;
    int line = 0;
    Body body;
};

struct FakeDomain::Object {
    Type* type = nullptr;
    std::int32_t identity = 0;
    Value boxed;  // strings and boxed primitives
    std::map<std::string, Value, std::less<>> fields;
    std::vector<Value> items;   // arrays
    Type* reflected = nullptr;  // type objects
    Method* delegateMethod = nullptr;
    Value delegateTarget;
};

namespace {

ManagedError LayerError(std::string r_type, std::string r_message) {
    return ManagedError{std::move(r_type), std::move(r_message), {}, {}};
}

struct Frame {
    const FakeDomain* domain;
    const void* method;
};
thread_local std::vector<Frame> t_frames;

struct FramePush {
    FramePush(const FakeDomain* r_domain, const void* r_method) { t_frames.push_back(Frame{r_domain, r_method}); }
    ~FramePush() { t_frames.pop_back(); }
};

std::string ImageText(const std::string& r_name) { return "fake image of " + r_name; }
std::string SymbolsText(const std::string& r_name) { return "fake symbols of " + r_name; }

std::vector<std::uint8_t> BytesOf(const std::string& r_text) { return {r_text.begin(), r_text.end()}; }

const char* const kPrimitiveNames[] = {"System.Boolean", "System.SByte",  "System.Byte",   "System.Int16",
                                       "System.UInt16",  "System.Char",   "System.Int32",  "System.UInt32",
                                       "System.Int64",   "System.UInt64", "System.Single", "System.Double"};

}  // namespace

FakeDomain::FakeDomain() {
    Type& object = NewType(nullptr, "System.Object", TypeKind::Class, nullptr);
    object.base = nullptr;
    Type& valueType = NewType(nullptr, "System.ValueType", TypeKind::Class, &object);
    NewType(nullptr, "System.Enum", TypeKind::Class, &valueType);
    NewType(nullptr, "System.String", TypeKind::Class, &object);
    for (const char* name : kPrimitiveNames) NewType(nullptr, name, TypeKind::Struct, &valueType);
    NewType(nullptr, "System.Array", TypeKind::Class, &object);
    NewType(nullptr, "System.Type", TypeKind::Class, &object);
    Type& delegate = NewType(nullptr, "System.Delegate", TypeKind::Class, &object);
    NewType(nullptr, "System.MulticastDelegate", TypeKind::Class, &delegate);
    NewType(nullptr, "System.IDisposable", TypeKind::Interface, nullptr);
    Type& exception = NewType(nullptr, "System.Exception", TypeKind::Class, &object);
    Type& system = NewType(nullptr, "System.SystemException", TypeKind::Class, &exception);
    for (const char* name :
         {"System.NullReferenceException", "System.InvalidCastException", "System.NotSupportedException",
          "System.InvalidOperationException", "System.BadImageFormatException", "System.MissingMethodException",
          "System.Reflection.TargetParameterCountException"})
        NewType(nullptr, name, TypeKind::Class, &system);
    Type& argument = NewType(nullptr, "System.ArgumentException", TypeKind::Class, &system);
    NewType(nullptr, "System.ArgumentNullException", TypeKind::Class, &argument);
}

FakeDomain::~FakeDomain() = default;

// --- Defining -----------------------------------------------------------------------------------

FakeDomain::Type& FakeDomain::NewType(Assembly* r_assembly, std::string r_fullName, TypeKind r_kind, Type* r_base) {
    Type& type = m_types.emplace_back();
    type.fullName = std::move(r_fullName);
    type.kind = r_kind;
    type.assembly = r_assembly;
    type.base = r_base;
    if (r_assembly != nullptr)
        r_assembly->types.push_back(&type);
    else
        m_coreTypes[type.fullName] = &type;
    return type;
}

FakeDomain::Type* FakeDomain::Core(std::string_view r_fullName) const {
    auto found = m_coreTypes.find(r_fullName);
    return found != m_coreTypes.end() ? found->second : nullptr;
}

AssemblyHandle FakeDomain::DefineAssembly(std::string r_name, std::string r_sourceFile) {
    std::scoped_lock lock(m_mutex);
    Assembly& assembly = m_assemblies.emplace_back();
    assembly.name = std::move(r_name);
    assembly.sourceFile = r_sourceFile.empty() ? assembly.name + ".cs" : std::move(r_sourceFile);
    return AssemblyHandle(&assembly);
}

std::vector<std::uint8_t> FakeDomain::ImageOf(AssemblyHandle r_assembly) const {
    return BytesOf(ImageText(static_cast<const Assembly*>(r_assembly.Raw())->name));
}

std::vector<std::uint8_t> FakeDomain::SymbolsOf(AssemblyHandle r_assembly) const {
    return BytesOf(SymbolsText(static_cast<const Assembly*>(r_assembly.Raw())->name));
}

TypeHandle FakeDomain::DefineType(AssemblyHandle r_assembly, std::string r_fullName, TypeKind r_kind, TypeHandle r_base,
                                  std::vector<TypeHandle> r_interfaces) {
    std::scoped_lock lock(m_mutex);
    Type* base = static_cast<Type*>(const_cast<void*>(r_base.Raw()));
    if (base == nullptr && r_kind != TypeKind::Interface)
        base = Core(r_kind == TypeKind::Struct     ? "System.ValueType"
                    : r_kind == TypeKind::Enum     ? "System.Enum"
                    : r_kind == TypeKind::Delegate ? "System.MulticastDelegate"
                                                   : "System.Object");
    Type& type =
        NewType(static_cast<Assembly*>(const_cast<void*>(r_assembly.Raw())), std::move(r_fullName), r_kind, base);
    for (TypeHandle declared : r_interfaces)
        type.interfaces.push_back(static_cast<Type*>(const_cast<void*>(declared.Raw())));
    return TypeHandle(&type);
}

MethodHandle FakeDomain::DefineMethod(TypeHandle r_type, MethodSpec r_spec) {
    std::scoped_lock lock(m_mutex);
    Type* type = static_cast<Type*>(const_cast<void*>(r_type.Raw()));
    Method& method = m_methods.emplace_back();
    method.declaring = type;
    method.info.name = r_spec.name;
    method.info.declaringType = r_type;
    method.info.isStatic = r_spec.isStatic;
    method.info.isVirtual = r_spec.isVirtual;
    method.info.isConstructor = r_spec.name == ".ctor";
    method.info.isInternalCall = r_spec.isInternalCall;
    method.info.returnType = r_spec.returns;
    method.info.parameterTypes = std::move(r_spec.parameters);
    method.line = r_spec.line;
    method.body = std::move(r_spec.body);
    type->methods.push_back(&method);
    return MethodHandle(&method);
}

MethodHandle FakeDomain::DefineConstructor(TypeHandle r_type, std::vector<TypeHandle> r_parameters, Body r_body) {
    return DefineMethod(r_type,
                        MethodSpec{.name = ".ctor", .parameters = std::move(r_parameters), .body = std::move(r_body)});
}

TypeHandle FakeDomain::DefineDelegate(AssemblyHandle r_assembly, std::string r_fullName,
                                      std::vector<TypeHandle> r_parameters, TypeHandle r_returns) {
    TypeHandle type = DefineType(r_assembly, std::move(r_fullName), TypeKind::Delegate);
    MethodHandle invoke =
        DefineMethod(type, MethodSpec{.name = "Invoke",
                                      .parameters = std::move(r_parameters),
                                      .returns = r_returns,
                                      .isVirtual = true,
                                      .body = [](const FakeCall& r_call) {
                                          FakeDomain& domain = r_call.domain;
                                          std::shared_ptr<Object> self = domain.Held(*r_call.self.TryObject());
                                          std::vector<Value> args(r_call.args.begin(), r_call.args.end());
                                          return domain.Run(*self->delegateMethod, self->delegateTarget, args);
                                      }});
    std::scoped_lock lock(m_mutex);
    static_cast<Type*>(const_cast<void*>(type.Raw()))->invoke = static_cast<Method*>(const_cast<void*>(invoke.Raw()));
    return type;
}

// --- Inspecting ---------------------------------------------------------------------------------

Value FakeDomain::Field(const ManagedRef& r_object, std::string_view r_name) const {
    std::shared_ptr<Object> object = Held(r_object);
    if (!object) return {};
    std::scoped_lock lock(m_mutex);
    auto found = object->fields.find(r_name);
    return found != object->fields.end() ? found->second : Value();
}

void FakeDomain::SetField(const ManagedRef& r_object, std::string_view r_name, Value r_value) {
    std::shared_ptr<Object> object = Held(r_object);
    if (!object) return;
    std::scoped_lock lock(m_mutex);
    object->fields[std::string(r_name)] = std::move(r_value);
}

int FakeDomain::Collections() const {
    std::scoped_lock lock(m_mutex);
    return m_collections;
}

int FakeDomain::ThreadsAttachedOnFirstUse() const {
    std::scoped_lock lock(m_mutex);
    return m_attachedOnFirstUse;
}

// --- Assemblies ---------------------------------------------------------------------------------

Outcome<AssemblyHandle> FakeDomain::LoadAssembly(std::string_view r_fileName, std::span<const std::uint8_t> r_image,
                                                 std::optional<std::span<const std::uint8_t>> r_symbols) {
    AutoAttach();
    std::scoped_lock lock(m_mutex);
    std::string label(r_fileName);
    std::string image(r_image.begin(), r_image.end());
    Assembly* found = nullptr;
    for (Assembly& assembly : m_assemblies)
        if (ImageText(assembly.name) == image) found = &assembly;
    if (r_symbols &&
        (found == nullptr || std::string(r_symbols->begin(), r_symbols->end()) != SymbolsText(found->name)))
        return LayerError("System.BadImageFormatException", "symbols of " + label + " unreadable");
    if (found == nullptr)
        return LayerError("System.BadImageFormatException", label + " is not a readable assembly image");
    if (found->loaded)
        return LayerError("System.InvalidOperationException", "assembly " + found->name + " is already loaded");
    found->loaded = true;
    found->hasSymbols = r_symbols.has_value();
    m_loadOrder.push_back(found);
    return AssemblyHandle(found);
}

std::vector<AssemblyHandle> FakeDomain::Assemblies() const {
    std::scoped_lock lock(m_mutex);
    std::vector<AssemblyHandle> all;
    for (Assembly* assembly : m_loadOrder) all.emplace_back(assembly);
    return all;
}

std::string FakeDomain::AssemblyName(AssemblyHandle r_assembly) const {
    return r_assembly ? static_cast<const Assembly*>(r_assembly.Raw())->name : std::string();
}

bool FakeDomain::HasSymbols(AssemblyHandle r_assembly) const {
    std::scoped_lock lock(m_mutex);
    return r_assembly && static_cast<const Assembly*>(r_assembly.Raw())->hasSymbols;
}

std::vector<TypeHandle> FakeDomain::Types(AssemblyHandle r_assembly) const {
    std::scoped_lock lock(m_mutex);
    std::vector<TypeHandle> types;
    if (r_assembly)
        for (Type* type : static_cast<const Assembly*>(r_assembly.Raw())->types) types.emplace_back(type);
    return types;
}

// --- Types --------------------------------------------------------------------------------------

bool FakeDomain::Visible(const Type& r_type) const { return r_type.assembly == nullptr || r_type.assembly->loaded; }

TypeHandle FakeDomain::FindType(std::string_view r_fullName) const {
    std::string name(r_fullName);
    std::replace(name.begin(), name.end(), '/', '+');
    std::scoped_lock lock(m_mutex);
    for (Assembly* assembly : m_loadOrder)
        for (Type* type : assembly->types)
            if (type->fullName == name) return TypeHandle(type);
    return TypeHandle(Core(name));
}

TypeHandle FakeDomain::FindType(AssemblyHandle r_assembly, std::string_view r_fullName) const {
    if (!r_assembly) return {};
    std::string name(r_fullName);
    std::replace(name.begin(), name.end(), '/', '+');
    std::scoped_lock lock(m_mutex);
    const Assembly* assembly = static_cast<const Assembly*>(r_assembly.Raw());
    if (!assembly->loaded) return {};
    for (Type* type : assembly->types)
        if (type->fullName == name) return TypeHandle(type);
    return {};
}

AssemblyHandle FakeDomain::AssemblyOf(TypeHandle r_type) const {
    return r_type ? AssemblyHandle(static_cast<const Type*>(r_type.Raw())->assembly) : AssemblyHandle();
}

std::string FakeDomain::FullName(TypeHandle r_type) const {
    return r_type ? static_cast<const Type*>(r_type.Raw())->fullName : std::string();
}

TypeKind FakeDomain::Kind(TypeHandle r_type) const { return static_cast<const Type*>(r_type.Raw())->kind; }

TypeHandle FakeDomain::BaseType(TypeHandle r_type) const {
    return r_type ? TypeHandle(static_cast<const Type*>(r_type.Raw())->base) : TypeHandle();
}

std::vector<TypeHandle> FakeDomain::Interfaces(TypeHandle r_type) const {
    std::vector<TypeHandle> interfaces;
    if (r_type)
        for (Type* declared : static_cast<const Type*>(r_type.Raw())->interfaces) interfaces.emplace_back(declared);
    return interfaces;
}

bool FakeDomain::IsAssignableFrom(TypeHandle r_target, TypeHandle r_source) const {
    if (!r_target || !r_source) return false;
    const Type* target = static_cast<const Type*>(r_target.Raw());
    if (target->fullName == "System.Object" && target->assembly == nullptr) return true;
    const Type* source = static_cast<const Type*>(r_source.Raw());
    // Arrays of reference types are covariant, as in the runtime.
    if (target->element != nullptr && source->element != nullptr)
        return target->element == source->element ||
               (source->element->kind != TypeKind::Struct && source->element->kind != TypeKind::Enum &&
                IsAssignableFrom(TypeHandle(target->element), TypeHandle(source->element)));
    std::vector<const Type*> pending{source};
    while (!pending.empty()) {
        const Type* type = pending.back();
        pending.pop_back();
        if (type == target) return true;
        if (type->base != nullptr) pending.push_back(type->base);
        for (const Type* declared : type->interfaces) pending.push_back(declared);
    }
    return false;
}

TypeHandle FakeDomain::TypeOf(const ManagedRef& r_object) const {
    std::shared_ptr<Object> object = Held(r_object);
    return object ? TypeHandle(object->type) : TypeHandle();
}

TypeHandle FakeDomain::FromReflectionType(const ManagedRef& r_object) const {
    std::shared_ptr<Object> object = Held(r_object);
    return object ? TypeHandle(object->reflected) : TypeHandle();
}

ManagedRef FakeDomain::ReflectionType(TypeHandle r_type) {
    if (!r_type) return {};
    auto object = std::make_shared<Object>();
    object->type = Core("System.Type");
    object->reflected = static_cast<Type*>(const_cast<void*>(r_type.Raw()));
    return Keep(std::move(object));
}

FakeDomain::Type* FakeDomain::ArrayOf(Type* r_element) {
    std::scoped_lock lock(m_mutex);
    if (r_element->array == nullptr) {
        Type& array = m_types.emplace_back();
        array.fullName = r_element->fullName + "[]";
        array.assembly = r_element->assembly;
        array.base = Core("System.Array");
        array.element = r_element;
        r_element->array = &array;
    }
    return r_element->array;
}

// --- Methods ------------------------------------------------------------------------------------

std::vector<MethodHandle> FakeDomain::Methods(TypeHandle r_type) const {
    std::scoped_lock lock(m_mutex);
    std::vector<MethodHandle> methods;
    if (r_type)
        for (Method* method : static_cast<const Type*>(r_type.Raw())->methods) methods.emplace_back(method);
    return methods;
}

MethodHandle FakeDomain::FindMethod(TypeHandle r_type, std::string_view r_name, int r_parameterCount) const {
    if (!r_type || r_name.empty()) return {};
    std::scoped_lock lock(m_mutex);
    for (const Type* type = static_cast<const Type*>(r_type.Raw()); type != nullptr; type = type->base)
        for (Method* method : type->methods)
            if (method->info.name == r_name &&
                (r_parameterCount < 0 || method->info.ParameterCount() == r_parameterCount))
                return MethodHandle(method);
    return {};
}

const MethodInfo& FakeDomain::Describe(MethodHandle r_method) const {
    static const MethodInfo none;
    return r_method ? static_cast<const Method*>(r_method.Raw())->info : none;
}

// --- Objects ------------------------------------------------------------------------------------

ManagedRef FakeDomain::Keep(std::shared_ptr<Object> r_object) {
    std::scoped_lock lock(m_mutex);
    if (r_object->identity == 0) r_object->identity = m_nextIdentity++;
    std::uint32_t handle = m_nextHandle++;
    m_handles.emplace(handle, std::move(r_object));
    return ManagedRef(*this, handle);
}

std::shared_ptr<FakeDomain::Object> FakeDomain::Held(const ManagedRef& r_object) const {
    if (r_object.Owner() != this) return nullptr;
    std::scoped_lock lock(m_mutex);
    auto found = m_handles.find(r_object.GcHandle());
    return found != m_handles.end() ? found->second : nullptr;
}

ManagedRef FakeDomain::Boxed(Type* r_type, Value r_value) {
    auto object = std::make_shared<Object>();
    object->type = r_type;
    object->boxed = std::move(r_value);
    return Keep(std::move(object));
}

ManagedRef FakeDomain::NewUninitialised(TypeHandle r_type) {
    if (!r_type) return {};
    Type* type = static_cast<Type*>(const_cast<void*>(r_type.Raw()));
    if (type->kind == TypeKind::Interface) return {};
    auto object = std::make_shared<Object>();
    object->type = type;
    return Keep(std::move(object));
}

Outcome<ManagedRef> FakeDomain::NewObject(TypeHandle r_type, std::span<const Value> r_args) {
    if (!r_type) return LayerError("System.ArgumentNullException", "no type to make an instance of");
    Type* type = static_cast<Type*>(const_cast<void*>(r_type.Raw()));
    Method* constructor = nullptr;
    {
        std::scoped_lock lock(m_mutex);
        for (Method* method : type->methods)
            if (method->info.isConstructor && method->info.ParameterCount() == static_cast<int>(r_args.size()))
                constructor = method;
    }
    if (constructor == nullptr && !(r_args.empty() && type->kind == TypeKind::Struct))
        return LayerError("System.MissingMethodException",
                          type->fullName + " has no constructor with " + std::to_string(r_args.size()) + " parameters");
    ManagedRef instance = NewUninitialised(r_type);
    if (!instance) return LayerError("System.MissingMethodException", type->fullName + " cannot have instances");
    if (constructor != nullptr) {
        Outcome<Value> built = Guarded(*constructor, Value(instance), r_args);
        if (!built) return built.error();
    }
    return instance;
}

ManagedRef FakeDomain::NewString(std::string_view r_text) { return Boxed(Core("System.String"), Value(r_text)); }

ManagedRef FakeDomain::NewBytes(std::span<const std::uint8_t> r_bytes) {
    auto object = std::make_shared<Object>();
    object->type = ArrayOf(Core("System.Byte"));
    for (std::uint8_t byte : r_bytes) object->items.emplace_back(byte);
    return Keep(std::move(object));
}

std::optional<std::vector<std::uint8_t>> FakeDomain::ReadBytes(const ManagedRef& r_array) const {
    std::shared_ptr<Object> object = Held(r_array);
    if (!object || object->type->element != Core("System.Byte")) return std::nullopt;
    std::scoped_lock lock(m_mutex);
    std::vector<std::uint8_t> bytes;
    for (const Value& item : object->items) bytes.push_back(*item.TryGet<std::uint8_t>());
    return bytes;
}

Outcome<ManagedRef> FakeDomain::NewArray(TypeHandle r_element, std::span<const Value> r_items) {
    if (!r_element) return LayerError("System.ArgumentNullException", "no element type");
    Type* element = static_cast<Type*>(const_cast<void*>(r_element.Raw()));
    auto object = std::make_shared<Object>();
    object->type = ArrayOf(element);
    for (std::size_t i = 0; i < r_items.size(); ++i) {
        std::string why = Fits(element, r_items[i]);
        if (!why.empty()) return LayerError("System.ArgumentException", "array item " + std::to_string(i) + " " + why);
        object->items.push_back(r_items[i]);
    }
    return Keep(std::move(object));
}

std::optional<std::vector<Value>> FakeDomain::ReadArray(const ManagedRef& r_array) const {
    std::shared_ptr<Object> object = Held(r_array);
    if (!object || object->type->element == nullptr) return std::nullopt;
    std::scoped_lock lock(m_mutex);
    return object->items;
}

Value FakeDomain::ToValue(const ManagedRef& r_object) const {
    std::shared_ptr<Object> object = Held(r_object);
    if (!object) return {};
    if (!object->boxed.IsNone()) return object->boxed;
    return Value(r_object);
}

FakeDomain::Type* FakeDomain::TypeOfValue(const Value& r_value) const {
    if (r_value.kind() == Value::Kind::Text) return Core("System.String");
    if (r_value.PrimitiveData() != nullptr)
        return Core(kPrimitiveNames[static_cast<int>(r_value.kind()) - static_cast<int>(Value::Kind::Bool)]);
    if (const ManagedRef* object = r_value.TryObject()) {
        std::shared_ptr<Object> held = Held(*object);
        return held ? held->type : nullptr;
    }
    return nullptr;
}

// Empty when the value may be passed for a parameter of r_parameter, else why not.
std::string FakeDomain::Fits(const Type* r_parameter, const Value& r_value) const {
    bool valueType = r_parameter->kind == TypeKind::Struct || r_parameter->kind == TypeKind::Enum;
    if (r_value.IsNone()) return valueType ? "must be a " + r_parameter->fullName + ", not none" : std::string();
    const Type* given = TypeOfValue(r_value);
    if (given == nullptr) return "refers to an object of another domain";
    if (valueType && r_value.kind() != Value::Kind::Object) {
        if (given == r_parameter || r_parameter->kind == TypeKind::Enum) return {};
        return "must be " + r_parameter->fullName + ", not " + given->fullName;
    }
    if (IsAssignableFrom(TypeHandle(r_parameter), TypeHandle(given))) return {};
    return "must be assignable to " + r_parameter->fullName + ", not " + given->fullName;
}

// --- Calls --------------------------------------------------------------------------------------

// The most derived method of the same name and parameters between the instance's type and the
// method's own, as virtual dispatch finds it.
FakeDomain::Method* FakeDomain::Override(Method& r_method, const Type* r_self) const {
    std::scoped_lock lock(m_mutex);
    for (const Type* type = r_self; type != nullptr && type != r_method.declaring; type = type->base)
        for (Method* candidate : type->methods)
            if (candidate->info.name == r_method.info.name &&
                candidate->info.parameterTypes == r_method.info.parameterTypes && !candidate->info.isStatic)
                return candidate;
    return &r_method;
}

Value FakeDomain::Run(Method& r_method, const Value& r_self, std::span<const Value> r_args) {
    const MethodInfo& info = r_method.info;
    if (r_args.size() != info.parameterTypes.size())
        throw ManagedThrow("System.Reflection.TargetParameterCountException",
                           info.name + " takes " + std::to_string(info.parameterTypes.size()) + " arguments, given " +
                               std::to_string(r_args.size()));
    Method* method = &r_method;
    if (!info.isStatic) {
        const Type* self = r_self.IsNone() ? nullptr : TypeOfValue(r_self);
        if (self == nullptr)
            throw ManagedThrow::NullReference("instance method " + info.name + " called without an instance");
        if (!IsAssignableFrom(TypeHandle(r_method.declaring), TypeHandle(self)))
            throw ManagedThrow::Argument("instance of " + self->fullName + " given for a method of " +
                                         r_method.declaring->fullName);
        if (info.isVirtual) method = Override(r_method, self);
    }
    for (std::size_t i = 0; i < r_args.size(); ++i) {
        std::string why = Fits(static_cast<const Type*>(info.parameterTypes[i].Raw()), r_args[i]);
        if (!why.empty())
            throw ManagedThrow::Argument("argument " + std::to_string(i) + " of " + info.name + " " + why);
    }
    FramePush frame(this, method);
    try {
        if (method->info.isInternalCall) {
            std::string name = method->declaring->fullName;
            std::replace(name.begin(), name.end(), '+', '/');
            return FakeCall(*this, MethodHandle(method), r_self, r_args)
                .CallInternal(name + "::" + method->info.name, std::vector<Value>(r_args.begin(), r_args.end()));
        }
        if (!method->body) return {};
        return method->body(FakeCall(*this, MethodHandle(method), r_self, r_args));
    } catch (ManagedThrow& thrown) {
        if (thrown.stackText().empty()) thrown.SetStackText(RenderFrames());
        throw;
    } catch (const std::exception& failure) {
        // Host code inside a body: what an internal call's C++ exception becomes. Through an
        // internal call the message carries the interpreted call stack after a line break.
        const std::string stack = RenderFrames();
        ManagedThrow thrown = ManagedThrow::General(
            method->info.isInternalCall ? std::string(failure.what()) + "\n" + stack : std::string(failure.what()));
        thrown.SetStackText(stack);
        throw thrown;
    }
}

Outcome<Value> FakeDomain::Guarded(Method& r_method, const Value& r_self, std::span<const Value> r_args) {
    bool outermost =
        std::none_of(t_frames.begin(), t_frames.end(), [this](const Frame& r_frame) { return r_frame.domain == this; });
    try {
        return Run(r_method, r_self, r_args);
    } catch (const ManagedThrow& thrown) {
        ManagedError error = ErrorOf(thrown);
        // Refusals before the method ran carry no stack and no exception object, as in Mono.
        if (outermost && thrown.stackText().empty()) error.exception.Reset();
        return error;
    }
}

ManagedError FakeDomain::ErrorOf(const ManagedThrow& r_throw) {
    ManagedError error{r_throw.type(), r_throw.what(), r_throw.stackText(), r_throw.exception()};
    if (!error.exception) {
        Type* type = Core(r_throw.type());
        if (type == nullptr) {
            TypeHandle found = FindType(r_throw.type());
            type = found ? static_cast<Type*>(const_cast<void*>(found.Raw())) : Core("System.Exception");
        }
        auto object = std::make_shared<Object>();
        object->type = type;
        object->fields["Message"] = Value(std::string(r_throw.what()));
        error.exception = Keep(std::move(object));
    } else if (std::shared_ptr<Object> object = Held(error.exception)) {
        error.type = object->type->fullName;
    }
    return error;
}

Outcome<Value> FakeDomain::Invoke(MethodHandle r_method, const Value& r_self, std::span<const Value> r_args) {
    if (!r_method) return LayerError("System.ArgumentNullException", "no method to invoke");
    AutoAttach();
    return Guarded(*static_cast<Method*>(const_cast<void*>(r_method.Raw())), r_self, r_args);
}

Outcome<ManagedRef> FakeDomain::CreateDelegate(TypeHandle r_delegateType, MethodHandle r_method,
                                               const Value& r_target) {
    if (!r_delegateType || Kind(r_delegateType) != TypeKind::Delegate)
        return LayerError("System.NotSupportedException", FullName(r_delegateType) + " is not a delegate type");
    if (!r_method) return LayerError("System.ArgumentNullException", "no method for the delegate");
    Method* method = static_cast<Method*>(const_cast<void*>(r_method.Raw()));
    if (method->info.isStatic && !r_target.IsNone())
        return LayerError("System.ArgumentException", "a delegate of static " + method->info.name + " takes no target");
    if (!method->info.isStatic && r_target.IsNone())
        return LayerError("System.NullReferenceException", "a delegate of " + method->info.name + " needs a target");
    Type* type = static_cast<Type*>(const_cast<void*>(r_delegateType.Raw()));
    if (type->invoke->info.parameterTypes != method->info.parameterTypes ||
        type->invoke->info.returnType != method->info.returnType)
        return LayerError("System.ArgumentException", "method arguments are incompatible");
    auto object = std::make_shared<Object>();
    object->type = type;
    object->delegateMethod = method;
    object->delegateTarget = r_target;
    return Keep(std::move(object));
}

Outcome<Value> FakeDomain::InvokeDelegate(const ManagedRef& r_delegate, std::span<const Value> r_args) {
    if (!r_delegate) return LayerError("System.NullReferenceException", "no delegate to invoke");
    MethodHandle invoke = DelegateInvokeMethod(TypeOf(r_delegate));
    if (!invoke) return LayerError("System.ArgumentException", FullName(TypeOf(r_delegate)) + " is not a delegate");
    return Invoke(invoke, Value(r_delegate), r_args);
}

MethodHandle FakeDomain::DelegateInvokeMethod(TypeHandle r_delegateType) const {
    if (!r_delegateType) return {};
    return MethodHandle(static_cast<const Type*>(r_delegateType.Raw())->invoke);
}

std::string FakeDomain::RenderFrames() const {
    std::string text;
    for (auto frame = t_frames.rbegin(); frame != t_frames.rend(); ++frame) {
        if (frame->domain != this) continue;
        const Method& method = *static_cast<const Method*>(frame->method);
        std::string line = "  at " + method.declaring->fullName + "." + method.info.name + " (";
        for (std::size_t i = 0; i < method.info.parameterTypes.size(); ++i)
            line += (i == 0 ? "" : ",") + FullName(method.info.parameterTypes[i]);
        line += ")";
        Assembly* assembly = method.declaring->assembly;
        if (assembly != nullptr && assembly->hasSymbols && method.line > 0)
            line += " in " + assembly->sourceFile + ":" + std::to_string(method.line);
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

std::string FakeDomain::CurrentStackText() const { return RenderFrames(); }

// --- Internal calls -----------------------------------------------------------------------------

bool FakeDomain::AddInternalCall(std::string_view r_name, const InternalCall& r_call) {
    if (!r_call.dynamic) return false;
    std::scoped_lock lock(m_mutex);
    return m_internalCalls.emplace(std::string(r_name), r_call.dynamic).second;
}

std::vector<std::string> FakeDomain::DeclaredInternalCalls(AssemblyHandle r_assembly) const {
    std::vector<std::string> names;
    for (TypeHandle type : Types(r_assembly)) {
        std::string name = FullName(type);
        std::replace(name.begin(), name.end(), '+', '/');
        for (MethodHandle method : Methods(type))
            if (Describe(method).isInternalCall) names.push_back(name + "::" + Describe(method).name);
    }
    return names;
}

// --- Threads ------------------------------------------------------------------------------------

void FakeDomain::AutoAttach() {
    std::scoped_lock lock(m_mutex);
    std::thread::id self = std::this_thread::get_id();
    if (m_attached.contains(self) || m_lifelong.contains(self)) return;
    m_lifelong.insert(self);
    ++m_attachedOnFirstUse;
}

bool FakeDomain::AttachCurrentThread() {
    std::scoped_lock lock(m_mutex);
    std::thread::id self = std::this_thread::get_id();
    if (m_attached.contains(self) || m_lifelong.contains(self)) return false;
    m_attached.insert(self);
    return true;
}

void FakeDomain::DetachCurrentThread() {
    std::scoped_lock lock(m_mutex);
    m_attached.erase(std::this_thread::get_id());
}

void FakeDomain::AttachForThreadLifetime() {
    std::scoped_lock lock(m_mutex);
    std::thread::id self = std::this_thread::get_id();
    m_attached.erase(self);
    m_lifelong.insert(self);
}

bool FakeDomain::IsCurrentThreadAttached() const {
    std::scoped_lock lock(m_mutex);
    std::thread::id self = std::this_thread::get_id();
    return m_attached.contains(self) || m_lifelong.contains(self);
}

// --- Collector and references -------------------------------------------------------------------

void FakeDomain::CollectGarbage() {
    std::scoped_lock lock(m_mutex);
    ++m_collections;
}

std::int64_t FakeDomain::LiveReferences() const {
    std::scoped_lock lock(m_mutex);
    return static_cast<std::int64_t>(m_handles.size());
}

std::uint32_t FakeDomain::Duplicate(std::uint32_t r_handle) {
    std::scoped_lock lock(m_mutex);
    std::uint32_t handle = m_nextHandle++;
    m_handles.emplace(handle, m_handles.at(r_handle));
    return handle;
}

void FakeDomain::Release(std::uint32_t r_handle) noexcept {
    std::shared_ptr<Object> released;  // destroyed after the lock: it may hold references itself
    std::scoped_lock lock(m_mutex);
    auto found = m_handles.find(r_handle);
    if (found == m_handles.end()) return;
    released = std::move(found->second);
    m_handles.erase(found);
}

bool FakeDomain::SameObject(std::uint32_t r_a, std::uint32_t r_b) const {
    std::scoped_lock lock(m_mutex);
    return m_handles.at(r_a) == m_handles.at(r_b);
}

std::int32_t FakeDomain::IdentityHash(std::uint32_t r_handle) const {
    std::scoped_lock lock(m_mutex);
    return m_handles.at(r_handle)->identity;
}

// --- FakeCall -----------------------------------------------------------------------------------

Value FakeCall::Call(MethodHandle r_method, const Value& r_self, std::vector<Value> r_args) const {
    if (!r_method) throw ManagedThrow::NullReference("no method to call");
    return domain.Run(*static_cast<FakeDomain::Method*>(const_cast<void*>(r_method.Raw())), r_self, r_args);
}

Value FakeCall::CallInternal(std::string_view r_name, std::vector<Value> r_args) const {
    std::function<Value(std::span<const Value>)> entry;
    {
        std::scoped_lock lock(domain.m_mutex);
        auto found = domain.m_internalCalls.find(r_name);
        if (found == domain.m_internalCalls.end())
            throw ManagedThrow("System.MissingMethodException", "no internal call " + std::string(r_name));
        entry = found->second;
    }
    return entry(r_args);
}

Value FakeCall::Field(std::string_view r_name) const {
    const ManagedRef* self = this->self.TryObject();
    return self != nullptr ? domain.Field(*self, r_name) : Value();
}

void FakeCall::SetField(std::string_view r_name, Value r_value) const {
    if (const ManagedRef* self = this->self.TryObject()) domain.SetField(*self, r_name, std::move(r_value));
}

}  // namespace platform::clr
