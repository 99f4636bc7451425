// Call bindings of GAME.DownloaderGroup, its token and its blocks, held by number in HostHandles
// as the downloader's are. A finished block reaches managed code as its index, which is its place
// in the managed group's own list of block faces (both lists only grow through Add). The callbacks
// are installed when the group starts and dropped when it ends.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "content/download/DownloaderGroup.h"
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

using Block = DownloaderGroup::Block;
using GroupToken = DownloaderGroup::Token;
using IL::HostHandles;
using platform::clr::ManagedRef;
using UpdateShape = IL::Action<IL::words::Float>;
using BlockShape = IL::Action<IL::words::Int>;
using CompleteShape = IL::Action<IL::words::Text>;

std::int64_t Create(std::int64_t r_token) {
    return HostHandles::Take(std::make_shared<DownloaderGroup>(HostHandles::Require<GroupToken>(r_token)));
}

void Release(std::int64_t r_handle) { HostHandles::Release(r_handle); }

void AddBlock(std::int64_t r_handle, std::int64_t r_block) {
    auto group = HostHandles::Require<DownloaderGroup>(r_handle);
    group->Add(r_block == 0 ? std::shared_ptr<Block>() : HostHandles::Require<Block>(r_block));
}

void SetConcurrent(std::int64_t r_handle, std::uint32_t r_concurrent) {
    HostHandles::Require<DownloaderGroup>(r_handle)->SetConcurrent(r_concurrent);
}

void Clear(std::int64_t r_handle) { HostHandles::Require<DownloaderGroup>(r_handle)->Clear(); }

void GetLength(std::int64_t r_handle, ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<IL::words::ULong>>(
        HostHandles::Require<DownloaderGroup>(r_handle)->GetLengthAsync(), std::move(r_done),
        [](std::uint64_t r_length) { return std::make_tuple(r_length); });
}

void Start(std::int64_t r_handle, ManagedRef r_onUpdate, ManagedRef r_onCompleteBlock, ManagedRef r_onCompleteAll) {
    auto group = HostHandles::Require<DownloaderGroup>(r_handle);
    if (!group->running()) {
        platform::clr::Domain& domain = IL::ClrController::appDomain();
        auto update = IL::WrapDelegate<UpdateShape>(domain, std::move(r_onUpdate));
        auto block = IL::WrapDelegate<BlockShape>(domain, std::move(r_onCompleteBlock));
        auto complete = IL::WrapDelegate<CompleteShape>(domain, std::move(r_onCompleteAll));
        group->onUpdate = [update](DownloaderGroup&, float r_process) {
            IL::ScriptCallback::Run([&] { update(r_process); });
        };
        group->onCompleteBlock = [block](DownloaderGroup&, const std::shared_ptr<Block>& r_block) {
            const std::int32_t index = r_block->index();
            IL::ScriptCallback::Run([&] { block(index); });
        };
        group->onCompleteAll = [complete](DownloaderGroup& r_self, std::exception_ptr r_error) {
            // Copied first: clearing the callbacks destroys this closure.
            auto done = complete;
            r_self.onUpdate = nullptr;
            r_self.onCompleteBlock = nullptr;
            r_self.onCompleteAll = nullptr;
            const std::string text = IL::ExceptionText::Of(r_error);
            IL::ScriptCallback::Run([&] { done(text); });
        };
    }
    group->Start();
}

std::int64_t TokenCreate() { return HostHandles::Take(std::make_shared<GroupToken>()); }
bool TokenGetCancel(std::int64_t r_token) { return HostHandles::Require<GroupToken>(r_token)->cancel; }
void TokenSetCancel(std::int64_t r_token, bool r_cancel) {
    HostHandles::Require<GroupToken>(r_token)->cancel = r_cancel;
}
float TokenGetTimeOut(std::int64_t r_token) { return HostHandles::Require<GroupToken>(r_token)->timeOut; }
void TokenSetTimeOut(std::int64_t r_token, float r_timeOut) {
    HostHandles::Require<GroupToken>(r_token)->SetTimeOut(r_timeOut);
}

