#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/clr/Handle.h"
#include "platform/clr/Value.h"

namespace platform::clr {

class FakeDomain;

// What the body of a fake managed method sees: its instance and arguments, and the ways managed
// code reaches further. A body raises a managed exception by throwing ManagedThrow; exceptions
// from what it calls reach it as ManagedThrow too, so it can catch them as managed code would.
class FakeCall {
public:
    FakeCall(FakeDomain& r_domain, MethodHandle r_method, const Value& r_self, std::span<const Value> r_args)
        : domain(r_domain), method(r_method), self(r_self), args(r_args) {}

    FakeDomain& domain;
    MethodHandle method;
    const Value& self;
    std::span<const Value> args;

    // A call of another managed method; its exception propagates as ManagedThrow.
    Value Call(MethodHandle r_method, const Value& r_self, std::vector<Value> r_args) const;
    // A call of the extern "Namespace.Type::Method", as the runtime makes it.
    Value CallInternal(std::string_view r_name, std::vector<Value> r_args) const;
    // A field of the instance (none when it was never set).
    Value Field(std::string_view r_name) const;
    void SetField(std::string_view r_name, Value r_value) const;
};

}  // namespace platform::clr
