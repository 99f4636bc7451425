#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clr/Handle.h"
#include "platform/clr/InternalCall.h"
#include "platform/clr/LeaseCounter.h"
#include "platform/clr/ManagedRef.h"
#include "platform/clr/MethodInfo.h"
#include "platform/clr/Outcome.h"
#include "platform/clr/Value.h"

namespace platform::clr {

// The managed runtime as host code sees it: one domain per process holding the loaded
// assemblies, with lookups, object creation, calls, delegates and internal calls. Two
// implementations: the embedded Mono runtime (Runtime::Start) and an in-memory fake (FakeDomain).
//
// Threads: every operation may be called from any thread. A thread that is not yet known to the
// runtime is attached on its first call and stays attached until it ends; ThreadAttachment
// scopes an attachment instead, and Runtime::OnThreadStart is the hook for threads the host
// starts. Handles stay valid for the whole process; managed objects are only ever held through
// ManagedRef.
class Domain : public ReferenceOwner {
public:
    virtual ~Domain() = default;

    // --- Assemblies -----------------------------------------------------------------------------

    // Loads an assembly image from memory. r_fileName ("DllGameMain.dll") only names it; it is
    // never looked up on disk, and neither are symbols. Given symbols (even empty ones) must be a
    // portable pdb that matches the image, else the load fails before anything is loaded. The
    // bytes are copied. An assembly whose name is already loaded is refused.
    virtual Outcome<AssemblyHandle> LoadAssembly(std::string_view r_fileName, std::span<const std::uint8_t> r_image,
                                                 std::optional<std::span<const std::uint8_t>> r_symbols) = 0;
    virtual std::vector<AssemblyHandle> Assemblies() const = 0;  // in load order
    virtual std::string AssemblyName(AssemblyHandle r_assembly) const = 0;
    virtual bool HasSymbols(AssemblyHandle r_assembly) const = 0;
    virtual std::vector<TypeHandle> Types(AssemblyHandle r_assembly) const = 0;  // metadata order

    // --- Types ----------------------------------------------------------------------------------

    // By full name ("GAME.Main", nested types as "GAME.Outer+Inner"): the loaded assemblies in
    // load order first, then the core library. None when there is no such type.
    virtual TypeHandle FindType(std::string_view r_fullName) const = 0;
    virtual TypeHandle FindType(AssemblyHandle r_assembly, std::string_view r_fullName) const = 0;
    // The loaded assembly a type comes from; none for the core library's types.
    virtual AssemblyHandle AssemblyOf(TypeHandle r_type) const = 0;
    // What keeps the top-level type r_fullName of r_assembly from loading: the name of an assembly
    // that one of its base classes comes from and that is neither loaded nor to be found. Empty
    // when there is no such type, nothing is missing, or the runtime cannot tell (the fake).
    virtual std::string MissingAssemblyOf(AssemblyHandle r_assembly, std::string_view r_fullName) const {
        (void)r_assembly;
        (void)r_fullName;
        return {};
    }
    // "Namespace.Outer+Inner"; generic instances in the runtime's own notation.
    virtual std::string FullName(TypeHandle r_type) const = 0;
    virtual TypeKind Kind(TypeHandle r_type) const = 0;
    virtual TypeHandle BaseType(TypeHandle r_type) const = 0;                 // none for object
    virtual std::vector<TypeHandle> Interfaces(TypeHandle r_type) const = 0;  // declared ones
    // Whether a value of r_source can be stored where r_target is expected (bases, interfaces).
    virtual bool IsAssignableFrom(TypeHandle r_target, TypeHandle r_source) const = 0;
    virtual TypeHandle TypeOf(const ManagedRef& r_object) const = 0;
    // The type a System.Type object stands for; none when r_object is no type object.
    virtual TypeHandle FromReflectionType(const ManagedRef& r_object) const = 0;
    virtual ManagedRef ReflectionType(TypeHandle r_type) = 0;

    // --- Methods --------------------------------------------------------------------------------

    // The type's own methods (constructors included) in declaration order.
    virtual std::vector<MethodHandle> Methods(TypeHandle r_type) const = 0;
    // The first method named r_name with r_parameterCount parameters (-1: any count) on the type,
    // then on its base classes, nearest first. None when there is none.
    virtual MethodHandle FindMethod(TypeHandle r_type, std::string_view r_name, int r_parameterCount) const = 0;
    virtual const MethodInfo& Describe(MethodHandle r_method) const = 0;

    // --- Objects --------------------------------------------------------------------------------

