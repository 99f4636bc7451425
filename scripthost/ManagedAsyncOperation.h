#pragma once

#include <memory>

#include "platform/clr/ManagedRef.h"

namespace platform::clr {
class Domain;
}
namespace platform::engine {
class AsyncOperation;
}

namespace IL {

// Engine operations handed to interpreted code: the host's operation is kept in HostHandles and
// interpreted code sees it as an Engine.AsyncOperation of the host surface, which it can await
// (ZADozodi.GetAwaiter) or subscribe to. Main thread.
class ManagedAsyncOperation {
public:
    ManagedAsyncOperation() = delete;

    // The managed face of r_operation; a null reference for none. Throws ScriptException when the
    // host surface cannot make it.
    static platform::clr::ManagedRef Wrap(platform::clr::Domain& r_domain,
                                          std::shared_ptr<platform::engine::AsyncOperation> r_operation);
};

}  // namespace IL
