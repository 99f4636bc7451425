#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/image/Texture.h"
#include "platform/web/CertificateHandler.h"
#include "platform/web/WebForm.h"
#include "platform/web/WebResult.h"

namespace platform::web {

namespace detail {
struct Transfer;
struct LaneState;
}  // namespace detail

// A bound on how many transfers run at once among the requests sent through it. A request sent
// while the lane is full waits on the network thread and starts there the moment one of the
// lane's transfers ends, without waiting for the main thread; waiting requests start in the order
// they were sent. Aborting a waiting request takes it out of the line.
class TransferLane {
public:
    explicit TransferLane(std::uint32_t r_slots);  // 0 counts as 1
    std::uint32_t slots() const;

private:
    friend class WebRequest;
    std::shared_ptr<detail::LaneState> m_state;
};

// One HTTP request. The object lives on the main thread; its transfer runs on the network
// thread, and every getter reads the snapshot that thread last published (done, result kind,
// error text, status, progress, headers). The body and the texture are complete once isDone()
// is true. Letting the request go aborts a transfer that still runs.
//
// Certificates are validated against the system's roots, or against the CA file of the setting
// "http_ca_file" (or SetTrustedCaFile); a certificate handler can only narrow that.
class WebRequest {
public:
    // nullptr when the URL is empty or not an http or https address.
    static std::shared_ptr<WebRequest> Get(std::string_view r_url);
    static std::shared_ptr<WebRequest> Post(std::string_view r_url, const WebForm* r_form);
    static std::shared_ptr<WebRequest> Head(std::string_view r_url);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Options, before Send().
    void SetRequestHeader(std::string r_name, std::string r_value);
    // Asks for bytes r_start to r_end (inclusive) and takes nothing else: an answer that is not
    // exactly that range fails as a protocol error before any byte of its body is kept.
    void SetByteRange(std::uint64_t r_start, std::uint64_t r_end);
    void SetTimeout(int r_seconds);  // whole seconds; 0 or less: none
    void SetCertificateHandler(std::shared_ptr<const CertificateHandler> r_handler);
    void DownloadToFile(std::string r_path);  // created or truncated when the transfer starts
    // Into a new file that the caller names (an existing one fails the transfer), removed again
    // whenever the transfer does not succeed: aborted, failed, refused. After a success it is
    // complete and the caller's to rename or remove.
    void DownloadToTemporaryFile(std::string r_path);
    void DownloadToTexture();  // the body is decoded; not an image: a data error
    void SetLane(const TransferLane& r_lane);

    void Send();
    // Stops the transfer; from then on the request is done with a connection error.
    void Abort();

    const std::string& url() const;
    bool isDone() const;
    WebResult result() const;
    std::string error() const;  // empty exactly when the result is Success (or still in progress)
    std::int64_t responseCode() const;
    // 0 to 1: bytes received over the answer's length (0 while the length is not known); 1 once
    // done with success.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;
    // A header of the final answer, matched without regard to case.
    std::optional<std::string> GetResponseHeader(std::string_view r_name) const;
    // The body kept in memory (not for file downloads), once done.
    std::span<const std::uint8_t> data() const;
    std::string text() const;
    std::shared_ptr<image::Texture> texture() const;

    // The trusted roots for every later request (empty: the setting, else the system's).
    static void SetTrustedCaFile(std::string r_path);

private:
    struct Private {};

public:
    explicit WebRequest(Private);

private:
    static std::shared_ptr<WebRequest> Create(std::string_view r_url);
    std::shared_ptr<detail::Transfer> m_transfer;
    bool m_sent = false;
};

}  // namespace platform::web
