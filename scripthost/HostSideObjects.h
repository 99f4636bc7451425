#pragma once

#include <functional>
#include <optional>

#include "core/calltable/Value.h"
#include "platform/clr/Domain.h"

namespace IL {

// How an interpreted instance appears to host code, and how such a host-side object finds its
// instance again. Without an adaptor an instance travels as a host object holding its
// ManagedRef; the adaptor registry installs a resolver so that instances of classes deriving or
// implementing an adapted host type travel as their adaptor's instance object instead.
class HostSideObjects {
public:
    struct Resolver {
        // The adaptor's instance object for r_instance; none when no adaptor serves its class.
        std::function<core::Value(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance)>
            hostSide;
        // The interpreted instance an adaptor's instance object stands for; nothing for other values.
        std::function<std::optional<platform::clr::ManagedRef>(const core::Value& r_object)> instance;
    };

    // Installed when the adaptors are registered, on the main thread before interpreted code runs.
    static void SetResolver(Resolver r_resolver);

    // The host-side object of an interpreted instance (none for a null reference).
    static core::Value Of(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance);
    // The interpreted instance behind a host-side object; nothing when r_object is none of these.
    static std::optional<platform::clr::ManagedRef> InstanceOf(const core::Value& r_object);
};

}  // namespace IL
