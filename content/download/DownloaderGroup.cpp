#include "content/download/DownloaderGroup.h"

#include <algorithm>

#include "content/download/DownloaderManager.h"
#include "core/events/GameFrameEvent.h"
#include "core/util/Exception.h"
#include "platform/web/WebRequest.h"

namespace GAME {
namespace {

// The probe of one block's length, bounded by the group's stall time-out so that a server that
// never answers the HEAD cannot hold the group's start for ever.
class LengthProbe final : public IDownloader {
public:
    LengthProbe(std::string r_url, float r_timeOut) : m_url(std::move(r_url)), m_timeOut(r_timeOut) {}
    std::string url() const override { return m_url; }
    std::string savePath() const override { return {}; }
    float time_out() const override { return m_timeOut; }

private:
    std::string m_url;
    float m_timeOut;
};

}  // namespace

std::string DownloaderGroup::Block::ToString() const {
    return "url=" + m_url + ", savePath=" + m_savePath + ", length=" + std::to_string(m_length);
}

void DownloaderGroup::Block::OnUpdate(float r_process) {
    auto parent = m_parent.lock();
    if (!parent) return;
    float product = static_cast<float>(m_length) * std::clamp(r_process, 0.0f, 1.0f);
    auto bytes = std::min<std::uint64_t>(static_cast<std::uint64_t>(product), m_length);
    // Progress that goes back (a redirect starts the count again) adds nothing.
    const std::uint64_t added = bytes > m_downloaded ? bytes - m_downloaded : 0;
    m_downloaded = std::max(m_downloaded, bytes);
    parent->OnUpdate(*this, added);
}

void DownloaderGroup::Block::OnComplete(const std::string& r_exception) {
    if (auto parent = m_parent.lock()) parent->OnCompleteBlock(this, r_exception);
}

bool DownloaderGroup::Block::OnCancel() {
    if (disposed()) return true;  // cleared from its group: nobody wants its bytes
    auto parent = m_parent.lock();
    return !parent || parent->OnCancel();
}

void DownloaderGroup::Block::OnAbandon() {
    if (auto parent = m_parent.lock()) parent->OnAbandonBlock();
}

DownloaderGroup::DownloaderGroup() : m_token(std::make_shared<Token>()) {}

DownloaderGroup::DownloaderGroup(std::shared_ptr<Token> r_token)
    : m_token(r_token ? std::move(r_token) : std::make_shared<Token>()) {}

DownloaderGroup::~DownloaderGroup() {
    // Blocks whose turn never came stop their requests sent ahead.
    for (auto& block : m_blocks_queue) DownloaderManager::StopDownLoad(block.get());
}

void DownloaderGroup::ThrowIfRunning(const char* r_message) const {
    if (m_locked) throw core::Exception(r_message);
}

DownloaderGroup& DownloaderGroup::Add(std::shared_ptr<Block> r_block) {
    ThrowIfRunning("下载已开始，不可以再添加块");
    if (r_block) m_blocks.push_back(std::move(r_block));
    return *this;
}

DownloaderGroup& DownloaderGroup::Add(std::string r_url, std::string r_save_path, std::uint64_t r_length,
                                      std::any r_arg) {
    ThrowIfRunning("下载已开始，不可以再添加块");
    return Add(std::make_shared<Block>(std::move(r_url), std::move(r_save_path), r_length, std::move(r_arg)));
}

DownloaderGroup& DownloaderGroup::Add(std::span<const std::shared_ptr<Block>> r_blocks) {
    ThrowIfRunning("下载已开始，不可以再添加块");
    for (const auto& block : r_blocks)
        if (block) m_blocks.push_back(block);
    return *this;
}

DownloaderGroup& DownloaderGroup::SetConcurrent(std::uint32_t r_concurrent) {
    ThrowIfRunning("下载已开始，不可以再设置数量");
    m_concurrent = r_concurrent;
    return *this;
}

void DownloaderGroup::Clear() {
    ThrowIfRunning("下载已开始，不可以再清除块");
    for (auto& block : m_blocks) block->Dispose();
    m_blocks.clear();
    m_blocks_queue.clear();
}

core::Task<std::uint64_t> DownloaderGroup::GetLengthAsync() {
    auto self = shared_from_this();
    auto blocks = m_blocks;
    std::uint64_t total = 0;
    for (auto& block : blocks) {
        if (block->m_length == 0)
            block->m_length = co_await DownloaderManager::TryGetLengthAsync(
                std::make_shared<LengthProbe>(block->m_url, m_token->timeOut));
        total += block->m_length;
    }
    co_return total;
}

void DownloaderGroup::Start() { (void)StartRoutine(shared_from_this()); }

core::Task<void> DownloaderGroup::StartRoutine(std::shared_ptr<DownloaderGroup> r_self) {
    DownloaderGroup& self = *r_self;
    if (self.m_locked) co_return;
    self.m_locked = true;
    self.m_token->cancel = false;
    self.m_download_cur = self.m_download_prev = 0;
    self.m_time_cur = 0.0f;
    if (self.m_blocks.empty()) {
        self.OnCompleteAll("");
        co_return;
    }
    self.m_blocks_queue.clear();
    self.m_length = 0;
    auto blocks = self.m_blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        auto& block = blocks[i];
        block->m_parent = r_self;
        block->m_completed = false;
        block->m_index = static_cast<int>(i);
        block->m_downloaded = 0;
        if (block->m_length == 0 && !self.OnCancel())
            block->m_length = co_await DownloaderManager::TryGetLengthAsync(
                std::make_shared<LengthProbe>(block->m_url, self.m_token->timeOut));
        self.m_length += block->m_length;
        self.m_blocks_queue.push_back(block);
    }
    // The stall check goes in before the first requests: a block that fails at once ends the
    // group, and the end takes the check out again.
    if (self.m_token->timeOut > 0) {
        if (!self.m_fixedHook) {
            std::weak_ptr<DownloaderGroup> weak = r_self;
            self.m_fixedHook = core::Action([weak] {
                if (auto group = weak.lock()) group->OnFixedUpdate();
            });
        }
        self.m_time_changed = platform::clock::Current().Steady();
        VORODE::GameFrameEvent::instance().AddEvent(VORODE::GameFrameEvent::EventType::FixedUpdate, self.m_fixedHook);
        self.m_hooked = true;
    }
    const std::uint32_t slots = std::max<std::uint32_t>(self.m_concurrent, 1);
    if (self.m_blocks_queue.size() > slots) {
        const platform::web::TransferLane lane(slots);
        for (const auto& block : self.m_blocks_queue) DownloaderManager::SendAhead(block, lane);
    }
    for (std::uint32_t i = 0; i < slots && self.m_locked; ++i) self.StartNext();
}

