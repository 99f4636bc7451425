#include "content/archive/ZIP.h"

#include <filesystem>
#include <system_error>

#include "content/archive/ZipExtraction.h"
#include "core/async/ThreadPool.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/util/Exception.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace GAME {
core::Task<bool> ZIP::Unzip(std::string r_sourceFilePath, std::string r_unZipDir) {
    core::TaskCompletionSource<bool> tsk;
    OnUnzip(tsk, Source(std::move(r_sourceFilePath)), std::move(r_unZipDir));
    return tsk.task();
}

core::Task<bool> ZIP::Unzip(std::vector<std::uint8_t> r_bytes, std::string r_unZipDir) {
    core::TaskCompletionSource<bool> tsk;
    OnUnzip(tsk, Source(std::move(r_bytes)), std::move(r_unZipDir));
    return tsk.task();
}

void ZIP::OnUnzip(core::TaskCompletionSource<bool> r_tsk, Source r_source, std::string r_unZipDir) {
    // The result travels back through the dispatcher, which must exist before a pool thread
    // looks for it (only the main thread may create it).
    if (platform::engine::IsMainThread()) VORODE::GameThreadSingleton::instance().Cache();
    core::ThreadPool::Shared().Run([tsk = std::move(r_tsk), source = std::move(r_source),
                                    dir = std::move(r_unZipDir)]() mutable { Work(tsk, source, dir); });
}

void ZIP::Work(const core::TaskCompletionSource<bool>& r_tsk, Source& r_source, std::string& r_unZipDir) {
    try {
        auto* bytes = std::get_if<std::vector<std::uint8_t>>(&r_source);
        if (bytes != nullptr && bytes->empty()) throw core::Exception("压缩文件不能为空！");
        if (r_unZipDir.empty() || r_unZipDir.back() != '/') r_unZipDir += '/';
        std::error_code error;
        std::filesystem::create_directories(r_unZipDir, error);
        if (error) throw core::Exception("cannot create the folder \"" + r_unZipDir + "\": " + error.message());
        platform::log::Info("解压目录 : " + r_unZipDir);

        // A file is read as the extraction goes, never whole. Success is posted after the last
        // entry, before the reader closes: a failure to close is still logged, but its later
        // false cannot change the posted result.
        const auto succeeded = [&] { Complete(r_tsk, true); };
        if (bytes != nullptr)
            ZipExtraction(*bytes, r_unZipDir).Run(0, succeeded);
        else
            ZipExtraction::FromFile(std::get<std::string>(r_source), r_unZipDir).Run(0, succeeded);
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        std::string stack = core::ExceptionStackTrace(failure);
        if (stack.empty()) stack = core::CaptureStackTrace();
        platform::log::Error(">>> 解压错误: " + core::ExceptionMessage(failure) + "  " + stack);
        Complete(r_tsk, false);
    }
}

void ZIP::Complete(const core::TaskCompletionSource<bool>& r_tsk, bool r_result) {
    // First completion wins: a failure after the success was posted is ignored.
    if (auto* dispatcher = VORODE::GameThreadSingleton::TryInstance()) {
        dispatcher->RunOnMainThread([tsk = r_tsk, r_result] { tsk.TrySetResult(r_result); });
    } else {
        r_tsk.TrySetResult(r_result);  // the task itself hands its waiters to the main thread
    }
}

}  // namespace GAME
