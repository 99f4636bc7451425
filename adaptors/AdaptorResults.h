#pragma once

#include <string>
#include <string_view>

#include "platform/clr/Domain.h"
#include "scripthost/ScriptException.h"

namespace IL {

// How a forwarded member's result reaches host code. A value result must be exactly the boxed
// type the member declares: none is a null-reference error, another type (an int64 for an int32,
// a double for a float) an invalid cast. A reference result is none or an object of the expected
// type; anything else is an invalid cast.
class AdaptorResults {
public:
    AdaptorResults() = delete;

    template <platform::clr::Primitive T>
    static T Unbox(const platform::clr::Value& r_result) {
        if (const T* value = r_result.TryGet<T>()) return *value;
        if (r_result.IsNone())
            throw ScriptException("System.NullReferenceException",
                                  "Object reference not set to an instance of an object.");
        throw ScriptException("System.InvalidCastException", "Specified cast is not valid.");
    }

    // r_expected none: any object (and a text) will do; object takes boxed values too.
    static platform::clr::Value Reference(const platform::clr::Domain& r_domain, platform::clr::Value r_result,
                                          platform::clr::TypeHandle r_expected) {
        if (r_result.IsNone() || !r_expected) return r_result;
        const std::string expected = r_domain.FullName(r_expected);
        if (expected == "System.Object") return r_result;
        if (r_result.TryText() != nullptr && expected == "System.String") return r_result;
        const platform::clr::ManagedRef* object = r_result.TryObject();
        if (object == nullptr || !r_domain.IsAssignableFrom(r_expected, r_domain.TypeOf(*object)))
            throw ScriptException("System.InvalidCastException", "Specified cast is not valid.");
        return r_result;
    }

    // An enumerator result: none, or an object implementing the interface of that name (the
    // registry's notation, "System.Collections.Generic.IEnumerator`1[System.Int32]").
    static platform::clr::ManagedRef Enumerator(const platform::clr::Domain& r_domain,
                                                const platform::clr::Value& r_result, std::string_view r_interfaceName);
};

}  // namespace IL
