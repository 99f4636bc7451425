#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace IL {

// The generic instantiations of host generics that interpreted code relies on and that the host
// itself names nowhere else: a contract with the update assembly. An ahead-of-time build of the
// host must contain exactly these; under the embedded runtime, which compiles generics when they
// are first used, the list is what the host surface must let interpreted code instantiate (see
// the test that runs them).
//
// The list is data: the calls of UsedOnlyForAOTCodeGeneration in their order, each an operation
// for one type argument, and the instantiations each call names. Type arguments are managed full
// names; a call whose type has no managed face in this host says so (hasFace false).
class AOTCodeGeneration {
public:
    AOTCodeGeneration() = delete;

    enum class Operation {
        RegisterComponentT,                 // the engine's generic component addition
        RegisterGetComponentT,              // the engine's generic component lookup
        RegisterIScriptBehaviourListenerT,  // every lookup of IScriptBehaviourListenerHelper
        RegisterCustonAttributeExtensions,  // the eight custom-attribute queries
        AddAsyncVoidMethodBuilder,          // the asynchronous machinery for one result type
    };

    struct Call {
        Operation operation;
        std::string_view typeArgument;  // managed full name
        bool hasFace;                   // whether this host's domain has that type
    };

    // The 26 calls, in order.
    static std::span<const Call> Calls();
    static std::string_view NameOf(Operation r_operation);
    // The instantiations one call names, as "Declaring.Member<TypeArguments>(Parameters)".
    static std::vector<std::string> Instantiations(const Call& r_call);

    // Never called: it exists so that the instantiations are built into the host. Were it called,
    // its first call would run on none and stop at once: it throws core::NullReferenceException.
    [[noreturn]] static void UsedOnlyForAOTCodeGeneration();
};

}  // namespace IL
