#include "scripthost/ScriptFailure.h"

#include <exception>

#include "core/lifecycle/Log.h"
#include "core/util/Exception.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/ScriptException.h"

namespace IL {

void ScriptFailure::Report(const platform::clr::ManagedError& r_error) { RURIZODEVU::Log::Error(r_error.Text()); }

void ScriptFailure::ReportCurrent() noexcept {
    try {
        try {
            throw;
        } catch (const platform::clr::ManagedThrow& thrown) {
            Report(platform::clr::ManagedError{thrown.type(), thrown.message(), thrown.stackText(), {}});
        } catch (const ScriptException& failure) {
            Report(failure.error());
        } catch (...) {
            RURIZODEVU::Log::Error(core::ExceptionMessage(std::current_exception()) + "\n" + core::CaptureStackTrace());
        }
    } catch (...) {
        // Writing the line failed too (out of memory): nothing more can be said.
    }
}

}  // namespace IL
