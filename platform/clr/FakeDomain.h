#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/clr/Domain.h"
#include "platform/clr/FakeCall.h"

namespace platform::clr {

// An in-memory Domain for tests of code built on the runtime layer, without Mono. Tests define
// assemblies, types and methods (with C++ bodies) in the order the runtime would list them;
// instances are field maps. It keeps the real domain's rules: types of an assembly are found only
// once it is loaded, symbols must be the assembly's own, lookups walk base classes, arguments must
// fit their parameters, exceptions come back with a stack text (file:line only with symbols),
// internal calls are bound by name, and it counts handles, collections and attachments.
//
// The core library holds System.Object, System.ValueType, System.Enum, System.String, the
// primitive types (System.Int32, ...), System.Array, System.Type, System.Delegate,
// System.MulticastDelegate, System.IDisposable, System.Exception and the exception types the
// layer names. Define further host types with an empty assembly handle.
class FakeDomain final : public Domain {
public:
    using Body = std::function<Value(const FakeCall&)>;
    struct MethodSpec {
        std::string name;
        std::vector<TypeHandle> parameters;
        TypeHandle returns;  // none: void
        bool isStatic = false;
        bool isVirtual = false;
        bool isInternalCall = false;  // runs the bound internal call of its name; body unused
        int line = 0;                 // where it is in the assembly's source, for stack texts
        Body body;                    // none: does nothing and answers none
    };

    FakeDomain();
    ~FakeDomain() override;
    FakeDomain(const FakeDomain&) = delete;
    FakeDomain& operator=(const FakeDomain&) = delete;

    // --- Defining -------------------------------------------------------------------------------
    AssemblyHandle DefineAssembly(std::string r_name, std::string r_sourceFile = {});
    // The bytes LoadAssembly accepts for the assembly, and its symbols.
    std::vector<std::uint8_t> ImageOf(AssemblyHandle r_assembly) const;
    std::vector<std::uint8_t> SymbolsOf(AssemblyHandle r_assembly) const;
    // r_base none: System.Object (System.ValueType for structs, System.Enum for enums, none for
    // interfaces).
    TypeHandle DefineType(AssemblyHandle r_assembly, std::string r_fullName, TypeKind r_kind = TypeKind::Class,
                          TypeHandle r_base = {}, std::vector<TypeHandle> r_interfaces = {});
    // A delegate type with its Invoke method.
    TypeHandle DefineDelegate(AssemblyHandle r_assembly, std::string r_fullName, std::vector<TypeHandle> r_parameters,
                              TypeHandle r_returns);
    MethodHandle DefineMethod(TypeHandle r_type, MethodSpec r_spec);
    // A constructor (".ctor") with the given parameters; the body sees the new instance as self.
    MethodHandle DefineConstructor(TypeHandle r_type, std::vector<TypeHandle> r_parameters, Body r_body = {});

    // --- Inspecting -----------------------------------------------------------------------------
    Value Field(const ManagedRef& r_object, std::string_view r_name) const;
    void SetField(const ManagedRef& r_object, std::string_view r_name, Value r_value);
    int Collections() const;
    // Threads attached on their first call rather than by an attachment or the hook.
    int ThreadsAttachedOnFirstUse() const;

    // --- Domain ---------------------------------------------------------------------------------
    Outcome<AssemblyHandle> LoadAssembly(std::string_view r_fileName, std::span<const std::uint8_t> r_image,
                                         std::optional<std::span<const std::uint8_t>> r_symbols) override;
    std::vector<AssemblyHandle> Assemblies() const override;
    std::string AssemblyName(AssemblyHandle r_assembly) const override;
    bool HasSymbols(AssemblyHandle r_assembly) const override;
    std::vector<TypeHandle> Types(AssemblyHandle r_assembly) const override;

    TypeHandle FindType(std::string_view r_fullName) const override;
    TypeHandle FindType(AssemblyHandle r_assembly, std::string_view r_fullName) const override;
    AssemblyHandle AssemblyOf(TypeHandle r_type) const override;
    std::string FullName(TypeHandle r_type) const override;
    TypeKind Kind(TypeHandle r_type) const override;
    TypeHandle BaseType(TypeHandle r_type) const override;
    std::vector<TypeHandle> Interfaces(TypeHandle r_type) const override;
    bool IsAssignableFrom(TypeHandle r_target, TypeHandle r_source) const override;
    TypeHandle TypeOf(const ManagedRef& r_object) const override;
    TypeHandle FromReflectionType(const ManagedRef& r_object) const override;
    ManagedRef ReflectionType(TypeHandle r_type) override;

