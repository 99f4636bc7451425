// Call bindings of GAME.Downloader and its token: the managed objects stand for host objects held
// by number in HostHandles. The callbacks are installed when a download starts and dropped when
// it ends, so an idle managed downloader is not kept alive by the host and its finalizer can let
// the host object go.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "content/download/Downloader.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ExceptionText.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using IL::HostHandles;
using platform::clr::ManagedRef;
using UpdateShape = IL::Action<IL::words::Float>;
using CompleteShape = IL::Action<IL::words::Text>;

std::int64_t Create(std::string r_url, std::string r_savePath, std::int64_t r_token) {
    return HostHandles::Take(std::make_shared<Downloader>(std::move(r_url), std::move(r_savePath),
                                                          HostHandles::Require<Downloader::Token>(r_token)));
}

void Release(std::int64_t r_handle) { HostHandles::Release(r_handle); }

void Listen(Downloader& r_downloader, ManagedRef r_onUpdate, ManagedRef r_onComplete) {
    platform::clr::Domain& domain = IL::ClrController::appDomain();
    auto update = IL::WrapDelegate<UpdateShape>(domain, std::move(r_onUpdate));
    auto complete = IL::WrapDelegate<CompleteShape>(domain, std::move(r_onComplete));
    r_downloader.onUpdate = [update](Downloader&, float r_process) {
        IL::ScriptCallback::Run([&] { update(r_process); });
    };
    r_downloader.onComplete = [complete](Downloader& r_self, std::exception_ptr r_error) {
        // Copied first: clearing the callbacks destroys this closure. A restart from inside the
        // managed callback installs fresh ones.
        auto done = complete;
        r_self.onUpdate = nullptr;
        r_self.onComplete = nullptr;
        const std::string text = IL::ExceptionText::Of(r_error);
        IL::ScriptCallback::Run([&] { done(text); });
    };
}

void Start(std::int64_t r_handle, ManagedRef r_onUpdate, ManagedRef r_onComplete) {
    auto downloader = HostHandles::Require<Downloader>(r_handle);
    if (!downloader->running()) Listen(*downloader, std::move(r_onUpdate), std::move(r_onComplete));
    downloader->Start();
}

void StartAsync(std::int64_t r_handle, ManagedRef r_onUpdate, ManagedRef r_onComplete, ManagedRef r_done) {
    auto downloader = HostHandles::Require<Downloader>(r_handle);
    if (!downloader->running()) Listen(*downloader, std::move(r_onUpdate), std::move(r_onComplete));
    IL::ManagedTask::Hand<CompleteShape>(
        downloader->StartAsync(), std::move(r_done),
        [](const std::exception_ptr& r_error) { return std::make_tuple(IL::ExceptionText::Of(r_error)); });
}

void GetLength(std::int64_t r_handle, ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<IL::words::ULong>>(
        HostHandles::Require<Downloader>(r_handle)->GetLengthAsync(), std::move(r_done),
        [](std::uint64_t r_length) { return std::make_tuple(r_length); });
}

std::int64_t TokenCreate() { return HostHandles::Take(std::make_shared<Downloader::Token>()); }
bool TokenGetCancel(std::int64_t r_token) { return HostHandles::Require<Downloader::Token>(r_token)->cancel; }
void TokenSetCancel(std::int64_t r_token, bool r_cancel) {
    HostHandles::Require<Downloader::Token>(r_token)->cancel = r_cancel;
}
float TokenGetTimeOut(std::int64_t r_token) { return HostHandles::Require<Downloader::Token>(r_token)->timeOut; }
void TokenSetTimeOut(std::int64_t r_token, float r_timeOut) {
    HostHandles::Require<Downloader::Token>(r_token)->SetTimeOut(r_timeOut);
}
std::uint64_t TokenGetBlockMax(std::int64_t r_token) {
    return HostHandles::Require<Downloader::Token>(r_token)->block_max();
}
void TokenSetBlockMax(std::int64_t r_token, std::uint64_t r_blockMax) {
    HostHandles::Require<Downloader::Token>(r_token)->SetBlockMax(r_blockMax);
}
std::uint32_t TokenGetThreadMax(std::int64_t r_token) {
    return HostHandles::Require<Downloader::Token>(r_token)->thread_max();
}
void TokenSetThreadMax(std::int64_t r_token, std::uint32_t r_threadMax) {
    HostHandles::Require<Downloader::Token>(r_token)->SetThreadMax(r_threadMax);
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.Downloader::Create", BindInternalCall<&Create>()},
    {"GAME.Downloader::Release", BindInternalCall<&Release>()},
    {"GAME.Downloader::Start", BindInternalCall<&Start>()},
    {"GAME.Downloader::StartAsync", BindInternalCall<&StartAsync>()},
    {"GAME.Downloader::GetLength", BindInternalCall<&GetLength>()},
    {"GAME.Downloader::TokenCreate", BindInternalCall<&TokenCreate>()},
    {"GAME.Downloader::TokenGetCancel", BindInternalCall<&TokenGetCancel>()},
    {"GAME.Downloader::TokenSetCancel", BindInternalCall<&TokenSetCancel>()},
    {"GAME.Downloader::TokenGetTimeOut", BindInternalCall<&TokenGetTimeOut>()},
    {"GAME.Downloader::TokenSetTimeOut", BindInternalCall<&TokenSetTimeOut>()},
    {"GAME.Downloader::TokenGetBlockMax", BindInternalCall<&TokenGetBlockMax>()},
    {"GAME.Downloader::TokenSetBlockMax", BindInternalCall<&TokenSetBlockMax>()},
    {"GAME.Downloader::TokenGetThreadMax", BindInternalCall<&TokenGetThreadMax>()},
    {"GAME.Downloader::TokenSetThreadMax", BindInternalCall<&TokenSetThreadMax>()},
};

}  // namespace
}  // namespace GAME
