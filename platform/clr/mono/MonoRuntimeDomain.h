#pragma once

// Private to the clr layer: the only header that names Mono's types.

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/clr/Domain.h"

namespace platform::clr {

// How one parameter (or the result) of a method crosses into Mono; worked out once per method.
enum class Slot : std::uint8_t {
    Void,
    Bool,
    SByte,
    Byte,
    Int16,
    UInt16,
    Char,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    Object,
    Struct,
    Enum,
    Unsupported
};

struct SlotPlan {
    Slot slot = Slot::Unsupported;
    Value::Kind primitive = Value::Kind::None;  // the Value kind of a primitive, or an enum's base
    MonoClass* klass = nullptr;
};

// A method handle points at one of these; they live until the process ends.
struct MethodRecord {
    MonoMethod* method = nullptr;
    MethodInfo info;
    std::vector<SlotPlan> parameters;
    SlotPlan result;
    bool valueTypeSelf = false;
};

struct AssemblyRecord {
    MonoAssembly* assembly = nullptr;
    MonoImage* image = nullptr;
    std::string name;
    bool hasSymbols = false;
    std::vector<std::uint8_t> symbols;  // Mono reads symbols lazily from this copy
};

// The domain of the embedded Mono runtime (see Domain for the contract). Made once by Runtime.
class MonoRuntimeDomain final : public Domain {
public:
    explicit MonoRuntimeDomain(MonoDomain* r_domain);

    Outcome<AssemblyHandle> LoadAssembly(std::string_view r_fileName, std::span<const std::uint8_t> r_image,
                                         std::optional<std::span<const std::uint8_t>> r_symbols) override;
    std::vector<AssemblyHandle> Assemblies() const override;
    std::string AssemblyName(AssemblyHandle r_assembly) const override;
    bool HasSymbols(AssemblyHandle r_assembly) const override;
    std::vector<TypeHandle> Types(AssemblyHandle r_assembly) const override;

    TypeHandle FindType(std::string_view r_fullName) const override;
    TypeHandle FindType(AssemblyHandle r_assembly, std::string_view r_fullName) const override;
    AssemblyHandle AssemblyOf(TypeHandle r_type) const override;
    std::string MissingAssemblyOf(AssemblyHandle r_assembly, std::string_view r_fullName) const override;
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
    std::uint32_t DuplicateWeak(std::uint32_t r_handle) override;
    void Release(std::uint32_t r_handle) noexcept override;
    bool SameObject(std::uint32_t r_a, std::uint32_t r_b) const override;
    std::int32_t IdentityHash(std::uint32_t r_handle) const override;

    // For the internal-call entries and the invoker: raw objects of the running call.
    ManagedRef Keep(MonoObject* r_object) const;
    MonoObject* Target(const ManagedRef& r_object) const;
    MonoString* NewMonoString(std::string_view r_text) const;
    static std::string ReadMonoString(MonoString* r_string);
    Value ToValue(MonoObject* r_object) const;
    MonoException* MakeException(const ManagedThrow& r_throw) const;
    ManagedError Capture(MonoObject* r_exception) const;
    MethodHandle Intern(MonoMethod* r_method) const;
    MonoClass* ClassOfFullName(std::string_view r_fullName) const;
    MonoDomain* mono() const noexcept { return m_domain; }
    // Attaches a thread the runtime does not know yet, for the rest of its life. Inline: a thread
    // attached for good (nearly every call's) only reads a thread-local.
    void EnsureAttached() const {
        if (!AttachedForGood()) [[unlikely]]
            AttachUnlessKnown();
    }

private:
    void AttachUnlessKnown() const;
    const AssemblyRecord* Record(AssemblyHandle r_assembly) const;
    MonoClass* FindIn(MonoImage* r_image, std::string_view r_fullName) const;
    SlotPlan PlanOf(MonoType* r_type) const;
    // The argument's address as mono_runtime_invoke takes it, or a non-empty reason why it does not fit.
    std::string Marshal(const SlotPlan& r_plan, const Value& r_value, void*& r_out) const;
    Value Result(const SlotPlan& r_plan, MonoObject* r_returned) const;
    template <class R>
    R ResultAs(const SlotPlan& r_plan, MonoObject* r_returned) const;
    Outcome<Value> Call(const MethodRecord& r_record, const Value& r_self, std::span<const Value> r_args);

    MonoDomain* m_domain;
    MonoClass* m_multicastDelegate;
    MonoClass* m_systemType;
    MonoClass* m_byteArray;
    MonoMethod* m_getMessage;
    MonoMethod* m_getStackTrace;
    MonoMethod* m_createDelegate;

    mutable std::shared_mutex m_assembliesMutex;
    std::vector<std::unique_ptr<AssemblyRecord>> m_assemblies;
    std::unordered_map<MonoImage*, const AssemblyRecord*> m_byImage;
    int m_loads = 0;

    mutable std::mutex m_methodsMutex;
    mutable std::unordered_map<MonoMethod*, std::unique_ptr<MethodRecord>> m_methods;

    std::mutex m_callsMutex;
    std::set<std::string, std::less<>> m_internalCalls;

    mutable std::atomic<std::int64_t> m_liveReferences{0};
};

// The process's Mono domain once Runtime::Start ran; nullptr before.
MonoRuntimeDomain* RunningMonoDomain() noexcept;

}  // namespace platform::clr
