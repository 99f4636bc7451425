// Call bindings of GAME.DownloaderManager: interpreted code's transfer runs in the host's request
// runner, with the interpreted listener's members as delegates.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "content/download/DownloaderManager.h"
#include "content/download/IDownloader.h"
#include "content/download/IDownloaderBlock.h"
#include "content/download/IDownloaderListener.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;
using UpdateShape = IL::Action<IL::words::Float>;
using CompleteShape = IL::Action<IL::words::Text>;
using CancelShape = IL::Func<IL::words::Bool>;

// The interpreted object as the runner sees it. An object that is no listener gets no delegates
// and is downloaded silently; one that is no block (or asks for no range) reads use_block false.
// A listener's exception leaves as ScriptException, which the runner turns into the transfer's
// outcome.
class ManagedTransfer final : public IDownloader, public IDownloaderListener, public IDownloaderBlock {
public:
    ManagedTransfer(std::string r_url, std::string r_savePath, float r_timeOut, bool r_useBlock,
                    std::uint64_t r_startPos, std::uint64_t r_endPos)
        : m_url(std::move(r_url)),
          m_savePath(std::move(r_savePath)),
          m_timeOut(r_timeOut),
          m_useBlock(r_useBlock),
          m_startPos(r_startPos),
          m_endPos(r_endPos) {}

    void Listen(ManagedRef r_onUpdate, ManagedRef r_onComplete, ManagedRef r_onCancel) {
        platform::clr::Domain& domain = IL::ClrController::appDomain();
        if (r_onUpdate) m_onUpdate = IL::WrapDelegate<UpdateShape>(domain, std::move(r_onUpdate));
        if (r_onComplete) m_onComplete = IL::WrapDelegate<CompleteShape>(domain, std::move(r_onComplete));
        if (r_onCancel) m_onCancel = IL::WrapDelegate<CancelShape>(domain, std::move(r_onCancel));
    }

    std::string url() const override { return m_url; }
    std::string savePath() const override { return m_savePath; }
    float time_out() const override { return m_timeOut; }

    void OnUpdate(float r_process) override {
        if (m_onUpdate) IL::ScriptCallback::Run([&] { m_onUpdate(r_process); });
    }
    void OnComplete(const std::string& r_exception) override {
        if (m_onComplete) IL::ScriptCallback::Run([&] { m_onComplete(r_exception); });
    }
    bool OnCancel() override {
        bool cancel = false;
        if (m_onCancel) IL::ScriptCallback::Run([&] { cancel = m_onCancel(); });
        return cancel;
    }

    std::uint64_t start_pos() const override { return m_startPos; }
    std::uint64_t end_pos() const override { return m_endPos; }
    bool use_block() const override { return m_useBlock; }

private:
    std::string m_url;
    std::string m_savePath;
    float m_timeOut;
    bool m_useBlock;
    std::uint64_t m_startPos;
    std::uint64_t m_endPos;
    UpdateShape::Callable m_onUpdate;
    CompleteShape::Callable m_onComplete;
    CancelShape::Callable m_onCancel;
};

void Start(std::string r_url, std::string r_savePath, float r_timeOut, bool r_useBlock, std::uint64_t r_startPos,
           std::uint64_t r_endPos, ManagedRef r_onUpdate, ManagedRef r_onComplete, ManagedRef r_onCancel) {
    auto transfer = std::make_shared<ManagedTransfer>(std::move(r_url), std::move(r_savePath), r_timeOut, r_useBlock,
                                                      r_startPos, r_endPos);
    transfer->Listen(std::move(r_onUpdate), std::move(r_onComplete), std::move(r_onCancel));
    DownloaderManager::StartDownLoad(std::move(transfer));
}

void Probe(std::string r_url, float r_timeOut, ManagedRef r_complete) {
    auto target = std::make_shared<ManagedTransfer>(std::move(r_url), std::string(), r_timeOut, false, 0, 0);
    IL::ManagedTask::Hand<IL::Action<IL::words::ULong>>(
        DownloaderManager::TryGetLengthAsync(std::move(target)), std::move(r_complete),
        [](std::uint64_t r_length) { return std::make_tuple(r_length); });
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_start{"GAME.DownloaderManager::Start", BindInternalCall<&Start>()};
const InternalCallRow g_probe{"GAME.DownloaderManager::Probe", BindInternalCall<&Probe>()};

}  // namespace
}  // namespace GAME