    std::vector<MethodHandle> Methods(TypeHandle r_type) const override;
    MethodHandle FindMethod(TypeHandle r_type, std::string_view r_name, int r_parameterCount) const override;
    const MethodInfo& Describe(MethodHandle r_method) const override;

    ManagedRef NewUninitialised(TypeHandle r_type) override;
    Outcome<ManagedRef> NewObject(TypeHandle r_type, std::span<const Value> r_args) override;
    ManagedRef NewString(std::string_view r_text) override;
    ManagedRef NewBytes(std::span<const std::uint8_t> r_bytes) override;
    std::optional<std::vector<std::uint8_t>> ReadBytes(const ManagedRef& r_array) const override;
    Outcome<ManagedRef> NewArray(TypeHandle r_element, std::span<const Value> r_items) override;
    std::optional<std::vector<Value>> ReadArray(const ManagedRef& r_array) const override;
    Value ToValue(const ManagedRef& r_object) const override;

    Outcome<Value> Invoke(MethodHandle r_method, const Value& r_self, std::span<const Value> r_args) override;
    Outcome<ManagedRef> CreateDelegate(TypeHandle r_delegateType, MethodHandle r_method,
                                       const Value& r_target) override;
    Outcome<Value> InvokeDelegate(const ManagedRef& r_delegate, std::span<const Value> r_args) override;
    MethodHandle DelegateInvokeMethod(TypeHandle r_delegateType) const override;
    std::string CurrentStackText() const override;

    bool AddInternalCall(std::string_view r_name, const InternalCall& r_call) override;
    std::vector<std::string> DeclaredInternalCalls(AssemblyHandle r_assembly) const override;

    bool AttachCurrentThread() override;
    void DetachCurrentThread() override;
    void AttachForThreadLifetime() override;
    bool IsCurrentThreadAttached() const override;

    void CollectGarbage() override;
    std::int64_t LiveReferences() const override;

    std::uint32_t Duplicate(std::uint32_t r_handle) override;
    // The fake has no collector: a weak handle keeps its object like any other.
    std::uint32_t DuplicateWeak(std::uint32_t r_handle) override { return Duplicate(r_handle); }
    void Release(std::uint32_t r_handle) noexcept override;
    bool SameObject(std::uint32_t r_a, std::uint32_t r_b) const override;
    std::int32_t IdentityHash(std::uint32_t r_handle) const override;

private:
    friend class FakeCall;
    struct Assembly;
    struct Type;
    struct Method;
    struct Object;

    Type& NewType(Assembly* r_assembly, std::string r_fullName, TypeKind r_kind, Type* r_base);
    Type* ArrayOf(Type* r_element);
    Type* Core(std::string_view r_fullName) const;
    bool Visible(const Type& r_type) const;
    ManagedRef Keep(std::shared_ptr<Object> r_object);
    std::shared_ptr<Object> Held(const ManagedRef& r_object) const;
    ManagedRef Boxed(Type* r_type, Value r_value);
    Type* TypeOfValue(const Value& r_value) const;
    std::string Fits(const Type* r_parameter, const Value& r_value) const;
    // Runs a method as a managed call: checks, then the body; a managed exception escapes as ManagedThrow.
    Method* Override(Method& r_method, const Type* r_self) const;
    Value Run(Method& r_method, const Value& r_self, std::span<const Value> r_args);
    Outcome<Value> Guarded(Method& r_method, const Value& r_self, std::span<const Value> r_args);
    ManagedError ErrorOf(const ManagedThrow& r_throw);
    std::string RenderFrames() const;
    void AutoAttach();

    // Guards the tables below; never held while a body runs. Recursive: copying a value out of an
    // object's fields or items under it takes a handle of its own, which locks again.
    mutable std::recursive_mutex m_mutex;
    std::deque<Assembly> m_assemblies;
    std::vector<Assembly*> m_loadOrder;
    std::deque<Type> m_types;
    std::deque<Method> m_methods;
    std::map<std::string, Type*, std::less<>> m_coreTypes;
    std::map<std::string, std::function<Value(std::span<const Value>)>, std::less<>> m_internalCalls;
    std::unordered_map<std::uint32_t, std::shared_ptr<Object>> m_handles;
    std::uint32_t m_nextHandle = 1;
    std::int32_t m_nextIdentity = 1;
    int m_collections = 0;
    std::set<std::thread::id> m_attached;  // by an attachment
    std::set<std::thread::id> m_lifelong;  // by the hook or on first use
    int m_attachedOnFirstUse = 0;
};

}  // namespace platform::clr
