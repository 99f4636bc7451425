#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "core/lifecycle/Disposable.h"

namespace platform::web {
class WebRequest;
}

namespace VORODE {

// The outcome of an HTTP request. Disposing it empties url and error and sets response_code back
// to 200; the caller's param is kept.
class HttpRequestResult : public RURIZODEVU::Disposable {
public:
    const std::string& url() const { return m_url; }
    void SetUrl(std::string r_url) { m_url = std::move(r_url); }
    const std::string& error() const { return m_error; }  // empty when the exchange succeeded
    void SetError(std::string r_error) { m_error = std::move(r_error); }
    std::int64_t response_code() const { return m_response_code; }
    void SetResponseCode(std::int64_t r_code) { m_response_code = r_code; }
    const std::any& param() const { return m_param; }
    void SetParam(std::any r_param) { m_param = std::move(r_param); }

    // "url = " + url + ",  error = " + error
    virtual std::string ToString() const;
    // Takes the response body from the client's request (none: no body).
    virtual void FillData(const platform::web::WebRequest* r_downloadHandler) = 0;

protected:
    void OnDispose() override;

private:
    std::string m_url;
    std::string m_error;
    std::int64_t m_response_code = 200;
    std::any m_param;
};

}  // namespace VORODE
