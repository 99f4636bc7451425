#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/calltable/Value.h"
#include "platform/clr/Domain.h"
#include "platform/clr/Value.h"

namespace GAME {

// The hand-over's fallback when the script host's call-table rows are missing or fail: loads the
// update assembly into the runtime directly and calls into it by reflection. One assembly per
// run; main thread only.
class AssemblyLoader {
public:
    AssemblyLoader() = delete;

    // Loads the image with its symbols, or the image alone when that fails or there are none; a
    // failure of both is logged and keeps the assembly loaded before, if any.
    static void Load(const core::Bytes& r_dlls, const core::Bytes& r_pdbs);
    // Runs the method of that name (an instance method on r_instance when given, else a static
    // one) and answers its result; none when nothing is loaded or the class or method is missing.
    // An exception of the method itself reaches the caller as IL::ScriptException.
    static std::optional<platform::clr::Value> CallFunction(std::string_view r_class_name,
                                                            std::string_view r_function_name,
                                                            const platform::clr::Value& r_instance,
                                                            std::span<const platform::clr::Value> r_args);
    static bool Contains(platform::clr::TypeHandle r_type);
    // A new instance made with the constructor that fits the arguments; none on any failure.
    static std::optional<platform::clr::ManagedRef> CreateInstance(platform::clr::TypeHandle r_type,
                                                                   std::span<const platform::clr::Value> r_args);
    static std::optional<platform::clr::ManagedRef> CreateInstance(std::string_view r_class_name,
                                                                   std::span<const platform::clr::Value> r_args);

    static bool loaded();
    // The runtime it works in; the script host's domain unless set (tests set an in-memory one).
    static void UseDomain(platform::clr::Domain* r_domain);
    static void ResetForTesting();
};

}  // namespace GAME
