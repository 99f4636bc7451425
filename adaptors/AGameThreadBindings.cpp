// Call bindings of VORODE.AGameThread: an interpreted worker's managed base makes its host worker
// (the adaptor's instance object) in its constructor, and its Start, Abort, IsRunning and Dispose
// reach that worker by the number the base keeps. The host worker holds the interpreted instance
// until it is disposed and has stopped.
#include <cstdint>
#include <memory>

#include "adaptors/AGameThreadAdapter.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ScriptRegistries.h"

namespace IL {
namespace {

using Worker = AGameThreadAdapter::Adaptor;

std::int64_t Bind(platform::clr::ManagedRef r_self) {
    platform::clr::Domain& domain = ClrController::appDomain();
    auto worker = std::make_shared<Worker>(domain, r_self);
    // Wherever else the instance reaches host code, it is this worker.
    ScriptRegistries::Of(domain).adaptorInstances().Bind(r_self, worker);
    return HostHandles::Take(std::move(worker));
}

void Start(std::int64_t r_host) { HostHandles::Require<Worker>(r_host)->Start(); }
void Abort(std::int64_t r_host) {
    if (std::shared_ptr<Worker> worker = HostHandles::Get<Worker>(r_host)) worker->Abort();
}
bool IsRunning(std::int64_t r_host) {
    std::shared_ptr<Worker> worker = HostHandles::Get<Worker>(r_host);
    return worker && worker->IsRunning();
}
void Dispose(std::int64_t r_host) {
    std::shared_ptr<Worker> worker = HostHandles::Get<Worker>(r_host);
    if (!worker) return;
    worker->Dispose();
    // A worker an interpreted OnDispose left running stays reachable, so it can still be aborted.
    if (!worker->IsRunning()) HostHandles::Release(r_host);
}
void BaseDispose(std::int64_t r_host) {
    if (std::shared_ptr<Worker> worker = HostHandles::Get<Worker>(r_host)) worker->BaseOnDispose();
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_bind{"VORODE.AGameThread::Bind", BindInternalCall<&Bind>()};
const InternalCallRow g_start{"VORODE.AGameThread::Start", BindInternalCall<&Start>()};
const InternalCallRow g_abort{"VORODE.AGameThread::Abort", BindInternalCall<&Abort>()};
const InternalCallRow g_isRunning{"VORODE.AGameThread::Running", BindInternalCall<&IsRunning>()};
const InternalCallRow g_dispose{"VORODE.AGameThread::Dispose", BindInternalCall<&Dispose>()};
const InternalCallRow g_baseDispose{"VORODE.AGameThread::BaseDispose", BindInternalCall<&BaseDispose>()};

}  // namespace
}  // namespace IL