    // A new instance whose constructors and field initializers have not run; null for interfaces
    // and abstract classes.
    virtual ManagedRef NewUninitialised(TypeHandle r_type) = 0;
    // A new instance built by the type's own constructor with as many parameters as r_args has.
    virtual Outcome<ManagedRef> NewObject(TypeHandle r_type, std::span<const Value> r_args) = 0;
    virtual ManagedRef NewString(std::string_view r_text) = 0;
    virtual ManagedRef NewBytes(std::span<const std::uint8_t> r_bytes) = 0;
    // The bytes of a byte[]; nothing for any other object.
    virtual std::optional<std::vector<std::uint8_t>> ReadBytes(const ManagedRef& r_array) const = 0;
    // A one-dimensional array of r_element holding r_items (each must fit the element type).
    virtual Outcome<ManagedRef> NewArray(TypeHandle r_element, std::span<const Value> r_items) = 0;
    // The items of a one-dimensional array, each as ToValue gives it; nothing for a non-array.
    virtual std::optional<std::vector<Value>> ReadArray(const ManagedRef& r_array) const = 0;
    // A boxed primitive or a string as its Value; any other object stays a reference.
    virtual Value ToValue(const ManagedRef& r_object) const = 0;

    // --- Calls ----------------------------------------------------------------------------------

    // Runs a method. r_self is ignored for static methods; an instance method needs an instance of
    // its declaring type (none gives System.NullReferenceException, another type an argument
    // error) and dispatches virtually, as reflection does. Every argument must fit its parameter
    // (see Value); a mismatch fails before the method runs. Results: none for void, primitives
    // and strings as such, anything else as a reference. A managed exception comes back as the
    // error, with its stack text.
    virtual Outcome<Value> Invoke(MethodHandle r_method, const Value& r_self, std::span<const Value> r_args) = 0;
    // A delegate of r_delegateType calling r_method (on r_target for an instance method).
    virtual Outcome<ManagedRef> CreateDelegate(TypeHandle r_delegateType, MethodHandle r_method,
                                               const Value& r_target) = 0;
    virtual Outcome<Value> InvokeDelegate(const ManagedRef& r_delegate, std::span<const Value> r_args) = 0;
    // The Invoke method of a delegate type (its signature); none for other types.
    virtual MethodHandle DelegateInvokeMethod(TypeHandle r_delegateType) const = 0;
    // The managed frames of the calling thread, innermost first, one "  at ..." line each, with
    // file:line where symbols are loaded. Empty outside managed code. For use inside internal calls.
    virtual std::string CurrentStackText() const = 0;

    // --- Internal calls -------------------------------------------------------------------------

    // Binds the extern method "Namespace.Type::Method" to host code. Register before managed code
    // first calls it; false (and nothing changed) when the name is already bound.
    virtual bool AddInternalCall(std::string_view r_name, const InternalCall& r_call) = 0;
    // The extern methods an assembly declares, as "Namespace.Type::Method", in metadata order.
    virtual std::vector<std::string> DeclaredInternalCalls(AssemblyHandle r_assembly) const = 0;

    // --- Threads --------------------------------------------------------------------------------

    // Attaches the calling thread; false when it already was (then nothing is to be undone).
    virtual bool AttachCurrentThread() = 0;
    // Detaches a thread that AttachCurrentThread attached.
    virtual void DetachCurrentThread() = 0;
    // Attaches the calling thread until it ends (the thread-start hook).
    virtual void AttachForThreadLifetime() = 0;
    virtual bool IsCurrentThreadAttached() const = 0;
    // Whether the calling thread stays attached to this domain until it ends (the runtime runs
    // it, or it was attached for its lifetime): then a lease or a call has nothing to attach. A
    // plain thread-local read, for the path of every call; false tells nothing.
    bool AttachedForGood() const noexcept { return t_attachedForGood == this; }
    // For implementations: the calling thread is now attached to r_domain for good, or (none) no
    // longer.
    static void NoteAttachedForGood(const Domain* r_domain) noexcept { t_attachedForGood = r_domain; }

    // --- Collector ------------------------------------------------------------------------------

    // A full collection (objects may move).
    virtual void CollectGarbage() = 0;
    // ManagedRefs alive right now (GC handles held by the host).
    virtual std::int64_t LiveReferences() const = 0;

    // Interpreters lent out right now (see Lease).
    int LentInterpreters() const { return m_lent.Total(); }

private:
    friend class Lease;
    LeaseCounter m_lent;
    static inline thread_local const Domain* t_attachedForGood = nullptr;
};

}  // namespace platform::clr
