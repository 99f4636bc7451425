#pragma once

namespace platform::web {

// The outcome kind of a request. Every kind but Success carries a non-empty error text.
enum class WebResult {
    InProgress,
    Success,
    ConnectionError,      // no connection, reset, time-out, TLS refusal, aborted, short body
    ProtocolError,        // an error status (400 and above), or an answer that does not fit the request
    DataProcessingError,  // the body could not be stored or decoded
};

const char* WebResultName(WebResult r_result);

}  // namespace platform::web
