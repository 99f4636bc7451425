#pragma once

#include <exception>
#include <utility>

#include "core/util/Exception.h"
#include "platform/clr/ManagedThrow.h"

namespace GAMEPLATFORM {

// Runs a facade operation for interpreted code: a host exception reaches it as a managed exception
// of the same kind (NotSupportedException stays NotSupportedException), others as System.Exception.
template <class F>
decltype(auto) ForManaged(F&& r_operation) {
    try {
        return std::forward<F>(r_operation)();
    } catch (const core::Exception& e) {
        throw platform::clr::ManagedThrow(std::string(e.TypeName()), e.what());
    }
}

}  // namespace GAMEPLATFORM
