#pragma once

#include <string>
#include <string_view>

#include "core/util/Exception.h"
#include "platform/clr/ManagedError.h"

namespace IL {

// A failure of interpreted code (or a call the runtime refused before it ran) on its way to a
// host caller: it reports itself under the managed exception's type, with the interpreted stack
// trace (file:line where symbols are loaded) in place of the host's.
class ScriptException final : public core::Exception {
public:
    explicit ScriptException(platform::clr::ManagedError r_error);
    // A failure of the script host itself, named after the managed exception it stands for
    // ("System.ArgumentNullException", ...); its stack trace is the host's.
    ScriptException(std::string r_type, const std::string& r_message);

    std::string_view TypeName() const override { return m_error.type; }
    const platform::clr::ManagedError& error() const noexcept { return m_error; }

private:
    platform::clr::ManagedError m_error;
};

}  // namespace IL
