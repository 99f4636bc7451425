#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/download/IDownloader.h"
#include "content/download/IDownloaderBlock.h"
#include "content/download/IDownloaderListener.h"
#include "core/async/Task.h"
#include "core/lifecycle/Disposable.h"
#include "core/util/Delegate.h"
#include "platform/clock/Clock.h"

namespace GAME {

// Downloads a list of blocks (whole files or byte ranges of one) with a bounded number of
// requests at once. Unknown lengths are probed first, one after another; progress is the
// fraction of all bytes (0 to 1); the group fails when one block fails or when no byte arrived
// for longer than the token's time-out (fixed-step time). A failed group stops its running
// blocks. Changing a running group throws. The blocks' requests are all sent at the start
// through a lane of the group's concurrency, so the network keeps that many transfers running
// whatever the frame rate; each block is still started, reported and completed on the main
// thread in queue order, as if it were sent only when its turn came. Main thread only; a group is owned by a shared_ptr
// (Start keeps it alive while it runs).
class DownloaderGroup : public std::enable_shared_from_this<DownloaderGroup> {
public:
    class Token : public RURIZODEVU::Disposable {
    public:
        bool cancel = false;
        float timeOut = 6.0f;  // stall limit in seconds; 0 or less: no stall check
        void Cancel() { cancel = true; }
        void SetTimeOut(float r_timeOut) { timeOut = r_timeOut; }
        void Reset() { cancel = false; }
    };

    class Block : public RURIZODEVU::Disposable,
                  public IDownloader,
                  public IDownloaderBlock,
                  public IDownloaderListener,
                  public std::enable_shared_from_this<Block> {
    public:
        Block() = default;
        Block(std::string r_url, std::string r_save_path, std::uint64_t r_length = 0, std::any r_arg = {})
            : m_url(std::move(r_url)),
              m_savePath(std::move(r_save_path)),
              m_length(r_length),
              m_arg(std::move(r_arg)) {}

        // "url={0}, savePath={1}, length={2}"
        std::string ToString() const;

        std::string url() const override { return m_url; }
        void SetUrl(std::string r_url) { m_url = std::move(r_url); }
        std::string savePath() const override { return m_savePath; }
        void SetSavePath(std::string r_path) { m_savePath = std::move(r_path); }
        float time_out() const override { return 0.0f; }  // the group's stall check applies instead
        std::uint64_t length() const { return m_length; }
        void SetLength(std::uint64_t r_length) { m_length = r_length; }
        const std::any& arg() const { return m_arg; }
        void SetArg(std::any r_arg) { m_arg = std::move(r_arg); }

        std::uint64_t start_pos() const override { return m_start_pos; }
        std::uint64_t end_pos() const override { return m_end_pos; }
        bool use_block() const override { return m_use_block; }
        void SetRange(std::uint64_t r_start, std::uint64_t r_end) {
            m_start_pos = r_start;
            m_end_pos = r_end;
            m_use_block = true;
        }

        void OnUpdate(float r_process) override;
        void OnComplete(const std::string& r_exception) override;
        bool OnCancel() override;
        void OnAbandon() override;

        bool completed() const { return m_completed; }
        int index() const { return m_index; }

    private:
        friend class DownloaderGroup;
        std::string m_url;
        std::string m_savePath;
        std::uint64_t m_length = 0;
        std::any m_arg;
        std::weak_ptr<DownloaderGroup> m_parent;
        int m_index = 0;
        bool m_completed = false;
        std::uint64_t m_downloaded = 0;
        std::uint64_t m_start_pos = 0;
        std::uint64_t m_end_pos = 0;
        bool m_use_block = false;
    };

    using UpdateCallback = std::function<void(DownloaderGroup&, float)>;
    using BlockCallback = std::function<void(DownloaderGroup&, const std::shared_ptr<Block>&)>;
    using CompleteCallback = std::function<void(DownloaderGroup&, std::exception_ptr)>;  // null: success

    DownloaderGroup();
    explicit DownloaderGroup(std::shared_ptr<Token> r_token);
    ~DownloaderGroup();
    DownloaderGroup(const DownloaderGroup&) = delete;
    DownloaderGroup& operator=(const DownloaderGroup&) = delete;

    DownloaderGroup& Add(std::shared_ptr<Block> r_block);
    DownloaderGroup& Add(std::string r_url, std::string r_save_path, std::uint64_t r_length = 0, std::any r_arg = {});
    DownloaderGroup& Add(std::span<const std::shared_ptr<Block>> r_blocks);
    DownloaderGroup& SetConcurrent(std::uint32_t r_concurrent);
    void Clear();
    // The total of all lengths, probing the blocks whose length is 0 (and keeping what they give).
    core::Task<std::uint64_t> GetLengthAsync();
    void Start();

    const std::vector<std::shared_ptr<Block>>& blocks() const { return m_blocks; }
    const std::shared_ptr<Token>& token() const { return m_token; }
    bool running() const { return m_locked; }

    UpdateCallback onUpdate;
    BlockCallback onCompleteBlock;
    CompleteCallback onCompleteAll;
    // The owner of an inner group (the downloader of ranged parts); not owned.
    std::weak_ptr<IDownloaderListener> listener;

private:
    static core::Task<void> StartRoutine(std::shared_ptr<DownloaderGroup> r_self);
    void ThrowIfRunning(const char* r_message) const;
    bool OnCancel();
    void OnUpdate(Block& r_block, std::uint64_t r_process);
    void OnCompleteBlock(Block* r_block, const std::string& r_exception);
    void OnCompleteAll(const std::string& r_exception);
    void OnAbandonBlock();
    void Unhook();  // takes the stall check out
    void OnFixedUpdate();
    void StartNext();

    std::shared_ptr<Token> m_token;
    std::deque<std::shared_ptr<Block>> m_blocks_queue;
    std::vector<std::shared_ptr<Block>> m_blocks;
    std::uint32_t m_concurrent = 5;
    bool m_locked = false;
    std::uint64_t m_download_cur = 0;
    std::uint64_t m_download_prev = 0;
    float m_time_cur = 0.0f;                     // seconds without a byte, as of the last check
    platform::clock::SteadyTime m_time_changed;  // when m_download_cur last changed (or the start)
    std::uint64_t m_length = 0;
    core::Action m_fixedHook;  // registered on the fixed step while running with a time-out
    bool m_hooked = false;
    // Starts asked for while a start runs: a block sent ahead may already be done, and its
    // completion asks for the next start from within the start (see StartNext).
    std::uint32_t m_startsWanted = 0;
    bool m_starting = false;
};

}  // namespace GAME
