/*
 * Finds interpreted methods by walking class metadata and invokes them on one instance. The
 * lookups end in either the domain's FindMethod (Exact) or the two-tier walk in SearchWhere, and
 * they answer an empty handle when nothing fits. Callers keep the handles and later pass them to
 * Call or CallGuarded, which need no class lookup and differ in how a failure comes back.
 */
#include "adaptors/AdaptorMethods.h"

#include <string>

#include "scripthost/Helper.h"
#include "scripthost/ScriptException.h"

namespace IL {
namespace {

using platform::clr::MethodHandle;

// For "IndexOf", "System.Collections.IList.IndexOf" passes because a '.' precedes the match, while
// "LastIndexOf" fails on the 't'. A text such as ">.CompareTo" carries its own boundary, so it
// needs no dot before it. Requiring a strictly longer name keeps the index of the preceding
// character in range.
bool IsExplicitImplementation(std::string_view r_name, std::string_view r_text) {
    if (r_name.size() <= r_text.size() || !r_name.ends_with(r_text)) return false;
    return r_text.starts_with(">.") || r_name[r_name.size() - r_text.size() - 1] == '.';
}

}  // namespace

// Both arguments are held by reference, so this object must not outlive the domain or the caller's
// instance field.
AdaptorMethods::AdaptorMethods(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance)
    : m_domain(r_domain), m_instance(r_instance) {}

// The optional tells "not asked yet" from "asked, no class": an empty instance caches an empty
// handle, and the lookups then answer none.
platform::clr::TypeHandle AdaptorMethods::type() const {
    // Asked for by the lookups only: a forwarding call never needs the class.
    if (!m_type) m_type = m_instance ? m_domain.TypeOf(m_instance) : platform::clr::TypeHandle{};
    return *m_type;
}

MethodHandle AdaptorMethods::Exact(std::string_view r_name, int r_count) const {
    if (!type()) return {};
    return m_domain.FindMethod(type(), r_name, r_count);
}

MethodHandle AdaptorMethods::ExactOr(std::string_view r_name, std::string_view r_explicitName, int r_count) const {
    if (MethodHandle found = Exact(r_name, r_count)) return found;
    return Exact(r_explicitName, r_count);
}

MethodHandle AdaptorMethods::Search(std::string_view r_text, int r_count) const {
    return SearchWhere(r_text, r_count, {});
}

// The first pass covers the whole class chain, so with "System.Object" avoided, a typed Equals(T)
// in a base class wins over Equals(object) in the derived one. The second pass accepts the avoided
// overload when it is the only one.
MethodHandle AdaptorMethods::SearchPreferring(std::string_view r_text, int r_count, std::string_view r_avoided) const {
    if (MethodHandle found = SearchWhere(r_text, r_count, r_avoided)) return found;
    return Search(r_text, r_count);
}

MethodHandle AdaptorMethods::SearchWhere(std::string_view r_text, int r_count, std::string_view r_avoided) const {
    if (!type()) return {};
    const auto fits = [&](const platform::clr::MethodInfo& r_info) {
        return r_info.ParameterCount() == r_count && (r_avoided.empty() || r_info.parameterTypes.empty() ||
                                                      m_domain.FullName(r_info.parameterTypes.front()) != r_avoided);
    };
    // Exact names first over the whole chain, then explicit implementations.
    for (int tier = r_text.starts_with(">.") ? 1 : 0; tier < 2; ++tier)
        for (platform::clr::TypeHandle type = this->type(); type; type = m_domain.BaseType(type))
            for (MethodHandle method : m_domain.Methods(type)) {
                const platform::clr::MethodInfo& info = m_domain.Describe(method);
                const bool named = tier == 0 ? info.name == r_text : IsExplicitImplementation(info.name, r_text);
                if (named && fits(info)) return method;
            }
    return {};
}

MethodHandle AdaptorMethods::Interface(std::string_view r_interfaceFullName, std::string_view r_name,
                                       int r_count) const {
    // For "System.Collections.IList" and "Add" this tries "System.Collections.IList.Add", then
    // "IList.Add", then searches for "Add". Cutting at '+' as well gives a nested interface its
    // own short name.
    const std::string full(r_interfaceFullName);
    if (MethodHandle found = Exact(full + "." + std::string(r_name), r_count)) return found;
    const std::size_t cut = full.find_last_of(".+");
    const std::string shortName = cut == std::string::npos ? full : full.substr(cut + 1);
    if (MethodHandle found = Exact(shortName + "." + std::string(r_name), r_count)) return found;
    return Search(r_name, r_count);
}

platform::clr::Value AdaptorMethods::Call(MethodHandle r_method, std::span<const platform::clr::Value> r_args) const {
    if (!r_method) return {};
    platform::clr::Outcome<platform::clr::Value> outcome =
        m_domain.Invoke(r_method, platform::clr::Value(m_instance), r_args);
    if (!outcome) throw ScriptException(outcome.error());
    return std::move(outcome).value();
}

platform::clr::Value AdaptorMethods::CallGuarded(MethodHandle r_method,
                                                 std::span<const platform::clr::Value> r_args) const {
    return Helper::Invoke(r_method, &m_domain, platform::clr::Value(m_instance), r_args);
}

}  // namespace IL
