#include "platform/web/NetworkThread.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/web/Transfer.h"

namespace platform::web {
namespace {

using detail::FileWriter;
using detail::Method;
using detail::Sink;
using detail::Transfer;

constexpr long kBufferSize = 512 * 1024;
// A memory body is reserved up front to its announced length, up to this much.
constexpr std::uint64_t kReserveMax = 64ull * 1024 * 1024;
// A piece that has taken no bytes for this long goes to the file as it is: a slow or stalled
// transfer must not keep what it received out of the file (and out of its progress).
constexpr auto kIdleFlush = std::chrono::milliseconds(2);

std::string_view Trim(std::string_view r_text) {
    while (!r_text.empty() && (r_text.front() == ' ' || r_text.front() == '\t')) r_text.remove_prefix(1);
    while (!r_text.empty() &&
           (r_text.back() == ' ' || r_text.back() == '\t' || r_text.back() == '\r' || r_text.back() == '\n'))
        r_text.remove_suffix(1);
    return r_text;
}

bool EqualsNoCase(std::string_view r_a, std::string_view r_b) {
    return r_a.size() == r_b.size() && std::equal(r_a.begin(), r_a.end(), r_b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const std::string* FindHeader(const Transfer& r_t, std::string_view r_name) {
    for (const auto& [name, value] : r_t.headers)
        if (EqualsNoCase(name, r_name)) return &value;
    return nullptr;
}

bool ParseU64(std::string_view r_text, std::uint64_t& r_out) {
    r_text = Trim(r_text);
    if (r_text.empty()) return false;
    auto [end, ec] = std::from_chars(r_text.data(), r_text.data() + r_text.size(), r_out);
    return ec == std::errc() && end == r_text.data() + r_text.size();
}

void Refuse(Transfer& r_t, WebResult r_kind, std::string r_text) {
    if (r_t.refused) return;
    r_t.refused = true;
    r_t.refusedKind = r_kind;
    r_t.refusedText = std::move(r_text);
}

// A ranged request takes only the range it asked for: a 206 whose Content-Range starts and ends
// where asked, or a 200 that is the whole body when the range is the whole body. A server that
// ignores the range would otherwise have the whole file written where one part belongs.
bool RangeAnswerFits(const Transfer& r_t, std::string& r_why) {
    const std::string range = std::to_string(r_t.rangeStart) + "-" + std::to_string(r_t.rangeEnd);
    if (r_t.status == 206) {
        const std::string* contentRange = FindHeader(r_t, "Content-Range");
        std::string_view text = contentRange ? Trim(*contentRange) : std::string_view{};
        if (text.starts_with("bytes ")) {
            text.remove_prefix(6);
            std::string_view span = text.substr(0, text.find('/'));
            if (span == range) return true;
        }
        r_why = "the server answered the byte range " + range + " with the range \"" +
                std::string(contentRange ? Trim(*contentRange) : std::string_view{}) + "\"";
        return false;
    }
    if (r_t.status == 200) {
        std::uint64_t length = 0;
        const std::string* contentLength = FindHeader(r_t, "Content-Length");
        if (r_t.rangeStart == 0 && contentLength && ParseU64(*contentLength, length) && length == r_t.rangeEnd + 1)
            return true;
        r_why = "the server ignored the byte range " + range + " (status 200)";
        return false;
    }
    return true;  // error statuses are reported as such
}

size_t OnHeader(char* r_data, size_t r_size, size_t r_count, void* r_user) {
    auto& t = *static_cast<Transfer*>(r_user);
    const size_t bytes = r_size * r_count;
    std::string_view line(r_data, bytes);
    if (line.starts_with("HTTP/")) {  // a new answer: a redirect or an interim answer came before
        t.headers.clear();
        t.statusLine = std::string(Trim(line));
        t.status = 0;
        std::string_view rest = line.substr(line.find(' ') == std::string_view::npos ? line.size() : line.find(' '));
        rest = Trim(rest);
        std::from_chars(rest.data(), rest.data() + rest.size(), t.status);
        return bytes;
    }
    if (Trim(line).empty()) {  // end of one answer's headers
        if (t.status < 200 || (t.status >= 300 && t.status < 400 && FindHeader(t, "Location"))) return bytes;
        std::uint64_t length = 0;
        const std::string* contentLength = FindHeader(t, "Content-Length");
        const bool known = contentLength && ParseU64(*contentLength, length);
        t.expected.store(known ? static_cast<std::int64_t>(length) : -1, std::memory_order_relaxed);
        if (known && t.sink != Sink::File && t.method != Method::Head)
            t.data.reserve(t.data.size() + static_cast<size_t>(std::min(length, kReserveMax)));
        {
            std::scoped_lock lock(t.mutex);
            t.snapshot.status = t.status;
            t.snapshot.headers = t.headers;
        }
        std::string why;
        if (t.ranged && t.method != Method::Head && !RangeAnswerFits(t, why)) {
            Refuse(t, WebResult::ProtocolError, std::move(why));
            return 0;  // no byte of the body is taken
        }
        return bytes;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos)
        t.headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return bytes;
}

std::string WriteError(const Transfer& r_t) {
    return "could not write \"" + r_t.filePath + "\": " + std::strerror(r_t.file.error);
}

// Fills the transfer's piece and hands each full one to the writer.
bool BufferFile(Transfer& r_t, const char* r_data, size_t r_bytes) {
    if (r_t.file.failed.load(std::memory_order_acquire)) {
        Refuse(r_t, WebResult::DataProcessingError, WriteError(r_t));
        return false;
    }
    while (r_bytes > 0) {
        if (!r_t.pending) r_t.pending = r_t.writer->Take();
        const size_t n = std::min(r_bytes, FileWriter::kPieceSize - r_t.pendingSize);
        std::memcpy(r_t.pending.get() + r_t.pendingSize, r_data, n);
        r_t.pendingSize += n;
        r_data += n;
        r_bytes -= n;
        if (r_t.pendingSize == FileWriter::kPieceSize) {
            r_t.writer->Write(r_t.file, std::move(r_t.pending), r_t.pendingSize);
            r_t.pendingSize = 0;
        }
    }
    r_t.lastBody = std::chrono::steady_clock::now();
    return true;
}

size_t OnBody(char* r_data, size_t r_size, size_t r_count, void* r_user) {
    auto& t = *static_cast<Transfer*>(r_user);
    const size_t bytes = r_size * r_count;
    if (t.aborted.load(std::memory_order_acquire)) return CURL_WRITEFUNC_ERROR;
    if (t.sink == Sink::File) return BufferFile(t, r_data, bytes) ? bytes : CURL_WRITEFUNC_ERROR;
    t.data.insert(t.data.end(), reinterpret_cast<const std::uint8_t*>(r_data),
                  reinterpret_cast<const std::uint8_t*>(r_data) + bytes);
    // This thread is the only writer: a plain store spares a locked add per piece.
    t.received.store(t.received.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
    return bytes;
}

// The certificate hook: OpenSSL's standard chain check (with the host name), then the handler.
// The handler can only refuse what the standard check accepted.
int VerifyCertificate(X509_STORE_CTX* r_store, void* r_user) {
    auto& t = *static_cast<Transfer*>(r_user);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(r_store);
    if (X509_VERIFY_PARAM_set1_ip_asc(param, t.host.c_str()) != 1)
        X509_VERIFY_PARAM_set1_host(param, t.host.c_str(), t.host.size());
    const bool standard = X509_verify_cert(r_store) == 1;
    CertificateCheck check;
    check.host = t.host;
    check.standardVerdict = standard;
    if (X509* leaf = X509_STORE_CTX_get0_cert(r_store)) {
        int length = i2d_X509(leaf, nullptr);
        if (length > 0) {
            check.certificate.resize(static_cast<size_t>(length));
            unsigned char* out = check.certificate.data();
            i2d_X509(leaf, &out);
        }
    }
    bool accepted = false;
    try {
        accepted = t.handler->ValidateCertificate(check);
    } catch (...) {
        accepted = false;
    }
    if (standard && !accepted) X509_STORE_CTX_set_error(r_store, X509_V_ERR_APPLICATION_VERIFICATION);
    return standard && accepted ? 1 : 0;
}

CURLcode OnSslContext(CURL*, void* r_context, void* r_user) {
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(r_context), VerifyCertificate, r_user);
    return CURLE_OK;
}

std::string HostOf(const std::string& r_url) {
    std::string host;
    if (CURLU* parsed = curl_url()) {
        char* part = nullptr;
        if (curl_url_set(parsed, CURLUPART_URL, r_url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
            host = part;
            if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        }
        curl_free(part);
        curl_url_cleanup(parsed);
    }
    return host;
}

}  // namespace

struct NetworkThread::Impl {
    struct Active {
        std::shared_ptr<Transfer> transfer;
        curl_slist* headers = nullptr;
    };

    CURLM* multi = nullptr;
    FileWriter writer;  // outlives the thread, whose last act is to write out what it received
    std::thread thread;
    std::mutex mutex;  // guards the two command lists and `stopping`
    std::vector<std::shared_ptr<Transfer>> starts;
    std::vector<std::shared_ptr<Transfer>> aborts;
    bool stopping = false;
    std::atomic<bool> stopped{false};
    std::unordered_map<CURL*, Active> active;  // network thread only
    // Lanes with transfers waiting for a slot (network thread only), so that a stop ends them too.
    std::unordered_set<std::shared_ptr<detail::LaneState>> lanesWaiting;

    void Run() {
        std::vector<std::shared_ptr<Transfer>> toStart;
        std::vector<std::shared_ptr<Transfer>> toAbort;
        for (;;) {
            {
                std::scoped_lock lock(mutex);
                if (stopping) break;
                toStart.swap(starts);
                toAbort.swap(aborts);
            }
            // Aborts first: a request started again for the same file must not have the old
            // transfer's last bytes land in it.
            for (auto& t : toAbort) Remove(*t);
            for (auto& t : toStart) Add(std::move(t));
            toStart.clear();
            toAbort.clear();
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE) Done(message->easy_handle, message->data.result);
            }
            const bool holding = FlushIdlePieces();
            curl_multi_poll(multi, nullptr, 0, holding ? static_cast<int>(kIdleFlush.count()) : 1000, nullptr);
        }
        for (auto& [easy, entry] : active) {
            curl_multi_remove_handle(multi, easy);
            Release(easy, entry);
            Discard(*entry.transfer);
            entry.transfer->Finish(WebResult::ConnectionError, "the network thread has stopped");
        }
        active.clear();
        for (const auto& lane : lanesWaiting)
            for (auto& t : lane->waiting) t->Finish(WebResult::ConnectionError, "the network thread has stopped");
        lanesWaiting.clear();
    }

    // Hands idle pieces to the writer; returns whether some transfer still holds bytes.
    bool FlushIdlePieces() {
        bool holding = false;
        const auto now = std::chrono::steady_clock::now();
        for (auto& [easy, entry] : active) {
            Transfer& t = *entry.transfer;
            if (t.pendingSize == 0) continue;
            if (now - t.lastBody < kIdleFlush) {
                holding = true;
                continue;
            }
            // The rest of the piece is kept for later bytes: a new piece starts at the next write.
            writer.Write(t.file, std::move(t.pending), t.pendingSize);
            t.pendingSize = 0;
        }
        return holding;
    }

    // A transfer of a full lane waits in its line; the others start now.
    void Add(std::shared_ptr<Transfer> r_t) {
        if (r_t->aborted.load(std::memory_order_acquire)) return;
        if (r_t->lane) {
            detail::LaneState& lane = *r_t->lane;
            if (lane.running >= lane.slots) {
                lanesWaiting.insert(r_t->lane);
                lane.waiting.push_back(std::move(r_t));
                return;
            }
            ++lane.running;
            r_t->holdsSlot = true;
        }
        if (!Begin(r_t)) FreeSlot(*r_t);
    }

    // Gives back the transfer's lane slot and starts the lane's next waiting transfers.
    void FreeSlot(Transfer& r_t) {
        if (!r_t.holdsSlot) return;
        r_t.holdsSlot = false;
        const std::shared_ptr<detail::LaneState> keep = r_t.lane;
        detail::LaneState& lane = *keep;
        --lane.running;
        while (lane.running < lane.slots && !lane.waiting.empty()) {
            std::shared_ptr<Transfer> next = std::move(lane.waiting.front());
            lane.waiting.pop_front();
            if (next->aborted.load(std::memory_order_acquire)) continue;
            ++lane.running;
            next->holdsSlot = true;
            if (!Begin(next)) {
                next->holdsSlot = false;
                --lane.running;
            }
        }
        if (lane.waiting.empty()) lanesWaiting.erase(keep);
    }

    // Hands the transfer to libcurl; false when it ended at once (its file could not be made).
    bool Begin(const std::shared_ptr<Transfer>& r_t) {
        Transfer& t = *r_t;
        if (t.sink == Sink::File) {
            const int flags = t.temporaryFile ? O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC
                                              : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
            t.file.fd = ::open(t.filePath.c_str(), flags, 0644);
            t.writer = &writer;
            t.file.written = &t.received;
            if (t.file.fd < 0) {
                t.Finish(WebResult::DataProcessingError,
                         "could not create \"" + t.filePath + "\": " + std::strerror(errno));
                return false;
            }
        }
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            CloseFile(t);
            Discard(t);
            t.Finish(WebResult::ConnectionError, "could not create a transfer");
            return false;
        }
        Active entry{r_t, nullptr};
        t.easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferSize);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, t.timeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!t.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, t.caFile.c_str());
        if (t.handler) {
            t.host = HostOf(t.url);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &t);
            // The hook must see this request's own handshake: no shared connection, no resumed session.
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
        }
        switch (t.method) {
            case Method::Get:
                break;
            case Method::Head:
                curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
                break;
            case Method::Post:
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
                if (!t.contentType.empty())
                    entry.headers = curl_slist_append(entry.headers, ("Content-Type: " + t.contentType).c_str());
                entry.headers = curl_slist_append(entry.headers, "Expect:");
                break;
        }
        for (const auto& [name, value] : t.requestHeaders)
            entry.headers = curl_slist_append(entry.headers, (name + ": " + value).c_str());
        if (entry.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, entry.headers);
        curl_multi_add_handle(multi, easy);
        active.emplace(easy, std::move(entry));
        return true;
    }

    void Remove(Transfer& r_t) {
        auto it = active.find(static_cast<CURL*>(r_t.easy));
        if (r_t.easy == nullptr || it == active.end()) {
            if (r_t.lane) {  // still waiting in its lane's line
                auto& waiting = r_t.lane->waiting;
                for (auto w = waiting.begin(); w != waiting.end(); ++w) {
                    if (w->get() == &r_t) {
                        waiting.erase(w);
                        break;
                    }
                }
                if (waiting.empty()) lanesWaiting.erase(r_t.lane);
            }
            return;
        }
        curl_multi_remove_handle(multi, it->first);
        Release(it->first, it->second);
        active.erase(it);
        Discard(r_t);
        FreeSlot(r_t);
    }

    void Done(CURL* r_easy, CURLcode r_code) {
        auto it = active.find(r_easy);
        if (it == active.end()) return;
        auto transfer = it->second.transfer;
        curl_multi_remove_handle(multi, r_easy);
        Release(r_easy, it->second);
        active.erase(it);
        Transfer& t = *transfer;

        WebResult result = WebResult::Success;
        std::string error;
        std::shared_ptr<image::Texture> texture;
        if (t.refused) {
            result = t.refusedKind;
            error = t.refusedText;
        } else if (r_code == CURLE_OUT_OF_MEMORY && t.received.load(std::memory_order_relaxed) == 0) {
            // The client refuses a header past its limit as "out of memory", before any body.
            result = WebResult::ConnectionError;
            error = "the response headers are too large";
        } else if (r_code != CURLE_OK) {
            result = WebResult::ConnectionError;
            error = curl_easy_strerror(r_code);
            if (t.errorBuffer[0] != '\0') error += std::string(": ") + t.errorBuffer;
        } else if (t.status >= 400) {
            result = WebResult::ProtocolError;
            error = t.statusLine.empty() ? "HTTP error " + std::to_string(t.status) : t.statusLine;
        } else if (t.sink == Sink::Texture) {
            texture = image::Texture::Decode(t.data);
            if (!texture) {
                result = WebResult::DataProcessingError;
                error = "the body is not an image";
            }
        }
        {
            std::scoped_lock lock(t.mutex);
            t.snapshot.status = t.status;
            t.snapshot.headers = t.headers;
            t.snapshot.texture = std::move(texture);
        }
        if (result != WebResult::Success) Discard(t);
        // An abort that came first has published its own end: the file is not the caller's.
        if (!t.Finish(result, std::move(error)) && result == WebResult::Success) Discard(t);
        FreeSlot(t);
    }

    // A temporary file that no success hands to the caller goes.
    static void Discard(Transfer& r_t) {
        if (r_t.sink == Sink::File && r_t.temporaryFile) ::unlink(r_t.filePath.c_str());
    }

    // What was received is written out whatever way the transfer ended, and a write that failed
    // fails a transfer that had not failed already. The last piece is written here rather than
    // queued: a short body costs no hand-over, and the file is complete before `done` is published.
    static void CloseFile(Transfer& r_t) {
        if (r_t.file.fd < 0) return;
        r_t.writer->Drain(r_t.file);
        if (r_t.pendingSize > 0 && !r_t.file.failed.load(std::memory_order_acquire))
            FileWriter::WriteNow(r_t.file, r_t.pending.get(), r_t.pendingSize);
        r_t.writer->Give(std::move(r_t.pending));
        r_t.pendingSize = 0;
        if (r_t.file.failed.load(std::memory_order_acquire))
            Refuse(r_t, WebResult::DataProcessingError, WriteError(r_t));
        ::close(r_t.file.fd);
        r_t.file.fd = -1;
    }

    static void Release(CURL* r_easy, Active& r_entry) {
        curl_easy_cleanup(r_easy);
        curl_slist_free_all(r_entry.headers);
        r_entry.headers = nullptr;
        r_entry.transfer->easy = nullptr;
        CloseFile(*r_entry.transfer);  // the file is complete on disk before `done` is published
    }

    void Stop() {
        {
            std::scoped_lock lock(mutex);
            if (stopping) return;
            stopping = true;
        }
        curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        stopped.store(true, std::memory_order_release);
    }
};

