#include "platform/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/device/Device.h"
#include "platform/web/NetworkThread.h"
#include "platform/web/Transfer.h"

namespace platform::web {
namespace {

std::mutex g_caMutex;
std::string g_caFile;

std::string TrustedCaFile() {
    {
        std::scoped_lock lock(g_caMutex);
        if (!g_caFile.empty()) return g_caFile;
    }
    return device::Current().settings().Get("http_ca_file");
}

bool IsWebAddress(std::string_view r_url) {
    if (r_url.empty()) return false;
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return false;
    bool ok = false;
    if (curl_url_set(parsed, CURLUPART_URL, std::string(r_url).c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
            std::string_view s(scheme);
            ok = s == "http" || s == "https";
        }
        curl_free(scheme);
    }
    curl_url_cleanup(parsed);
    return ok;
}

bool EqualsNoCase(std::string_view r_a, std::string_view r_b) {
    return r_a.size() == r_b.size() && std::equal(r_a.begin(), r_a.end(), r_b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const char* WebResultName(WebResult r_result) {
    switch (r_result) {
        case WebResult::InProgress:
            return "InProgress";
        case WebResult::Success:
            return "Success";
        case WebResult::ConnectionError:
            return "ConnectionError";
        case WebResult::ProtocolError:
            return "ProtocolError";
        case WebResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}

TransferLane::TransferLane(std::uint32_t r_slots) : m_state(std::make_shared<detail::LaneState>(r_slots)) {}

std::uint32_t TransferLane::slots() const { return m_state->slots; }

WebRequest::WebRequest(Private) : m_transfer(std::make_shared<detail::Transfer>()) {}

WebRequest::~WebRequest() { Abort(); }

std::shared_ptr<WebRequest> WebRequest::Create(std::string_view r_url) {
    if (!IsWebAddress(r_url)) return nullptr;
    auto request = std::make_shared<WebRequest>(Private{});
    request->m_transfer->url = std::string(r_url);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string_view r_url) { return Create(r_url); }

std::shared_ptr<WebRequest> WebRequest::Post(std::string_view r_url, const WebForm* r_form) {
    auto request = Create(r_url);
    if (request) {
        request->m_transfer->method = detail::Method::Post;
        WebForm empty;
        const WebForm& form = r_form ? *r_form : empty;
        request->m_transfer->body = form.data();
        request->m_transfer->contentType = form.contentType();
    }
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string_view r_url) {
    auto request = Create(r_url);
    if (request) request->m_transfer->method = detail::Method::Head;
    return request;
}

void WebRequest::SetRequestHeader(std::string r_name, std::string r_value) {
    m_transfer->requestHeaders.emplace_back(std::move(r_name), std::move(r_value));
}

void WebRequest::SetByteRange(std::uint64_t r_start, std::uint64_t r_end) {
    m_transfer->ranged = true;
    m_transfer->rangeStart = r_start;
    m_transfer->rangeEnd = r_end;
    SetRequestHeader("Range", "bytes=" + std::to_string(r_start) + "-" + std::to_string(r_end));
}

void WebRequest::SetTimeout(int r_seconds) { m_transfer->timeoutSeconds = r_seconds > 0 ? r_seconds : 0; }

void WebRequest::SetCertificateHandler(std::shared_ptr<const CertificateHandler> r_handler) {
    m_transfer->handler = std::move(r_handler);
}

void WebRequest::DownloadToFile(std::string r_path) {
    m_transfer->sink = detail::Sink::File;
    m_transfer->filePath = std::move(r_path);
}

void WebRequest::DownloadToTemporaryFile(std::string r_path) {
    DownloadToFile(std::move(r_path));
    m_transfer->temporaryFile = true;
}

void WebRequest::DownloadToTexture() { m_transfer->sink = detail::Sink::Texture; }

void WebRequest::SetLane(const TransferLane& r_lane) { m_transfer->lane = r_lane.m_state; }

void WebRequest::Send() {
    if (m_sent) return;
    m_sent = true;
    m_transfer->caFile = TrustedCaFile();
    NetworkThread::Shared().Start(m_transfer);
}

void WebRequest::Abort() {
    if (!m_sent) return;
    m_transfer->aborted.store(true, std::memory_order_release);
    if (m_transfer->Finish(WebResult::ConnectionError, "Request aborted")) NetworkThread::Shared().Abort(m_transfer);
}

const std::string& WebRequest::url() const { return m_transfer->url; }

bool WebRequest::isDone() const {
    std::scoped_lock lock(m_transfer->mutex);
    return m_transfer->snapshot.done;
}

WebResult WebRequest::result() const {
    std::scoped_lock lock(m_transfer->mutex);
    return m_transfer->snapshot.result;
}

std::string WebRequest::error() const {
    std::scoped_lock lock(m_transfer->mutex);
    return m_transfer->snapshot.error;
}

std::int64_t WebRequest::responseCode() const {
    std::scoped_lock lock(m_transfer->mutex);
    return m_transfer->snapshot.status;
}

float WebRequest::downloadProgress() const {
    {
        std::scoped_lock lock(m_transfer->mutex);
        if (m_transfer->snapshot.done && m_transfer->snapshot.result == WebResult::Success) return 1.0f;
    }
    const std::int64_t expected = m_transfer->expected.load(std::memory_order_relaxed);
    if (expected <= 0) return 0.0f;
    const auto received = m_transfer->received.load(std::memory_order_relaxed);
    const double fraction = static_cast<double>(received) / static_cast<double>(expected);
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

std::uint64_t WebRequest::downloadedBytes() const { return m_transfer->received.load(std::memory_order_relaxed); }

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view r_name) const {
    std::scoped_lock lock(m_transfer->mutex);
    for (const auto& [name, value] : m_transfer->snapshot.headers)
        if (EqualsNoCase(name, r_name)) return value;
    return std::nullopt;
}

std::span<const std::uint8_t> WebRequest::data() const {
    if (!isDone() || m_transfer->aborted.load(std::memory_order_acquire)) return {};
    return m_transfer->data;
}

std::string WebRequest::text() const {
    auto bytes = data();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::shared_ptr<image::Texture> WebRequest::texture() const {
    std::scoped_lock lock(m_transfer->mutex);
    return m_transfer->snapshot.texture;
}

void WebRequest::SetTrustedCaFile(std::string r_path) {
    std::scoped_lock lock(g_caMutex);
    g_caFile = std::move(r_path);
}

}  // namespace platform::web
