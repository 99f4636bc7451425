#pragma once

// The shared state of one request, between its WebRequest (main thread) and the network thread.
// Internal to platform/web.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/Texture.h"
#include "platform/web/CertificateHandler.h"
#include "platform/web/FileWriter.h"
#include "platform/web/WebResult.h"

namespace platform::web::detail {

enum class Method { Get, Post, Head };
enum class Sink { Memory, File, Texture };

struct Transfer;

// The network thread's side of a TransferLane; only that thread touches it after creation.
struct LaneState {
    explicit LaneState(std::uint32_t r_slots) : slots(r_slots == 0 ? 1 : r_slots) {}
    const std::uint32_t slots;
    std::uint32_t running = 0;
    std::deque<std::shared_ptr<Transfer>> waiting;
};

struct Transfer {
    // Set on the main thread before the transfer is handed to the network thread; read-only after.
    std::string url;
    Method method = Method::Get;
    std::vector<std::pair<std::string, std::string>> requestHeaders;
    std::string body;
    std::string contentType;
    long timeoutSeconds = 0;
    std::shared_ptr<const CertificateHandler> handler;
    std::string caFile;
    Sink sink = Sink::Memory;
    std::string filePath;
    // The file is the caller's temporary: it is removed unless the transfer ends in a success
    // that this thread publishes (the caller then renames or removes it).
    bool temporaryFile = false;
    bool ranged = false;
    std::uint64_t rangeStart = 0;
    std::uint64_t rangeEnd = 0;
    std::shared_ptr<LaneState> lane;  // none: starts at once

    // Network thread only.
    bool holdsSlot = false;  // counted in its lane's running transfers
    void* easy = nullptr;
    FileWriter* writer = nullptr;  // set for file downloads
    FileTarget file;
    // Body bytes not yet handed to the writer: the client gives the body in small pieces, and
    // few large writes cost the file system far less than many small ones.
    std::unique_ptr<char[]> pending;
    std::size_t pendingSize = 0;
    std::chrono::steady_clock::time_point lastBody;  // when `pending` last took bytes
    std::string host;
    std::string statusLine;
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    bool refused = false;  // the body was refused (answer does not fit, file could not be written)
    WebResult refusedKind = WebResult::Success;
    std::string refusedText;
    std::vector<std::uint8_t> data;
    char errorBuffer[256] = {};

    // Written by the network thread (and by Abort), read by the main thread.
    std::atomic<bool> aborted{false};
    // Body bytes taken; for a file, bytes in the file, so that what progress shows is on disk.
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::int64_t> expected{-1};  // body length of the final answer, -1 when unknown

    struct Snapshot {
        bool done = false;
        WebResult result = WebResult::InProgress;
        std::string error;
        long status = 0;
        std::vector<std::pair<std::string, std::string>> headers;  // of the final answer
        std::shared_ptr<image::Texture> texture;
    };
    mutable std::mutex mutex;
    Snapshot snapshot;  // guarded by mutex; `data` is published with `done`

    // Marks the transfer done, unless it already is. Returns whether it did.
    bool Finish(WebResult r_result, std::string r_error) {
        std::scoped_lock lock(mutex);
        if (snapshot.done) return false;
        snapshot.done = true;
        snapshot.result = r_result;
        snapshot.error = std::move(r_error);
        return true;
    }
};

}  // namespace platform::web::detail
