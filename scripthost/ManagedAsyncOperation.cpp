#include "scripthost/ManagedAsyncOperation.h"

#include <cstdint>
#include <utility>

#include "platform/clr/Domain.h"
#include "platform/clr/Lease.h"
#include "platform/engine/AsyncOperation.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ScriptException.h"

namespace IL {

platform::clr::ManagedRef ManagedAsyncOperation::Wrap(platform::clr::Domain& r_domain,
                                                      std::shared_ptr<platform::engine::AsyncOperation> r_operation) {
    if (!r_operation) return {};
    platform::clr::MethodHandle fromHost =
        r_domain.FindMethod(r_domain.FindType("Engine.AsyncOperation"), "FromHost", 1);
    if (!fromHost)
        throw ScriptException("System.MissingMethodException",
                              "the host surface has no Engine.AsyncOperation.FromHost");
    const std::int64_t handle = HostHandles::Take(std::move(r_operation));
    platform::clr::Lease lease(r_domain);
    const platform::clr::Value args[] = {platform::clr::Value(handle)};
    auto made = lease.Invoke(fromHost, {}, args);
    const platform::clr::ManagedRef* face = made ? made.value().TryObject() : nullptr;
    if (face == nullptr) {
        HostHandles::Release(handle);
        if (!made) throw ScriptException(made.error());
        throw ScriptException("System.InvalidOperationException", "Engine.AsyncOperation.FromHost made no operation");
    }
    return *face;
}

}  // namespace IL
