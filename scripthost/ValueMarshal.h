#pragma once

#include <span>
#include <vector>

#include "core/calltable/Value.h"
#include "platform/clr/Domain.h"

namespace IL {

// Between the call table's dynamic values and the runtime's: boxed bool/byte/int/long/float/
// double and texts keep their kind; an engine 2-float vector becomes an Engine.Vector2; byte
// arrays, value arrays and text arrays become managed
// byte[], object[] and string[] (copies: the managed side gets arrays of its own); interpreted
// instances and their host-side objects become the instance. Managed results come back the same
// way, byte[] as bytes, other objects as their host-side object (HostSideObjects: an adaptor's
// instance object, or a host object holding the ManagedRef), and the managed
// primitives the call table has no box for (sbyte, short, ushort, char, uint, ulong) as a host
// object holding the platform::clr::Value, so they go back in unchanged.
class ValueMarshal {
public:
    // Throws core::InvalidCastException for a host object that has no managed form.
    static platform::clr::Value ToManaged(platform::clr::Domain& r_domain, const core::Value& r_value);
    static std::vector<platform::clr::Value> ToManaged(platform::clr::Domain& r_domain,
                                                       std::span<const core::Value> r_values);
    static core::Value ToHost(platform::clr::Domain& r_domain, const platform::clr::Value& r_value);
};

}  // namespace IL
