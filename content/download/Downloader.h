#pragma once

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/download/DownloaderGroup.h"
#include "content/download/IDownloader.h"
#include "content/download/IDownloaderListener.h"
#include "core/async/Task.h"
#include "core/lifecycle/Disposable.h"

namespace GAME {

// Downloads one remote file into one local file. With the token's defaults it is one request;
// when the token allows parts (thread_max > 0) and the file is longer than block_max, the file
// comes in byte ranges fetched in parallel by an inner group, and the part files
// ("{savePath}.tmp.part{k}", k from 1) are merged in order on a pool thread. The merge checks
// each part's size and replaces the target only when every part fitted; the downloader counts as
// running until the merge has finished. The outcome is an exception (none on success) handed to
// onComplete and to the task of StartAsync. Main thread only; owned by a shared_ptr.
class Downloader final : public IDownloader,
                         public IDownloaderListener,
                         public std::enable_shared_from_this<Downloader> {
public:
    class Token : public RURIZODEVU::Disposable {
    public:
        bool cancel = false;
        float timeOut = 6.0f;  // stall limit of the single request, and of the inner group
        const std::any& arg() const { return m_arg; }
        void SetArg(std::any r_arg) { m_arg = std::move(r_arg); }
        std::uint64_t block_max() const { return m_block_max; }
        std::uint32_t thread_max() const { return m_thread_max; }

        void Cancel() { cancel = true; }
        void Reset() { cancel = false; }
        void SetTimeOut(float r_timeOut) { timeOut = r_timeOut; }
        void SetBlockMax(std::uint64_t r_block_max) { m_block_max = r_block_max; }
        void SetThreadMax(std::uint32_t r_thread_max) { m_thread_max = r_thread_max; }

    private:
        std::any m_arg;
        std::uint64_t m_block_max = 1048576;
        std::uint32_t m_thread_max = 0;  // 0: never split
    };

    using CompleteCallback = std::function<void(Downloader&, std::exception_ptr)>;  // null: success
    using UpdateCallback = std::function<void(Downloader&, float)>;

    Downloader(std::string r_url, std::string r_save_path, std::shared_ptr<Token> r_token = nullptr);

    // A task already holding the exception "下载已开始" while a download runs.
    core::Task<std::exception_ptr> StartAsync();
    void Start();
    core::Task<std::uint64_t> GetLengthAsync();

    CompleteCallback onComplete;  // not guarded: what it throws goes to its caller
    UpdateCallback onUpdate;

    std::string url() const override { return m_url; }
    std::string savePath() const override { return m_savePath; }
    float time_out() const override { return m_token->timeOut; }
    const std::shared_ptr<Token>& token() const { return m_token; }
    bool running() const { return m_locked || m_merging; }

    void OnUpdate(float r_process) override;
    void OnComplete(const std::string& r_exception) override;
    bool OnCancel() override { return m_token->cancel; }
    void OnAbandon() override;

    // The part file k (from 1) of a target.
    static std::string PartPath(const std::string& r_savePath, std::size_t r_k);

private:
    static core::Task<void> Prepare(std::shared_ptr<Downloader> r_self);
    void Split(std::uint64_t r_length);
    void OnStartDownload();
    void Finish(const std::string& r_exception);

    std::string m_url;
    std::string m_savePath;
    std::shared_ptr<Token> m_token;
    std::optional<core::TaskCompletionSource<std::exception_ptr>> m_tsk;
    bool m_locked = false;
    bool m_merging = false;
    std::uint64_t m_length = 0;
    std::shared_ptr<DownloaderGroup> m_group;
};

}  // namespace GAME
