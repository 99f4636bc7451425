#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "core/calltable/ClassRegistry.h"
#include "core/calltable/Value.h"

namespace GAME {

// The late-bound call: host code reaches operations that a build may leave out (platform
// bridges, the script host, build-generated values) by a class key and a method key, through a
// table installed at start-up. No table, or a pair the table does not hold, answers a miss and the
// caller takes its own fallback; a row that throws is logged here and answers a miss too.
//
// The table is installed once on the main thread at start-up, before other threads exist; after
// that a call runs on the caller's thread under the called operation's own thread rules.
class InterClassHelper {
public:
    static constexpr std::string_view kAdaptorClassName = "GAME.InterClassHelperAdaptor";
    static constexpr std::string_view kCacheMethodName = "Cache";

    // A table's answer: a hit with the row's result (none for rows without one), or a miss with
    // none.
    struct Result {
        bool hit = false;
        core::Value result;
        explicit operator bool() const { return hit; }
    };

    // A table: answers a hit or a miss, and throws when a row fails.
    class IAdaptor {
    public:
        virtual ~IAdaptor() = default;
        virtual Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                 const core::Value& r_instance, std::span<const core::Value> r_params) = 0;
    };

    InterClassHelper() = delete;

    // Finds the class "GAME.InterClassHelperAdaptor" by its full name and runs its static "Cache"
    // (public or not), which installs the table. Silent when either is missing.
    static void OnInitialize();
    static void OnInitialize(const core::ClassRegistry& r_registry);

    // Replaces the installed table (nullptr removes it).
    static void SetAdaptor(std::shared_ptr<IAdaptor> r_adaptor);

    static Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                            const core::Value& r_instance = {}, std::span<const core::Value> r_params = {});
    static Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                            const core::Value& r_instance, std::initializer_list<core::Value> r_params) {
        return RunMethod(r_class_name, r_method_name, r_instance,
                         std::span<const core::Value>(r_params.begin(), r_params.size()));
    }
};

}  // namespace GAME
