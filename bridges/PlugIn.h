#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/java/JavaBridge.h"

namespace GAMEPLATFORM {

// One Java class of the app's plug-in, called statically by method name through the running
// bridge (which opens and releases the class for each call). Throws JavaException when the run has
// no Java side or the call fails.
class PlugIn {
public:
    constexpr explicit PlugIn(std::string_view r_className) : m_className(r_className) {}

    platform::java::JavaValue Call(std::string_view r_method, std::string_view r_signature,
                                   std::initializer_list<platform::java::JavaValue> r_args = {}) const;

    // An answer of the expected Java type; another type throws.
    template <class T>
    static T Expect(platform::java::JavaValue r_value, std::string_view r_what) {
        if (auto* held = std::get_if<T>(&r_value)) return std::move(*held);
        throw platform::java::JavaException(std::string(r_what) + " answered a value of another type");
    }
    // A String answer or argument; null gives none.
    static std::optional<std::string> OptionalText(const platform::java::JavaValue& r_value, std::string_view r_what);

private:
    std::string_view m_className;
};

// A call-table row of a bridge is there only when the run has a Java side.
inline bool HasJavaSide() { return platform::java::Current() != nullptr; }

// A bridge's "CreatePlatform" row under r_classKey: a new platform object from Create().
template <auto Create>
GAME::CallTableRow PlatformRow(const char* r_classKey) {
    return GAME::CallTableRow(
        r_classKey, "CreatePlatform",
        [](const core::Value&, std::span<const core::Value>) { return core::Value(Create()); }, &HasJavaSide);
}

}  // namespace GAMEPLATFORM