NetworkThread& NetworkThread::Shared() {
    // Never destroyed: requests held by static objects may be let go after other statics. The
    // thread itself stops at exit (registered after libcurl's own start-up, so it stops before the
    // TLS library cleans up).
    static NetworkThread* instance = [] {
        auto* created = new NetworkThread();
        std::atexit([] { Shared().m_impl->Stop(); });
        return created;
    }();
    return *instance;
}

NetworkThread::NetworkThread() : m_impl(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_impl->multi = curl_multi_init();
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

NetworkThread::~NetworkThread() {
    m_impl->Stop();
    curl_multi_cleanup(m_impl->multi);
}

void NetworkThread::Start(std::shared_ptr<detail::Transfer> r_transfer) {
    {
        std::scoped_lock lock(m_impl->mutex);
        if (!m_impl->stopping) {
            m_impl->starts.push_back(std::move(r_transfer));
            r_transfer = nullptr;
        }
    }
    if (r_transfer) {
        r_transfer->Finish(WebResult::ConnectionError, "the network thread has stopped");
        return;
    }
    curl_multi_wakeup(m_impl->multi);
}

void NetworkThread::Abort(std::shared_ptr<detail::Transfer> r_transfer) {
    {
        std::scoped_lock lock(m_impl->mutex);
        if (m_impl->stopping) return;
        m_impl->aborts.push_back(std::move(r_transfer));
    }
    curl_multi_wakeup(m_impl->multi);
}

}  // namespace platform::web
