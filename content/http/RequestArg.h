#pragma once

#include <memory>

#include "core/lifecycle/Disposable.h"

namespace platform::web {
class WebRequest;
}

namespace VORODE {

class HttpRequestResult;

// One request in flight: its result record, its receivers and the client's request.
class RequestArg : public RURIZODEVU::Disposable {
public:
    // Takes the outcome, logs and notifies.
    virtual void Complete() = 0;
    virtual HttpRequestResult& result() = 0;
    // True once the request was sent and the client has finished it.
    virtual bool isDone() const = 0;
    virtual bool log() const = 0;
    virtual void SetLog(bool r_log) = 0;
    // Attaches the client's request once it has been sent.
    virtual void SetAsyncOperation(std::shared_ptr<platform::web::WebRequest> r_webRequest) = 0;
};

}  // namespace VORODE