void DownloaderGroup::StartNext() {
    // A block sent ahead that is already done completes within its start and asks for the next
    // one: that start is taken by the loop below rather than nested, so a long run of finished
    // blocks does not deepen the stack block by block.
    ++m_startsWanted;
    if (m_starting) return;
    auto self = shared_from_this();
    m_starting = true;
    while (m_startsWanted > 0) {
        --m_startsWanted;
        if (!m_locked || m_blocks_queue.empty()) continue;
        auto block = std::move(m_blocks_queue.front());
        m_blocks_queue.pop_front();
        DownloaderManager::StartDownLoad(block);
    }
    m_starting = false;
}

bool DownloaderGroup::OnCancel() {
    // A failed group has its own cancel set; a group with an owner also asks the owner.
    if (m_token->cancel) return true;
    auto owner = listener.lock();
    return owner && owner->OnCancel();
}

void DownloaderGroup::OnUpdate(Block&, std::uint64_t r_process) {
    if (!m_locked) return;
    m_download_cur += r_process;
    float fraction = 0.0f;  // nothing known of the total: no fraction until the end
    if (m_length > 0)
        fraction = std::clamp(static_cast<float>(m_download_cur) / static_cast<float>(m_length), 0.0f, 1.0f);
    auto self = shared_from_this();
    if (onUpdate) onUpdate(*this, fraction);
    if (auto owner = listener.lock()) owner->OnUpdate(fraction);
}

void DownloaderGroup::OnFixedUpdate() {
    if (!m_locked) return;
    // Elapsed time on the host's steady clock, not summed step deltas: the check ends a stall
    // within the time-out and one step, however the steps fall.
    const auto now = platform::clock::Current().Steady();
    if (m_download_cur == m_download_prev) {
        m_time_cur = std::chrono::duration<float>(now - m_time_changed).count();
        if (m_time_cur > m_token->timeOut) OnCompleteBlock(nullptr, "time out");
    } else {
        m_time_cur = 0.0f;
        m_download_prev = m_download_cur;
        m_time_changed = now;
    }
}

void DownloaderGroup::OnCompleteBlock(Block* r_block, const std::string& r_exception) {
    if (!m_locked) return;
    auto self = shared_from_this();
    if (r_exception.empty()) {
        if (r_block == nullptr) return;
        const auto index = static_cast<std::size_t>(r_block->m_index);
        if (index < m_blocks.size() && m_blocks[index].get() == r_block) m_blocks[index]->m_completed = true;
        if (onCompleteBlock) onCompleteBlock(*this, r_block->shared_from_this());
        if (!m_locked) return;
        if (!m_blocks_queue.empty()) {
            StartNext();
            return;
        }
        if (std::any_of(m_blocks.begin(), m_blocks.end(), [](const auto& b) { return !b->m_completed; })) return;
        if (onUpdate) onUpdate(*this, 1.0f);
        if (auto owner = listener.lock()) owner->OnUpdate(1.0f);
        OnCompleteAll("");
        return;
    }
    OnCompleteAll(r_block ? r_exception + ", block=" + r_block->ToString() : r_exception);
}

void DownloaderGroup::Unhook() {
    if (!m_hooked) return;
    m_hooked = false;
    if (auto* hub = VORODE::GameFrameEvent::TryInstance())
        hub->RemoveEvent(VORODE::GameFrameEvent::EventType::FixedUpdate, m_fixedHook);
}

// A block's routine was destroyed before its outcome: the group can no longer complete. It stops
// counting as running (a later Start may run it again) and tells its owner the same.
void DownloaderGroup::OnAbandonBlock() {
    if (!m_locked) return;
    auto self = shared_from_this();
    m_locked = false;
    Unhook();
    if (auto owner = listener.lock()) owner->OnAbandon();
}

void DownloaderGroup::OnCompleteAll(const std::string& r_exception) {
    if (!m_locked) return;
    auto self = shared_from_this();
    m_locked = false;
    Unhook();
    if (r_exception.empty()) {
        if (onCompleteAll) onCompleteAll(*this, nullptr);
        if (auto owner = listener.lock()) owner->OnComplete("");
        return;
    }
    m_token->cancel = true;
    m_blocks_queue.clear();
    // The blocks still running stop writing now rather than at their next poll. Last ones first:
    // those still waiting for a slot are stopped before a running one gives its slot back, so
    // the network never starts one of them on the way.
    for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block)
        if (!(*block)->m_completed) DownloaderManager::StopDownLoad(block->get());
    if (onCompleteAll) onCompleteAll(*this, std::make_exception_ptr(core::Exception(r_exception)));
    if (auto owner = listener.lock()) owner->OnComplete(r_exception);
}

}  // namespace GAME
