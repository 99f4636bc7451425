/*
 * Forwards static calls on a plug-in class to the running Java bridge and reads nullable strings.
 */
#include "bridges/PlugIn.h"

#include <span>

#include "bridges/AndroidActivity.h"

namespace GAMEPLATFORM {

platform::java::JavaValue PlugIn::Call(std::string_view r_method, std::string_view r_signature,
                                       std::initializer_list<platform::java::JavaValue> r_args) const {
    // The span borrows the caller's argument list, which lives only for the duration of the call.
    return AndroidActivity::Bridge().CallStatic(
        m_className, r_method, r_signature, std::span<const platform::java::JavaValue>(r_args.begin(), r_args.size()));
}

std::optional<std::string> PlugIn::OptionalText(const platform::java::JavaValue& r_value, std::string_view r_what) {
    // Java null stays distinct from an empty string.
    if (std::holds_alternative<std::monostate>(r_value)) return std::nullopt;
    return Expect<std::string>(r_value, r_what);
}

}  // namespace GAMEPLATFORM
