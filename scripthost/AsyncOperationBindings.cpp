// Call bindings of Engine.AsyncOperation: the managed face keeps the host's operation as a number
// in HostHandles and lets it go when collected. Completion reaches managed code through one
// managed callback per operation, run when the engine completes the operation on the main thread.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/clr/InternalCallTable.h"
#include "platform/engine/AsyncOperation.h"
#include "scripthost/HostHandles.h"
#include "scripthost/SurfaceCallbacks.h"

namespace Engine {
namespace {

using platform::engine::AsyncOperation;

bool IsDone(std::int64_t r_handle) { return IL::HostHandles::Require<AsyncOperation>(r_handle)->isDone(); }

float Progress(std::int64_t r_handle) { return IL::HostHandles::Require<AsyncOperation>(r_handle)->progress(); }

// The operation holds the callback until it completes: a pending operation keeps its managed face.
void OnCompleted(std::int64_t r_handle, platform::clr::ManagedRef r_fire) {
    std::function<void()> fire = IL::SurfaceCallbacks::ActionOf(std::move(r_fire));
    if (!fire) return;
    IL::HostHandles::Require<AsyncOperation>(r_handle)->OnCompleted(
        [fire = std::move(fire)](AsyncOperation&) { fire(); });
}

void Release(std::int64_t r_handle) { IL::HostHandles::Release(r_handle); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"Engine.AsyncOperation::IsDone", BindInternalCall<&IsDone>()},
    {"Engine.AsyncOperation::Progress", BindInternalCall<&Progress>()},
    {"Engine.AsyncOperation::OnCompleted", BindInternalCall<&OnCompleted>()},
    {"Engine.AsyncOperation::Release", BindInternalCall<&Release>()},
};

}  // namespace
}  // namespace Engine
