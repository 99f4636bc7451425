#pragma once

#include <span>
#include <string>
#include <string_view>

#include <optional>
#include <vector>

#include "adaptors/AdaptorResults.h"
#include "platform/clr/Domain.h"
#include "scripthost/ScriptException.h"

namespace IL {

// How an adaptor's instance object finds the interpreted methods it forwards to (once, when it is
// bound) and calls them. Lookups walk the class and its base classes:
// - Exact: the name with the parameter count.
// - ExactOr: Exact on the plain name, else Exact on an explicit implementation's full name.
// - Search: by name with the parameter count: the exact name first, then an explicit
//   implementation (a name ending in "." and r_text; a text starting ">." matches the tail of a
//   generic interface's implementations). Never a name merely containing the text, and never
//   another overload: "IndexOf" does not bind LastIndexOf, "Add" not TryAdd, Equals(x, y) not
//   Equals(object).
// - Interface: Exact on the interface's full name, "." and the name, then on its short name, then
//   on the name alone, then Search.
// Calls: Call is the domain path (a missing method runs nothing and answers none; what the method
// throws comes back as ScriptException); CallGuarded goes through Helper::Invoke (one error line
// for any failure, none as the result).
class AdaptorMethods {
public:
    AdaptorMethods(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance);

    platform::clr::MethodHandle Exact(std::string_view r_name, int r_count) const;
    platform::clr::MethodHandle ExactOr(std::string_view r_name, std::string_view r_explicitName, int r_count) const;
    platform::clr::MethodHandle Search(std::string_view r_text, int r_count) const;
    // Search, preferring a method whose first parameter is not of type r_avoided (the typed
    // Equals(T) or CompareTo(T) of a generic interface over the object overload beside it).
    platform::clr::MethodHandle SearchPreferring(std::string_view r_text, int r_count,
                                                 std::string_view r_avoided) const;
    platform::clr::MethodHandle Interface(std::string_view r_interfaceFullName, std::string_view r_name,
                                          int r_count) const;

    platform::clr::Value Call(platform::clr::MethodHandle r_method,
                              std::span<const platform::clr::Value> r_args = {}) const;
    platform::clr::Value CallGuarded(platform::clr::MethodHandle r_method,
                                     std::span<const platform::clr::Value> r_args = {}) const;

    // A value result of exactly T (see AdaptorResults); a missing method is a null-reference error.
    template <platform::clr::Primitive T>
    T CallValue(platform::clr::MethodHandle r_method, std::span<const platform::clr::Value> r_args = {}) const {
        return AdaptorResults::Unbox<T>(Call(r_method, r_args));
    }

    // CopyTo(array, index) with a managed array of the element type E holding r_array's items,
    // whose items afterwards come back into r_array.
    template <class E>
    void CopyTo(platform::clr::MethodHandle r_method, std::vector<typename E::Type>& r_array, int r_index) const {
        std::vector<platform::clr::Value> items;
        items.reserve(r_array.size());
        for (const typename E::Type& item : r_array) items.push_back(E::Box(item));
        platform::clr::Outcome<platform::clr::ManagedRef> array = m_domain.NewArray(E::ArrayElement(m_domain), items);
        if (!array) throw ScriptException(array.error());
        const platform::clr::Value args[] = {platform::clr::Value(array.value()), platform::clr::Value(r_index)};
        Call(r_method, args);
        std::optional<std::vector<platform::clr::Value>> written = m_domain.ReadArray(array.value());
        for (std::size_t i = 0; written && i < written->size() && i < r_array.size(); ++i)
            r_array[i] = E::FromResult(m_domain, (*written)[i]);
    }

    platform::clr::Domain& domain() const { return m_domain; }
    platform::clr::TypeHandle type() const;

private:
    platform::clr::MethodHandle SearchWhere(std::string_view r_text, int r_count, std::string_view r_avoided) const;

    platform::clr::Domain& m_domain;
    const platform::clr::ManagedRef& m_instance;
    mutable std::optional<platform::clr::TypeHandle> m_type;
};

}  // namespace IL
