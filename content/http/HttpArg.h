#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "content/http/HttpCallback.h"
#include "content/http/HttpLogText.h"
#include "content/http/RequestArg.h"
#include "core/async/Task.h"
#include "core/lifecycle/Log.h"
#include "core/util/Exception.h"
#include "platform/web/WebRequest.h"

namespace VORODE {

// A request in flight whose outcome is a TResult, handed to a callback and/or a task.
template <class TResult>
class HttpArg final : public RequestArg {
public:
    HttpArg() : httpResult(std::make_shared<TResult>()) {}

    std::function<void(const std::shared_ptr<TResult>&)> callback;
    std::string callbackName;  // the target printed by the failure line
    std::optional<core::TaskCompletionSource<std::shared_ptr<TResult>>> tsk;
    std::shared_ptr<TResult> httpResult;

    void Complete() override {
        if (m_webRequest) {
            httpResult->SetError(m_webRequest->error());
            httpResult->SetResponseCode(m_webRequest->responseCode());
            httpResult->FillData(m_webRequest.get());
        }
        if (m_log) RURIZODEVU::Log::Info(LogText());
        if (callback) {
            try {
                callback(httpResult);
            } catch (...) {
                auto error = std::current_exception();
                RURIZODEVU::Log::Error("Http回调出错，msg = " + core::ExceptionMessage(error) +
                                       "，栈堆 = " + core::ExceptionStackTrace(error) + " , 回调 = " +
                                       (callback ? callbackName : std::string("null")) + " , 数据 = " + LogText());
            }
        }
        if (tsk) {
            try {
                tsk->TrySetResult(httpResult);
            } catch (...) {
                auto error = std::current_exception();
                RURIZODEVU::Log::Error("Http回调出错，msg = " + core::ExceptionMessage(error) +
                                       "，栈堆 = " + core::ExceptionStackTrace(error) + " , 数据 = " + LogText());
            }
        }
    }
    HttpRequestResult& result() override { return *httpResult; }
    bool isDone() const override { return m_webRequest && m_webRequest->isDone(); }
    bool log() const override { return m_log; }
    void SetLog(bool r_log) override { m_log = r_log; }
    void SetAsyncOperation(std::shared_ptr<platform::web::WebRequest> r_webRequest) override {
        m_webRequest = std::move(r_webRequest);
    }

protected:
    void OnDispose() override {
        callback = nullptr;
        tsk.reset();  // a task never completed stays pending (its waiters are let go)
        httpResult->Dispose();
        m_webRequest.reset();  // stops a transfer that still runs
    }

private:
    // The record's text with its reply, secret values masked.
    std::string LogText() const { return HttpLogText::Masked(httpResult->ToString()); }

    std::shared_ptr<platform::web::WebRequest> m_webRequest;
    bool m_log = false;
};

}  // namespace VORODE
