#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/calltable/Value.h"
#include "platform/clr/Domain.h"

namespace IL {

// Owns the process's one interpreter domain, loads the update assembly into it with everything
// interpreted code needs of the host, and starts interpreted code: a method by class and method
// name, an instance by class name. Host code reaches it through the call table under
// "IL.ClrController" ("Load", "CallFunction", "Instantiate").
//
// Main thread only, no lock. The domain is made on first use (the embedded runtime, with the host
// surface assembly loaded) and lives for the whole process. Failures throw: the call table logs
// them and answers a miss, which sends the boot to its fallback.
class ClrController {
public:
    ClrController() = delete;

    // Loads the update assembly and runs the registrations, in this order: cross-binding
    // adaptors, delegate signatures, delegate convertors, the generated call bindings.
    // r_pdb none loads without symbols; given symbols (empty ones too) must be the image's own
    // portable pdb, else the load fails before anything is loaded or registered. Throws when
    // r_dll is none (after its error line), when the image or symbols are unreadable, when a
    // registration fails, and for any Load after the one that loaded the assembly, before that
    // second Load touches anything.
    static void Load(core::Bytes r_dll, core::Bytes r_pdb);

    // Runs the method r_function of the interpreted class r_class with as many parameters as
    // r_args has, on r_instance (ignored for a static method). None, with one error line naming
    // class, method and parameter count, when there is no such class or method (host classes
    // count as missing). Throws when an argument or the instance does not fit, and when the
    // interpreted method throws.
    static platform::clr::Value CallFunction(std::string_view r_class, std::string_view r_function,
                                             const platform::clr::Value& r_instance,
                                             std::span<const platform::clr::Value> r_args);
    // The method CallFunction runs for these names (none when it runs nothing); after the first
    // lookup it comes from a per-class cache.
    static platform::clr::MethodHandle FindFunction(std::string_view r_class, std::string_view r_function,
                                                    int r_parameterCount);
    // The same with the call table's values: the result as ValueMarshal gives it.
    static core::Value CallFunctionDynamic(std::string_view r_class, std::string_view r_function,
                                           const core::Value& r_instance, const core::ObjectArray& r_args);

    // A new instance of the interpreted class r_type as its host-side object (HostSideObjects).
    // No arguments (none or empty): the parameterless constructor runs. Arguments: the constructor
    // with that many parameters runs; when the class has none, the instance comes back with no
    // constructor run. None, with an error line, when there is no such interpreted class.
    static core::Value Instantiate(std::string_view r_type, const core::ObjectArray& r_args);

    // The failure a caller gets for an interpreted class of the update assembly that cannot be
    // made, r_prefix naming the operation: a type-load error naming the missing assembly one of
    // its base classes comes from when that is why, else a missing-method error.
    [[noreturn]] static void ThrowCannotInstantiate(std::string_view r_prefix, std::string_view r_type);
    // The same type-load error when a missing assembly is why no class r_type is found; nothing
    // otherwise (there is no such class).
    static void ThrowWhenBaseAssemblyMissing(std::string_view r_prefix, std::string_view r_type);
    // Whether the update assembly is loaded.
    static bool IsLoaded();
    // The update assembly's type of that full name; none before Load and for other names.
    static platform::clr::TypeHandle GetIType(std::string_view r_className);
    // Forgets the images given to Load; what was loaded stays. Harmless before Load and twice.
    static void Release();

    // Whether r_type is a type of the update assembly loaded into r_domain (only methods of such
    // types are run by name or through Helper::Invoke).
    static bool IsInterpreted(const platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type);
    // Changes whenever UseDomain starts over: what was learnt of the old domain's types and methods
    // (caches keyed by handles) no longer holds.
    static std::uint32_t Era() noexcept { return s_era.load(std::memory_order_relaxed); }
    // The domain (m_appDomain), made on first use.
    static platform::clr::Domain& appDomain();

    // --- For tests --------------------------------------------------------------------------------

    // The registration steps Load runs, in order; by default the registries' own.
    struct Registrations {
        std::function<void(platform::clr::Domain&)> crossBindingAdaptors;
        std::function<void(platform::clr::Domain&)> delegateSignatures;
        std::function<void(platform::clr::Domain&)> delegateConvertors;
        std::function<void(platform::clr::Domain&)> callBindings;
    };
    static Registrations DefaultRegistrations();
    // Starts over with r_domain as the domain (nothing loaded yet) and r_registrations as Load's
    // steps. Tests use it with an in-memory domain; the process's real domain needs no reset.
    static void UseDomain(platform::clr::Domain& r_domain, Registrations r_registrations = DefaultRegistrations());

private:
    static inline std::atomic<std::uint32_t> s_era{0};
};

}  // namespace IL
