#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "adaptors/AdaptorResults.h"
#include "platform/clr/Domain.h"
#include "scripthost/types/TypeWords.h"

namespace IL {

// An element type of the generic collection and comparison adaptors as host code holds it: the
// numeric ones as themselves, every other (texts, interpreted instances, engine objects) as a
// Value, so none stays none. Results are checked against the element's managed type.
template <class W>
struct AdaptorElement {
    using Type = platform::clr::Value;
    static platform::clr::Value Box(const Type& r_item) { return r_item; }
    static Type FromResult(const platform::clr::Domain& r_domain, platform::clr::Value r_result) {
        return AdaptorResults::Reference(r_domain, std::move(r_result), Expected(r_domain));
    }
    static Type Default() { return {}; }
    // The element type of host arrays handed to interpreted code (CopyTo).
    static platform::clr::TypeHandle ArrayElement(const platform::clr::Domain& r_domain) {
        if (platform::clr::TypeHandle type = Expected(r_domain)) return type;
        return r_domain.FindType("System.Object");
    }

    // The interface an enumerator of this element implements, in the registry's notation; the
    // non-generic one for words standing for any interpreted class.
    static std::string EnumeratorInterface() {
        if constexpr (std::is_same_v<W, words::InterpretedInstance> || std::is_same_v<W, words::ScriptBehaviourAdaptor>)
            return "System.Collections.IEnumerator";
        else
            return "System.Collections.Generic.IEnumerator`1[" + W::Managed() + "]";
    }

private:
    // None for an element word that stands for any interpreted class.
    static platform::clr::TypeHandle Expected(const platform::clr::Domain& r_domain) {
        if constexpr (std::is_same_v<W, words::InterpretedInstance>)
            return {};
        else if constexpr (std::is_same_v<W, words::ScriptBehaviourAdaptor>)
            return r_domain.FindType(words::ScriptComponent::Managed());
        else
            return r_domain.FindType(W::Managed());
    }
};

template <class W>
requires platform::clr::Primitive<typename W::Cpp>
struct AdaptorElement<W> {
    using Type = typename W::Cpp;
    static platform::clr::Value Box(const Type& r_item) { return platform::clr::Value(r_item); }
    static Type FromResult(const platform::clr::Domain&, const platform::clr::Value& r_result) {
        return AdaptorResults::Unbox<Type>(r_result);
    }
    static Type Default() { return Type{}; }
    static platform::clr::TypeHandle ArrayElement(const platform::clr::Domain& r_domain) {
        return r_domain.FindType(W::Managed());
    }
    static std::string EnumeratorInterface() {
        return "System.Collections.Generic.IEnumerator`1[" + W::Managed() + "]";
    }
};

}  // namespace IL