std::int64_t BlockCreate(std::string r_url, std::string r_savePath, std::uint64_t r_length) {
    return HostHandles::Take(std::make_shared<Block>(std::move(r_url), std::move(r_savePath), r_length));
}
std::string BlockGetUrl(std::int64_t r_block) { return HostHandles::Require<Block>(r_block)->url(); }
void BlockSetUrl(std::int64_t r_block, std::string r_url) {
    HostHandles::Require<Block>(r_block)->SetUrl(std::move(r_url));
}
std::string BlockGetSavePath(std::int64_t r_block) { return HostHandles::Require<Block>(r_block)->savePath(); }
void BlockSetSavePath(std::int64_t r_block, std::string r_path) {
    HostHandles::Require<Block>(r_block)->SetSavePath(std::move(r_path));
}
std::uint64_t BlockGetLength(std::int64_t r_block) { return HostHandles::Require<Block>(r_block)->length(); }
void BlockSetLength(std::int64_t r_block, std::uint64_t r_length) {
    HostHandles::Require<Block>(r_block)->SetLength(r_length);
}
std::string BlockToString(std::int64_t r_block) { return HostHandles::Require<Block>(r_block)->ToString(); }
std::uint64_t BlockGetStartPos(std::int64_t r_block) { return HostHandles::Require<Block>(r_block)->start_pos(); }
std::uint64_t BlockGetEndPos(std::int64_t r_block) { return HostHandles::Require<Block>(r_block)->end_pos(); }
bool BlockGetUseBlock(std::int64_t r_block) { return HostHandles::Require<Block>(r_block)->use_block(); }
void BlockOnUpdate(std::int64_t r_block, float r_process) { HostHandles::Require<Block>(r_block)->OnUpdate(r_process); }
void BlockOnComplete(std::int64_t r_block, std::string r_exception) {
    HostHandles::Require<Block>(r_block)->OnComplete(r_exception);
}
bool BlockOnCancel(std::int64_t r_block) { return HostHandles::Require<Block>(r_block)->OnCancel(); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.DownloaderGroup::Create", BindInternalCall<&Create>()},
    {"GAME.DownloaderGroup::Release", BindInternalCall<&Release>()},
    {"GAME.DownloaderGroup::AddBlock", BindInternalCall<&AddBlock>()},
    {"GAME.DownloaderGroup::SetConcurrent", BindInternalCall<&SetConcurrent>()},
    {"GAME.DownloaderGroup::Clear", BindInternalCall<&Clear>()},
    {"GAME.DownloaderGroup::GetLength", BindInternalCall<&GetLength>()},
    {"GAME.DownloaderGroup::Start", BindInternalCall<&Start>()},
    {"GAME.DownloaderGroup::TokenCreate", BindInternalCall<&TokenCreate>()},
    {"GAME.DownloaderGroup::TokenGetCancel", BindInternalCall<&TokenGetCancel>()},
    {"GAME.DownloaderGroup::TokenSetCancel", BindInternalCall<&TokenSetCancel>()},
    {"GAME.DownloaderGroup::TokenGetTimeOut", BindInternalCall<&TokenGetTimeOut>()},
    {"GAME.DownloaderGroup::TokenSetTimeOut", BindInternalCall<&TokenSetTimeOut>()},
    {"GAME.DownloaderGroup::BlockCreate", BindInternalCall<&BlockCreate>()},
    {"GAME.DownloaderGroup::BlockGetUrl", BindInternalCall<&BlockGetUrl>()},
    {"GAME.DownloaderGroup::BlockSetUrl", BindInternalCall<&BlockSetUrl>()},
    {"GAME.DownloaderGroup::BlockGetSavePath", BindInternalCall<&BlockGetSavePath>()},
    {"GAME.DownloaderGroup::BlockSetSavePath", BindInternalCall<&BlockSetSavePath>()},
    {"GAME.DownloaderGroup::BlockGetLength", BindInternalCall<&BlockGetLength>()},
    {"GAME.DownloaderGroup::BlockSetLength", BindInternalCall<&BlockSetLength>()},
    {"GAME.DownloaderGroup::BlockToString", BindInternalCall<&BlockToString>()},
    {"GAME.DownloaderGroup::BlockGetStartPos", BindInternalCall<&BlockGetStartPos>()},
    {"GAME.DownloaderGroup::BlockGetEndPos", BindInternalCall<&BlockGetEndPos>()},
    {"GAME.DownloaderGroup::BlockGetUseBlock", BindInternalCall<&BlockGetUseBlock>()},
    {"GAME.DownloaderGroup::BlockOnUpdate", BindInternalCall<&BlockOnUpdate>()},
    {"GAME.DownloaderGroup::BlockOnComplete", BindInternalCall<&BlockOnComplete>()},
    {"GAME.DownloaderGroup::BlockOnCancel", BindInternalCall<&BlockOnCancel>()},
};

}  // namespace
}  // namespace GAME
